// Web-info runs over 1,000 links against a local server that takes 20 ms per answer: the
// link check (six at once) and the title run (five at once). The waits dominate, so the
// figures show how close the runs come to the slot count's bound (1,000 x 20 ms / slots).
// Each run also reports the longest the main thread went without serving its events
// (max_stall_ms), and a check of 10,000 links answered at once reports how much the
// process grew meanwhile (peak_growth_MB).
#include "LocalHttpServer.h"

#include "model/CategoryTree.h"
#include "webinfo/WebInfoRunner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kLinks = 1000;
constexpr int kDelayMs = 20;

// A tree with one folder of `links` links to pages of the server.
struct LinkTree
{
    explicit LinkTree(LocalHttpServer& server, int links = kLinks, int delayMs = kDelayMs) : Count(links)
    {
        auto* folder = new BookmarkRecord;
        folder->SetFolder(true);
        folder->SetName(QStringLiteral("Links"));
        Top = Tree.AddChild(nullptr, folder);
        for (int i = 0; i < links; ++i) {
            const QByteArray path = "/page" + QByteArray::number(i);
            TestHttpResponse response;
            response.delayMs = delayMs;
            response.headers = {"Content-Type: text/html; charset=utf-8"};
            response.body = "<html><head><title>Page " + QByteArray::number(i) + "</title></head><body>" +
                            QByteArray(2000, 'x') + "</body></html>";
            server.route(path, response);
            auto* record = new BookmarkRecord;
            record->SetName(QString::fromLatin1(path));
            record->SetLink(server.url(QString::fromLatin1(path)));
            Tree.AddChild(Top, record, false);
        }
    }
    int Count;
    CategoryTree Tree;
    TreeNode* Top = nullptr;
};

// The longest gap between two ticks of a 5 ms timer on the main thread.
class StallWatch
{
public:
    StallWatch()
    {
        fClock.start();
        QObject::connect(&fTimer, &QTimer::timeout, [this]() {
            const qint64 now = fClock.elapsed();
            fWorst = std::max(fWorst, now - fLast);
            fLast = now;
        });
        fTimer.start(5);
    }
    qint64 WorstMs() const { return fWorst; }

private:
    QTimer fTimer;
    QElapsedTimer fClock;
    qint64 fLast = 0;
    qint64 fWorst = 0;
};

// A line of /proc/self/status in kB, such as the peak ("VmHWM") or current ("VmRSS") size.
double statusMB(const QByteArray& key)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Runs `kind` over the links and answers the worst main-thread stall in milliseconds.
qint64 runOnce(LinkTree& links, WebInfoKind kind)
{
    WebInfoRunner runner(&links.Tree, nullptr);
    QEventLoop loop;
    QObject::connect(&runner, &WebInfoRunner::runFinished, &loop, &QEventLoop::quit);
    StallWatch watch;
    if (!runner.Start(kind, {links.Top}))
        throw std::runtime_error("a web-info run of the benchmark did not start");
    loop.exec();
    if (runner.Statistics().OK(kind) != links.Count)
        throw std::runtime_error("a web-info run of the benchmark did not succeed for every link");
    return watch.WorstMs();
}

void BM_WebInfoRun(benchmark::State& state, WebInfoKind kind)
{
    LocalHttpServer server;
    LinkTree links(server);
    qint64 stall = 0;
    for (auto _ : state)
        stall = std::max(stall, runOnce(links, kind));
    state.counters["links"] = kLinks;
    state.counters["max_stall_ms"] = double(stall);
}

void BM_CheckTenThousandLinksMemory(benchmark::State& state)
{
    LocalHttpServer server;
    LinkTree links(server, 10000, 0);
    const double before = statusMB("VmRSS");
    qint64 stall = 0;
    for (auto _ : state)
        stall = std::max(stall, runOnce(links, WebInfoKind::Check));
    state.counters["peak_growth_MB"] = statusMB("VmHWM") - before;
    state.counters["max_stall_ms"] = double(stall);
}

} // namespace

BENCHMARK_CAPTURE(BM_WebInfoRun, CheckThousandLinks, WebInfoKind::Check)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WebInfoRun, TitlesOfThousandPages, WebInfoKind::Title)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

BENCHMARK(BM_CheckTenThousandLinksMemory)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
