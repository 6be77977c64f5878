// Chromium-family "Bookmarks" files at the size of a large profile: 100,000 bookmarks in
// 5,000 folders, read into a browser section and imported into a new collection.
#include "FreshCollection.h"

#include "../tests/support/ChromiumBookmarks.h"
#include "CollectionGenerator.h"

#include "browsers/BrowserObject.h"
#include "browsers/ChromeBrowser.h"
#include "browsers/ChromiumBookmarkFile.h"
#include "browsers/StoreImport.h"
#include "common/Globals.h"
#include "model/CategoryTree.h"
#include "store/CategoryStore.h"
#include "store/BookmarkCollection.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFolders = 5000;
constexpr int kBookmarks = 100000;

// Folders up to six deep below the bar and the other bookmarks, links spread at random;
// every link is another page, so nothing is skipped as a duplicate. Written without
// indentation: about 25 MB.
QByteArray BookmarksFile()
{
    CollectionGenerator::Random random(20170210);
    std::vector<int> parent(static_cast<size_t>(kFolders), -1);
    std::vector<int> depth(static_cast<size_t>(kFolders), 1);
    for (int f = 1; f < kFolders; ++f) {
        const int p = random.Below(f);
        if (depth[size_t(p)] < 6) {
            parent[size_t(f)] = p;
            depth[size_t(f)] = depth[size_t(p)] + 1;
        }
    }
    std::vector<std::vector<int>> linksIn(static_cast<size_t>(kFolders));
    for (int b = 0; b < kBookmarks; ++b)
        linksIn[size_t(random.Below(kFolders))].push_back(b);

    // Lists are built from their last entry on; this turns one around once it is complete.
    const auto reversed = [](const QJsonArray& list) {
        QJsonArray out;
        for (qsizetype i = list.size() - 1; i >= 0; --i)
            out.append(list.at(i));
        return out;
    };
    ChromiumBookmarks builder(QJsonDocument::Compact);
    // A parent's index is below its children's: building from the last folder up finds
    // every child folder made before its parent.
    std::vector<QJsonArray> children(static_cast<size_t>(kFolders));
    QJsonArray bar, other;
    for (int f = kFolders - 1; f >= 0; --f) {
        QJsonArray content = reversed(children[size_t(f)]);
        children[size_t(f)] = QJsonArray();
        for (const int b : linksIn[size_t(f)]) {
            const QString n = QString::number(b);
            content.append(
                builder.Url(QStringLiteral("Article number %1 - worth keeping").arg(n),
                            QStringLiteral("https://www.site%1.example.com/page-%1.html?ref=bm").arg(n)));
        }
        const QJsonObject folder = builder.Folder(QStringLiteral("Folder %1").arg(f), content);
        const int p = parent[size_t(f)];
        (p >= 0 ? children[size_t(p)] : (f % 2 ? other : bar)).append(folder);
    }
    return builder.File(reversed(bar), reversed(other));
}

struct TFixture
{
    QTemporaryDir dir;
    QString bookmarks = dir.filePath(QStringLiteral("Bookmarks"));

    TFixture()
    {
        InitProgramFolders(dir.filePath(QStringLiteral("program")));
        QFile file(bookmarks);
        if (file.open(QIODevice::WriteOnly))
            file.write(BookmarksFile());
    }
};

const TFixture& Fixture()
{
    static const TFixture fixture;
    return fixture;
}

// What a Chrome section does on every refresh: one read for the folders, links, checksum
// and version, into a plain tree.
void BM_ReadIntoSection(benchmark::State& state)
{
    const TFixture& fixture = Fixture();
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = std::make_unique<CategoryTree>();
        TreeNode* section =
            CreateBrowserNode(tree.get(), QStringLiteral("Installed"), nullptr, 4, false, fixture.bookmarks);
        BookmarkPathMonitor store;
        state.ResumeTiming();
        ReadChromiumSection(tree.get(), section, fixture.bookmarks, 4, store);
        state.PauseTiming();
        if (section->SubtreeLinks() != kBookmarks || store.Version() != 1)
            state.SkipWithError("the section did not get every bookmark");
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["MB"] = benchmark::Counter(double(QFile(fixture.bookmarks).size()) / 1e6);
}
BENCHMARK(BM_ReadIntoSection)->Unit(benchmark::kMillisecond)->Iterations(3);

// The import into a new, saved collection, in one transaction of it.
void BM_ImportIntoNewCollection(benchmark::State& state)
{
    const TFixture& fixture = Fixture();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto collection = std::make_unique<FreshCollection>(
            fixture.dir.filePath(QStringLiteral("import%1.pvdb").arg(round++)));
        state.ResumeTiming();
        const ImportResult result = ImportStoreIntoCollection(
            collection->Collection(), fixture.bookmarks, StoreFormat::ChromiumJson, QStringLiteral("Chrome"));
        state.PauseTiming();
        if (result.Bookmarks != kBookmarks || result.Folders != kFolders + 3 || result.Failed != 0)
            state.SkipWithError("the import did not add every entry");
        collection.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportIntoNewCollection)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
