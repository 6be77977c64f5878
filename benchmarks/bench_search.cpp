// Searches over the generated collection with one link in ten repeated (upper-cased or with
// a "/" added) and 500 tag words: the text search of two words, the duplicate groups at
// 100,000 and 200,000 bookmarks (linear growth), the tag list and the domain list. The
// collection is loaded once per size by the program's loader; the kept index of lower-cased
// texts is built by the first search, as in the program, and measured apart.
#include "CollectionGenerator.h"

#include "search/BookmarkSearch.h"
#include "tools/pvtool/CollectionView.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

struct Loaded
{
    QTemporaryDir dir;
    std::unique_ptr<CollectionView> view;
    std::unique_ptr<BookmarkSearch> search;

    explicit Loaded(int bookmarks)
    {
        const QString file = dir.filePath(QStringLiteral("collection.pvdb"));
        CollectionGenerator::TShape shape;
        shape.Bookmarks = bookmarks;
        shape.Folders = 5000 * (bookmarks / 100000);
        shape.DuplicateLinkEvery = 10;
        shape.Tags = 500;
        CollectionGenerator::Generate(file, shape);
        view = std::make_unique<CollectionView>(file);
        view->Load();
        search = std::make_unique<BookmarkSearch>(&view->Tree());
    }
};

Loaded& LoadedCollection(int bookmarks)
{
    static std::map<int, std::unique_ptr<Loaded>> collections;
    auto& slot = collections[bookmarks];
    if (!slot)
        slot = std::make_unique<Loaded>(bookmarks);
    return *slot;
}

// Two words that together hit about half of the bookmarks.
const QString twoWords = QStringLiteral("site1 ref=3");

void BM_TextSearchTwoWords(benchmark::State& state)
{
    BookmarkSearch& search = *LoadedCollection(100000).search;
    qsizetype hits = search.SearchByText(twoWords, tSearchText).size(); // builds the index
    for (auto _ : state)
        benchmark::DoNotOptimize(hits = search.SearchByText(twoWords, tSearchText).size());
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_TextSearchTwoWords)->Unit(benchmark::kMillisecond);

// The first search after loading: every entry of the index made.
void BM_TextSearchWithIndexBuild(benchmark::State& state)
{
    BookmarkSearch& search = *LoadedCollection(100000).search;
    for (auto _ : state) {
        search.Index().Clear();
        benchmark::DoNotOptimize(search.SearchByText(twoWords, tSearchText).size());
    }
}
BENCHMARK(BM_TextSearchWithIndexBuild)->Unit(benchmark::kMillisecond);

void BM_Duplicates(benchmark::State& state)
{
    BookmarkSearch& search = *LoadedCollection(int(state.range(0))).search;
    search.GetDuplicates();
    qsizetype groups = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(groups = search.GetDuplicates().size());
    state.counters["groups"] = double(groups);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Duplicates)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_TagList(benchmark::State& state)
{
    Loaded& loaded = LoadedCollection(100000);
    qsizetype tags = loaded.search->TagList(loaded.view->Root()).size();
    for (auto _ : state)
        benchmark::DoNotOptimize(tags = loaded.search->TagList(loaded.view->Root()).size());
    state.counters["tags"] = double(tags);
}
BENCHMARK(BM_TagList)->Unit(benchmark::kMillisecond);

void BM_DomainList(benchmark::State& state)
{
    Loaded& loaded = LoadedCollection(100000);
    qsizetype domains = loaded.search->DomainList(loaded.view->Root()).size();
    for (auto _ : state)
        benchmark::DoNotOptimize(domains = loaded.search->DomainList(loaded.view->Root()).size());
    state.counters["domains"] = double(domains);
}
BENCHMARK(BM_DomainList)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
