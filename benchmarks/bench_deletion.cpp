// Deleting the copies of a link for good, as "duplicates --delete-copies" and the result
// view do, over folders holding more and more copies: the cost must grow linearly.
#include "FreshCollection.h"

#include "common/Globals.h"
#include "search/BookmarkSearch.h"
#include "search/Duplicates.h"
#include "search/NodeDeletion.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

BookmarkRecord* Record(const QString& name, bool folder, const QString& link = QString())
{
    auto* record = new BookmarkRecord;
    record->SetName(name);
    record->SetFolder(folder);
    if (!folder)
        record->SetLink(link);
    return record;
}

void BM_DeleteCopiesForGood(benchmark::State& state)
{
    const int copies = int(state.range(0));
    QTemporaryDir dir;
    InitProgramFolders(dir.filePath(QStringLiteral("program")));
    // One round per size: the deletion leaves nothing to delete again.
    FreshCollection fresh(dir.filePath(QStringLiteral("c%1.pvdb").arg(copies)));
    CategoryTree* tree = fresh.Tree();
    TreeNode* folder =
        tree->AddChild(fresh.Collection().RootNode(), Record(QStringLiteral("Copies"), true));
    for (int i = 0; i <= copies; ++i)
        tree->AddChild(
            folder, Record(QStringLiteral("copy %1").arg(i), false, QStringLiteral("http://same.example/")),
            false);
    fresh.Collection().Store()->InsertDataToBase(tree, folder);
    for (auto _ : state) {
        BookmarkSearch search(tree);
        const int removed = DeleteDuplicatesForGood(fresh.Collection(), CheckCopies(search.GetDuplicates()));
        if (removed != copies)
            state.SkipWithError("the copies were not deleted");
    }
    state.SetComplexityN(copies);
}
BENCHMARK(BM_DeleteCopiesForGood)
    ->RangeMultiplier(2)
    ->Range(10'000, 80'000)
    ->Iterations(1)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
