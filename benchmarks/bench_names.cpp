// The file names derived from links, over hosts of growing length: the cost must grow
// linearly, since the loader names the favicon of every link it reads.
#include "model/BookmarkRecord.h"
#include "webinfo/ThumbnailFile.h"

#include <benchmark/benchmark.h>

namespace {

QString LinkWithHost(qsizetype length)
{
    return QStringLiteral("http://") + QString(length, QChar(0x00E9)) + QStringLiteral("/page");
}

// One name of a link whose host has state.range(0) characters.
template <QString (*Name)(const QString&)> void BM_Name(benchmark::State& state)
{
    const QString link = LinkWithHost(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(Name(link));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Name<FaviconName>)
    ->Name("BM_FaviconName")
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 20)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_Name<ThumbnailName>)
    ->Name("BM_ThumbnailName")
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 20)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
