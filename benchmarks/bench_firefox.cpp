// Firefox places files at the size of a large profile: 100,000 bookmarks in 5,000 folders
// with 20,000 tag rows, read into a browser section and imported into a new collection.
#include "FreshCollection.h"

#include "../tests/support/FirefoxPlaces.h"

#include "browsers/FirefoxStore.h"
#include "browsers/StoreImport.h"
#include "common/Globals.h"
#include "model/BookmarkRecord.h"
#include "model/CategoryTree.h"
#include "store/CategoryStore.h"
#include "store/BookmarkCollection.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Folders = 5000;
constexpr int Bookmarks = 100000;
constexpr int TagRows = 20000;

struct TFixture
{
    QTemporaryDir dir;
    QString places = dir.filePath(QStringLiteral("places.sqlite"));

    TFixture()
    {
        InitProgramFolders(dir.filePath(QStringLiteral("program")));
        GenerateFirefoxPlaces(places, Folders, Bookmarks, TagRows);
    }
};

const TFixture& Fixture()
{
    static const TFixture fixture;
    return fixture;
}

// The Firefox section: the store read from its copy into a tree of browser records.
void BM_ReadIntoBrowserSection(benchmark::State& state)
{
    const TFixture& fixture = Fixture();
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = std::make_unique<CategoryTree>();
        auto* record = new BookmarkRecord;
        record->SetFolder(true);
        record->SetName(QStringLiteral("Firefox"));
        TreeNode* section = tree->AddChild(nullptr, record, true);
        state.ResumeTiming();
        const ImportResult result = LoadFirefoxStore(tree.get(), section, fixture.places, QString(), 2);
        state.PauseTiming();
        if (!result.Error.isEmpty() || result.Bookmarks != Bookmarks)
            state.SkipWithError("the section did not show every bookmark");
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["MB"] = benchmark::Counter(double(QFile(fixture.places).size()) / 1e6);
}
BENCHMARK(BM_ReadIntoBrowserSection)->Unit(benchmark::kMillisecond)->Iterations(3);

// The import into a new, saved collection, in one transaction of the collection.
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
            collection->Collection(), fixture.places, StoreFormat::FirefoxPlaces, QStringLiteral("places"));
        state.PauseTiming();
        if (!result.Error.isEmpty() || result.Bookmarks != Bookmarks || result.Failed != 0)
            state.SkipWithError("the import did not store every bookmark");
        collection.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportIntoNewCollection)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
