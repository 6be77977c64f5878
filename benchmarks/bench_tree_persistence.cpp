// The collection file and the category tree at full size: 100,000 bookmarks in 5,000
// folders up to six levels deep. Opening into the tree, Save As into a new file and into
// an existing file with the same content, and a folder of 10,000 descendants deleted into
// the Trash and then for good.
#include "CollectionGenerator.h"

#include "common/Globals.h"
#include "model/CategoryTree.h"
#include "store/CategoryStore.h"
#include "store/BookmarkCollection.h"
#include "store/Password.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

namespace {

struct TFixture
{
    QTemporaryDir dir;
    QString file;

    TFixture()
    {
        // Everything the program writes (the INI file, favicon folders) stays in here.
        InitProgramFolders(dir.filePath(QStringLiteral("program")));
        QDir().mkpath(ProgramDirectory);
        SetCollectionFolders(QString());
        UseBackup = false;
        file = dir.filePath(QStringLiteral("collection.pvdb"));
        CollectionGenerator::Generate(file);
    }

    // A copy of the generated file that a benchmark may change.
    QString Copy(const QString& name) const { return CollectionGenerator::FreshCopy(file, dir.path(), name); }
};

TFixture& Fixture()
{
    static TFixture fixture;
    return fixture;
}

double PeakRssMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

double CurrentRssMB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0.0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(getpagesize()) / (1024.0 * 1024.0) : 0.0;
}

// The category tree with the collection object on it, as the main window holds them.
struct CollectionOnTree
{
    std::unique_ptr<CategoryTree> Tree = std::make_unique<CategoryTree>();
    std::unique_ptr<BookmarkCollection> Collection = std::make_unique<BookmarkCollection>(Tree.get());

    ~CollectionOnTree()
    {
        Collection.reset();
        Tree.reset();
    }
    void Open(const QString& file) { Collection->OpenPVBookmarks(Tree.get(), file); }
    CategoryStore* Store() const { return Collection->Store(); }
    TreeNode* Root() const { return Collection->RootNode(); }
    TreeNode* Trash() const { return Collection->TrashNode(); }
};

int CountBelow(const CategoryTree& tree, TreeNode* node)
{
    int count = 0;
    for (TreeNode *n = tree.GetNext(node), *end = tree.GetNextNoChild(node); n && n != end;
         n = tree.GetNext(n))
        ++count;
    return count;
}

void BM_OpenIntoTree(benchmark::State& state)
{
    TFixture& fixture = Fixture();
    const double before = CurrentRssMB();
    int nodes = 0;
    double loaded = 0.0;
    for (auto _ : state) {
        auto collection = std::make_unique<CollectionOnTree>();
        collection->Open(fixture.file);
        state.PauseTiming();
        nodes = collection->Tree->TotalCount();
        loaded = CurrentRssMB();
        collection.reset();
        state.ResumeTiming();
    }
    state.counters["nodes"] = nodes;
    state.counters["tree_MB"] = loaded - before;
    state.counters["rss_MB"] = loaded;
    state.counters["peak_rss_MB"] = PeakRssMB();
}
// First, so that the process's peak memory is this benchmark's.
BENCHMARK(BM_OpenIntoTree)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveAsNewFile(benchmark::State& state)
{
    TFixture& fixture = Fixture();
    CollectionOnTree collection;
    collection.Open(fixture.file);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = fixture.dir.filePath(QStringLiteral("saveas%1.pvdb").arg(round++));
        collection.Collection->SetBookmarkFileName(target);
        state.ResumeTiming();
        if (!collection.Store()->ExportTable(collection.Tree.get(), collection.Root(), QString(), target))
            state.SkipWithError("save failed");
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveAsNewFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveIntoExistingSameContent(benchmark::State& state)
{
    TFixture& fixture = Fixture();
    const QString target = fixture.Copy(QStringLiteral("existing.pvdb"));
    CollectionOnTree collection;
    collection.Open(fixture.file);
    for (auto _ : state) {
        state.PauseTiming();
        collection.Collection->SetBookmarkFileName(target);
        state.ResumeTiming();
        if (!collection.Store()->ExportTable(collection.Tree.get(), collection.Root(), QString(), target))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveIntoExistingSameContent)->Unit(benchmark::kMillisecond)->Iterations(3);

// "Archive", the first top-level folder, has 10,000 descendants.
void BM_DeleteFolderIntoTrash(benchmark::State& state)
{
    TFixture& fixture = Fixture();
    int moved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The copy first: a collection object opens the file its predecessor left in
        // "Pinvault.ini", which must not be replaced under it.
        const QString copy = fixture.Copy(QStringLiteral("trash.pvdb"));
        auto collection = std::make_unique<CollectionOnTree>();
        collection->Open(copy);
        TreeNode* archive = collection->Root()->FirstChild();
        moved = CountBelow(*collection->Tree, archive);
        state.ResumeTiming();
        {
            CollectionUpdate update(*collection->Collection);
            if (!collection->Store()->MoveToTrash(collection->Tree.get(), archive))
                state.SkipWithError("delete failed");
        }
        state.PauseTiming();
        collection.reset();
        state.ResumeTiming();
    }
    state.counters["descendants"] = moved;
}
BENCHMARK(BM_DeleteFolderIntoTrash)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EmptyTrashForGood(benchmark::State& state)
{
    TFixture& fixture = Fixture();
    int removed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString copy = fixture.Copy(QStringLiteral("empty.pvdb"));
        auto collection = std::make_unique<CollectionOnTree>();
        collection->Open(copy);
        CategoryTree* tree = collection->Tree.get();
        collection->Store()->MoveToTrash(tree, collection->Root()->FirstChild());
        removed = CountBelow(*tree, collection->Trash());
        state.ResumeTiming();
        {
            CollectionUpdate update(*collection->Collection);
            TreeUpdate treeUpdate(tree);
            const QList<TreeNode*> doomed(collection->Trash()->ChildList().begin(),
                                              collection->Trash()->ChildList().end());
            if (!collection->Store()->DeleteNowNodes(tree, doomed))
                state.SkipWithError("delete failed");
            tree->DeleteChildren(collection->Trash());
        }
        state.PauseTiming();
        collection.reset();
        state.ResumeTiming();
    }
    state.counters["removed"] = removed;
}
BENCHMARK(BM_EmptyTrashForGood)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
