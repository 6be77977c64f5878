// The main window's daily work at full size: the generated collection of 100,000
// bookmarks plus one folder of 10,000, opened in the window. Listing that folder by a
// click, sorting it by a column with its order stored, and deleting all of its listed
// bookmarks into the Trash.
#include "ChromiumDesktopHome.h"
#include "CollectionGenerator.h"

#include "common/Globals.h"
#include "model/BookmarkList.h"
#include "model/CategoryTree.h"
#include "store/BookmarkCollection.h"
#include "ui/Main/BookmarkListModel.h"
#include "ui/Main/BookmarkListPanel.h"
#include "ui/Main/BookmarkThumbnailView.h"
#include "ui/Main/FileCommands.h"
#include "ui/Main/ThumbnailCache.h"
#include "ui/Main/MainWindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kBigFolder = 10000;

struct TFixture
{
    QTemporaryDir dir;
    QString file;

    TFixture()
    {
        UseChromiumDesktopHome(dir.path());
        InitProgramFolders(dir.filePath(QStringLiteral("program")));
        file = dir.filePath(QStringLiteral("collection.pvdb"));
        CollectionGenerator::Generate(file);
        AddBigFolder();
    }

    // One top-level folder "Big" with kBigFolder bookmarks of varied names and dates.
    void AddBigFolder() const
    {
        SQLiteDatabase base = OpenCollectionDatabase(file);
        base.BeginTransaction();
        base.ExecSQL(QStringLiteral("INSERT INTO DataTable (name, folder, parent, deleted) VALUES ('Big', 1, 0, 0)"));
        const qint64 big = base.LastInsertRowID();
        CollectionGenerator::Random random(7);
        const qint64 start = DateTimeToField(EncodeDateTime(2015, 1, 1));
        for (int i = 0; i < kBigFolder; ++i) {
            SQLiteCachedStatement row = base.Cached(QStringLiteral(
                "INSERT INTO DataTable (name, folder, link, parent, dateadded, hits, deleted) "
                "VALUES (?1, 0, ?2, ?3, ?4, ?5, 0)"));
            row->BindText(1, QStringLiteral("Page %1 about topic %2").arg(random.Below(100000)).arg(i))
                .BindText(2, QStringLiteral("https://big%1.example/item/%2").arg(i % 500).arg(i))
                .BindInt64(3, big)
                .BindInt64(4, start + qint64(random.Below(3000000)))
                .BindInt64(5, random.Below(300))
                .Execute();
        }
        base.Commit();
    }

    QString Copy(const QString& name) const { return CollectionGenerator::FreshCopy(file, dir.path(), name); }
};

TFixture& Fixture()
{
    static TFixture fixture;
    return fixture;
}

TreeNode* BigFolder(const MainWindow& window)
{
    for (TreeNode* n : window.Collection().RootNode()->ChildList())
        if (NodeRecord(n) && NodeRecord(n)->Name() == QLatin1String("Big"))
            return n;
    return nullptr;
}

// A window on its own copy of the collection, with "Big" listed.
std::unique_ptr<MainWindow> OpenWindow(const QString& copyName)
{
    const QString file = Fixture().Copy(copyName);
    auto window = std::make_unique<MainWindow>();
    UseBackup = false; // a backup copy of the whole file per opening is not what is measured
    window->Files().ResetAndOpenFile(file);
    window->show();
    QCoreApplication::processEvents();
    return window;
}

void Click(MainWindow& window, TreeNode* node)
{
    window.categoryTree->SetFocusedNode(node);
    window.ShowFocusedFolder();
    QCoreApplication::processEvents();
}

} // namespace

static void BM_ClickFolderOf10000(benchmark::State& state)
{
    auto window = OpenWindow(QStringLiteral("click.pvdb"));
    TreeNode* big = BigFolder(*window);
    for (auto _ : state) {
        state.PauseTiming();
        Click(*window, window->Collection().TrashNode());
        state.ResumeTiming();
        Click(*window, big);
        benchmark::DoNotOptimize(window->bookmarkList->Count());
    }
    state.counters["listed"] = window->bookmarkList->Count();
}
BENCHMARK(BM_ClickFolderOf10000)->Unit(benchmark::kMillisecond)->Iterations(10);

// Each run sorts by another column and direction, so each stores a new order.
static void BM_SortFolderOf10000AndStoreOrder(benchmark::State& state)
{
    auto window = OpenWindow(QStringLiteral("sort.pvdb"));
    Click(*window, BigFolder(*window));
    const int columns[] = {0, 5, 8, 1};
    int run = 0;
    for (auto _ : state) {
        const int column = columns[run % 4];
        window->bookmarkList->SetColumnSortDirection(
            column, run % 2 ? BookmarkList::sdAscending : BookmarkList::sdDescending);
        window->ListPanel().SortBookmarks(column);
        QCoreApplication::processEvents();
        ++run;
    }
}
BENCHMARK(BM_SortFolderOf10000AndStoreOrder)->Unit(benchmark::kMillisecond)->Iterations(8);

static void BM_Delete10000ListedIntoTrash(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto window = OpenWindow(QStringLiteral("delete.pvdb"));
        Click(*window, BigFolder(*window));
        for (int i = 0; i < window->bookmarkList->Count(); ++i)
            window->bookmarkList->SetSelected(i, true);
        window->ListPanel().View()->setFocus();
        state.ResumeTiming();
        window->ListPanel().DeleteSelected();
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (window->bookmarkList->Count() != 0)
            state.SkipWithError("items left in the list");
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Delete10000ListedIntoTrash)->Unit(benchmark::kMillisecond)->Iterations(3);

namespace {

// Resident memory of this process now, in MB.
double RssMB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace

// The thumbnail view of the folder of 10,000, each bookmark with its picture file, scrolled
// from top to bottom a page at a time, each page shown once its pictures are decoded.
// Memory stays bounded: only the pictures lately shown are kept.
static void BM_ThumbnailViewScrollsThrough10000(benchmark::State& state)
{
    auto window = OpenWindow(QStringLiteral("thumbnails.pvdb"));
    Click(*window, BigFolder(*window));
    for (int i = 0; i < window->bookmarkList->Count(); ++i) {
        QImage page(320, 240, QImage::Format_RGB32);
        page.fill(QColor::fromHsv(i % 360, 120, 200));
        page.save(ThumbnailCache::FileOf(window->bookmarkList->Item(i)->Link()), "JPG", 80);
    }
    window->resize(1200, 800);
    window->action(Command::ShowThumbnails)->trigger();
    BookmarkThumbnailView* view = window->ListPanel().Thumbnails();
    ThumbnailCache* cache = view->Cache();
    QCoreApplication::processEvents();
    const double before = RssMB();
    double highest = before;
    int pages = 0;
    // The files of the cells a page shows.
    auto shownFiles = [&]() {
        QStringList files;
        const QRect area = view->viewport()->rect();
        for (int row = 0; row < window->bookmarkList->Count(); ++row)
            if (view->visualRect(window->ListPanel().Model()->index(row, 0)).intersects(area))
                files << ThumbnailCache::FileOf(window->bookmarkList->Item(row)->Link());
        return files;
    };
    for (auto _ : state) {
        QScrollBar* bar = view->verticalScrollBar();
        for (int y = 0; y <= bar->maximum(); y += bar->pageStep()) {
            bar->setValue(y);
            view->viewport()->repaint();
            const QStringList files = shownFiles();
            // The page is done when every picture it shows is decoded.
            for (bool pending = true; pending;) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                pending = false;
                for (const QString& file : files) {
                    ThumbnailCache::TState shown = ThumbnailCache::tsPending;
                    cache->Picture(file, &shown);
                    pending = pending || shown == ThumbnailCache::tsPending;
                }
            }
            highest = std::max(highest, RssMB());
            ++pages;
        }
    }
    state.counters["pages"] = pages;
    state.counters["rss_before_MB"] = before;
    state.counters["rss_growth_MB"] = highest - before;
}
BENCHMARK(BM_ThumbnailViewScrollsThrough10000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
