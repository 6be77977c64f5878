// The captured clipboard links at the size of a long-running capture: writing and reading
// a "Clipboard.clipbrd" of 20,000 links, as the window does at close and at start.
#include "common/DateTime.h"
#include "common/Globals.h"
#include "model/BookmarkRecord.h"
#include "model/CategoryTree.h"
#include "browsers/LegacyBookmarkFile.h"
#include "store/BookmarkCollection.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Links = 20000;

// A tree with its collection object, the Clipboard folder holding `links` captured links
// (newest first, page titles as names) unless told to stay empty.
struct TCapture
{
    std::unique_ptr<CategoryTree> tree = std::make_unique<CategoryTree>();
    std::unique_ptr<BookmarkCollection> collection = std::make_unique<BookmarkCollection>(tree.get());

    explicit TCapture(int links)
    {
        TreeNode* clipboard = collection->clipboardCapture();
        for (int i = 0; i < links; ++i) {
            auto* r = new BookmarkRecord;
            const QString n = QString::number(i);
            r->SetName(QStringLiteral("Article number ") + n + QStringLiteral(" \u2013 a page title of some length"));
            r->SetLink(QStringLiteral("https://www.site") + n + QStringLiteral(".example.com/articles/page-") + n +
                       QStringLiteral(".html?ref=clipboard"));
            r->SetDateAdded(EncodeDateTime(2024, 1, 1) + i / 1000.0);
            r->SetBrowserID(collection->BrowserClipboardID());
            tree->AddChild(clipboard, r, false);
        }
    }
    TreeNode* Clipboard() const { return collection->clipboardCapture(); }
};

struct TFixture
{
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("Clipboard.clipbrd"));

    TFixture()
    {
        InitProgramFolders(dir.filePath(QStringLiteral("program")));
        const TCapture capture(Links);
        CreateOldBookmarkFile(capture.tree.get(), capture.Clipboard(), file);
    }
};

const TFixture& Fixture()
{
    static const TFixture fixture;
    return fixture;
}

// Closing the window: the Clipboard folder into the file.
void BM_WriteClipboardFile(benchmark::State& state)
{
    const TFixture& fixture = Fixture();
    const TCapture capture(Links);
    const QString out = fixture.dir.filePath(QStringLiteral("written.clipbrd"));
    for (auto _ : state) {
        if (!CreateOldBookmarkFile(capture.tree.get(), capture.Clipboard(), out))
            state.SkipWithError("the file could not be written");
    }
    state.counters["MB"] = benchmark::Counter(double(QFile(out).size()) / 1e6);
}
BENCHMARK(BM_WriteClipboardFile)->Unit(benchmark::kMillisecond)->Iterations(10);

// Starting the window: the file into an empty Clipboard folder.
void BM_ReadClipboardFile(benchmark::State& state)
{
    const TFixture& fixture = Fixture();
    for (auto _ : state) {
        state.PauseTiming();
        auto capture = std::make_unique<TCapture>(0);
        state.ResumeTiming();
        const ImportResult result = LoadPVBookmarks(capture->tree.get(), capture->Clipboard(), fixture.file,
                                                     capture->collection->BrowserClipboardID());
        state.PauseTiming();
        if (!result.Error.isEmpty() || result.Bookmarks != Links)
            state.SkipWithError("the file did not read back whole");
        capture.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadClipboardFile)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
