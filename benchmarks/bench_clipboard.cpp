// One change of the system clipboard while the Clipboard folder already holds 20,000
// captured links: the real clipboard of the offscreen platform announces the change, and
// the handler reads its text, finds the link and tests it against the folder's links. A new
// link is added at the front of the folder; a link already there (in other letters) is not.
// The title fetch a new link starts runs on a worker afterwards and is not part of it.
#include "browsers/ClipboardCapture.h"
#include "model/TreeHelpers.h"
#include "model/CategoryTree.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kCaptured = 20000;

struct Capturing
{
    CategoryTree tree;
    TreeNode* folder = nullptr;
    ClipboardCapture capture{&tree};
    int added = 0;
    QMetaObject::Connection connection;

    Capturing()
    {
        auto* record = new BookmarkRecord;
        record->SetFolder(true);
        record->SetName(QStringLiteral("Clipboard"));
        folder = tree.AddChild(nullptr, record);
        TreeUpdate update(&tree);
        for (int i = 0; i < kCaptured; ++i) {
            auto* link = new BookmarkRecord;
            link->SetLink(QStringLiteral("https://site%1.example/page?id=%2").arg(i % 997).arg(i));
            link->SetBrowserID(100);
            tree.AddChild(folder, link, false);
        }
        // What the window does on each change.
        connection = QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [this]() {
            const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
            if (capture.Capture(data, folder, 100))
                ++added;
        });
        // The first change builds the hash of the folder's links, as the first one of a run does.
        QGuiApplication::clipboard()->setText(QStringLiteral("https://site0.example/page?id=0"));
    }
    ~Capturing() { QObject::disconnect(connection); }
};

void BM_ClipboardChangeNewLink(benchmark::State& state)
{
    Capturing capturing;
    QClipboard* clipboard = QGuiApplication::clipboard();
    int i = 0;
    for (auto _ : state)
        clipboard->setText(
            QStringLiteral("Have a look at https://new.example/article/%1 when you can").arg(i++));
    if (capturing.added != i)
        state.SkipWithError("a new link was not captured");
    state.counters["links"] = double(capturing.folder->ChildCount());
}
BENCHMARK(BM_ClipboardChangeNewLink)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_ClipboardChangeKnownLink(benchmark::State& state)
{
    Capturing capturing;
    QClipboard* clipboard = QGuiApplication::clipboard();
    int i = 0;
    for (auto _ : state)
        clipboard->setText(QStringLiteral("HTTPS is no link, but https://SITE5.example/page?id=%1 is")
                               .arg(5 + 997 * (i++ % 20)));
    if (capturing.added != 0)
        state.SkipWithError("a known link was captured again");
    state.counters["links"] = double(capturing.folder->ChildCount());
}
BENCHMARK(BM_ClipboardChangeKnownLink)->Unit(benchmark::kMicrosecond)->Iterations(2000);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
