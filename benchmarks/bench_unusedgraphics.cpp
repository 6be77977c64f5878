// "Clear unused thumbnails and favicons" over 100,000 bookmarks in 1,000 folders and
// 100,000 picture files: 80,000 thumbnails and 20,000 favicons, one in ten of each used by
// no bookmark. Every iteration runs both passes of the command and deletes the 10,000
// unused files, which are written again outside the measured time; the second benchmark
// runs the same with nothing to delete.
#include "common/Globals.h"
#include "model/BookmarkRecord.h"
#include "model/TreeHelpers.h"
#include "model/CategoryTree.h"
#include "webinfo/ThumbnailFile.h"
#include "webinfo/UnusedGraphics.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kBookmarks = 100000;
constexpr int kFolders = 1000;
constexpr int kDomains = 20000;
constexpr int kThumbnails = 80000;

QString LinkOf(int i)
{
    return QStringLiteral("https://www.site%1.example/section/page%2.html").arg(i % kDomains).arg(i);
}

void Touch(const QString& file)
{
    QFile f(file);
    if (f.open(QIODevice::WriteOnly))
        f.write("x");
}

struct Pictures
{
    QTemporaryDir dir;
    CategoryTree tree;
    QStringList unused;

    Pictures()
    {
        // Favicon look-ups of the records are not what is measured.
        FaviconFolder.clear();
        std::vector<TreeNode*> folders;
        for (int f = 0; f < kFolders; ++f) {
            auto* record = new BookmarkRecord;
            record->SetFolder(true);
            record->SetName(QStringLiteral("Folder %1").arg(f));
            // Ten top-level folders, each a chain of sub-folders below it.
            folders.push_back(AddNodeToVT(&tree, f < 10 ? nullptr : folders[size_t(f - 10)], record));
        }
        for (int i = 0; i < kBookmarks; ++i) {
            auto* record = new BookmarkRecord;
            record->SetName(QStringLiteral("Page %1").arg(i));
            record->SetLink(LinkOf(i));
            AddNodeToVT(&tree, folders[size_t(i % kFolders)], record);
        }
        FaviconFolder = dir.filePath(QStringLiteral("Favicon/"));
        ThumbnailFolder = dir.filePath(QStringLiteral("Thumbnails/"));
        for (int s = 0; s < 10; ++s) {
            QDir().mkpath(FaviconFolder + QString::number(s));
            QDir().mkpath(ThumbnailFolder + QString::number(s));
        }
        for (int i = 0; i < kThumbnails; ++i) {
            const QString sub = ThumbnailFolder + QString::number(i % 10) + QLatin1Char('/');
            if (i % 10 == 9)
                unused << sub + QStringLiteral("gone%1.jpg").arg(i);
            else
                Touch(sub + ThumbnailName(LinkOf(i)) + QStringLiteral(".jpg"));
        }
        for (int d = 0; d < kDomains; ++d) {
            const QString sub = FaviconFolder + QString::number(d % 10) + QLatin1Char('/');
            if (d % 10 == 9)
                unused << sub + QStringLiteral("gone%1.example.ico").arg(d);
            else
                Touch(sub + QStringLiteral("site%1.example.ico").arg(d));
        }
    }
};

// Built once for both benchmarks: writing 100,000 files takes longer than the clean-up.
Pictures& SharedPictures()
{
    static Pictures pictures;
    return pictures;
}

int ClearUnused(const Pictures& pictures)
{
    return DeleteUnusedGraphics(&pictures.tree, FaviconFolder, QStringLiteral("*.ico")) +
           DeleteUnusedGraphics(&pictures.tree, ThumbnailFolder, QStringLiteral("*.jpg"));
}

void BM_ClearUnusedThumbnailsAndFavicons(benchmark::State& state)
{
    Pictures& pictures = SharedPictures();
    int deleted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString& file : pictures.unused)
            Touch(file);
        state.ResumeTiming();
        deleted = ClearUnused(pictures);
    }
    state.counters["deleted"] = deleted;
}

// The same walk and pass with every file in use: what the clean-up costs besides deleting.
void BM_ClearUnusedWhenAllAreUsed(benchmark::State& state)
{
    Pictures& pictures = SharedPictures();
    for (const QString& file : pictures.unused)
        QFile::remove(file);
    int deleted = 0;
    for (auto _ : state)
        deleted = ClearUnused(pictures);
    state.counters["deleted"] = deleted;
}

} // namespace

BENCHMARK(BM_ClearUnusedThumbnailsAndFavicons)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ClearUnusedWhenAllAreUsed)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

BENCHMARK_MAIN();
