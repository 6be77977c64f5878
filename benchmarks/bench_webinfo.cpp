// Web-info runs over 1,000 links against a local server that takes 20 ms per answer: the
// link check (six at once) and the title run (five at once). The waits dominate, so the
// figures show how close the runs come to the slot count's bound (1,000 x 20 ms / slots).
#include "LocalHttpServer.h"

#include "model/VirtualTree.h"
#include "webinfo/WebInfoRunner.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kLinks = 1000;
constexpr int kDelayMs = 20;

// A tree with one folder of `kLinks` links to pages of the server.
struct TLinkTree
{
    explicit TLinkTree(LocalHttpServer& server)
    {
        auto* folder = new TMBookmarks;
        folder->SetFolder(true);
        folder->SetName(QStringLiteral("Links"));
        Top = Tree.AddChild(nullptr, folder);
        for (int i = 0; i < kLinks; ++i) {
            const QByteArray path = "/page" + QByteArray::number(i);
            TestHttpResponse response;
            response.delayMs = kDelayMs;
            response.headers = {"Content-Type: text/html; charset=utf-8"};
            response.body = "<html><head><title>Page " + QByteArray::number(i) + "</title></head><body>" +
                            QByteArray(2000, 'x') + "</body></html>";
            server.route(path, response);
            auto* record = new TMBookmarks;
            record->SetName(QString::fromLatin1(path));
            record->SetLink(server.url(QString::fromLatin1(path)));
            Tree.AddChild(Top, record, false);
        }
    }
    TVirtualTree Tree;
    TVirtualNode* Top = nullptr;
};

void runOnce(TVirtualTree& tree, TVirtualNode* top, TWebInfoKind kind)
{
    TWebInfoRunner runner(&tree);
    QEventLoop loop;
    QObject::connect(&runner, &TWebInfoRunner::runFinished, &loop, &QEventLoop::quit);
    if (!runner.Start(kind, {top}))
        return;
    loop.exec();
    if (runner.Statistics().OK(kind) != kLinks)
        throw std::runtime_error("a web-info run of the benchmark did not succeed for every link");
}

void BM_WebInfoRun(benchmark::State& state, TWebInfoKind kind)
{
    LocalHttpServer server;
    TLinkTree links(server);
    for (auto _ : state)
        runOnce(links.Tree, links.Top, kind);
    state.counters["links"] = kLinks;
}

} // namespace

BENCHMARK_CAPTURE(BM_WebInfoRun, CheckThousandLinks, TWebInfoKind::Check)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WebInfoRun, TitlesOfThousandPages, TWebInfoKind::Title)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
