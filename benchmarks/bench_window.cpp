// The main window's daily work at full size: the generated collection of 100,000
// bookmarks plus one folder of 10,000, opened in the window. Listing that folder by a
// click, sorting it by a column with its order stored, and deleting all of its listed
// bookmarks into the Trash.
#include "CollectionGenerator.h"

#include "common/Globals.h"
#include "model/BookmarkList.h"
#include "model/VirtualTree.h"
#include "store/PVPB.h"
#include "ui/Main/TfMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kBigFolder = 10000;

struct TFixture
{
    QTemporaryDir dir;
    QString file;

    TFixture()
    {
        qputenv("HOME", dir.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral(".config")).toUtf8());
        InitProgramFolders(dir.filePath(QStringLiteral("program")));
        file = dir.filePath(QStringLiteral("collection.pvdb"));
        CollectionGenerator::Generate(file);
        AddBigFolder();
    }

    // One top-level folder "Big" with kBigFolder bookmarks of varied names and dates.
    void AddBigFolder() const
    {
        TSQLiteDatabase base = OpenCollectionDatabase(file);
        base.BeginTransaction();
        base.ExecSQL(QStringLiteral("INSERT INTO DataTable (name, folder, parent, deleted) VALUES ('Big', 1, 0, 0)"));
        const qint64 big = base.LastInsertRowID();
        CollectionGenerator::TRandom random(7);
        const qint64 start = DateTimeToField(EncodeDateTime(2015, 1, 1));
        for (int i = 0; i < kBigFolder; ++i) {
            TSQLiteCachedStatement row = base.Cached(QStringLiteral(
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

TVirtualNode* BigFolder()
{
    for (TVirtualNode* n : oPinvault->RootNode()->ChildList())
        if (NodeRecord(n) && NodeRecord(n)->Name() == QLatin1String("Big"))
            return n;
    return nullptr;
}

// A window on its own copy of the collection, with "Big" listed.
std::unique_ptr<TfMain> OpenWindow(const QString& copyName)
{
    const QString file = Fixture().Copy(copyName);
    auto window = std::make_unique<TfMain>();
    UseBackup = false; // a backup copy of the whole file per opening is not what is measured
    window->ResetAndOpenFile(file);
    window->show();
    QCoreApplication::processEvents();
    return window;
}

void Click(TfMain& window, TVirtualNode* node)
{
    window.vPVCategory->SetFocusedNode(node);
    window.vPVCategoryClick(window.vPVCategoryView);
    QCoreApplication::processEvents();
}

} // namespace

static void BM_ClickFolderOf10000(benchmark::State& state)
{
    auto window = OpenWindow(QStringLiteral("click.pvdb"));
    TVirtualNode* big = BigFolder();
    for (auto _ : state) {
        state.PauseTiming();
        Click(*window, oPinvault->TrashNode());
        state.ResumeTiming();
        Click(*window, big);
        benchmark::DoNotOptimize(window->elBookmarks->Count());
    }
    state.counters["listed"] = window->elBookmarks->Count();
}
BENCHMARK(BM_ClickFolderOf10000)->Unit(benchmark::kMillisecond)->Iterations(10);

// Each run sorts by another column and direction, so each stores a new order.
static void BM_SortFolderOf10000AndStoreOrder(benchmark::State& state)
{
    auto window = OpenWindow(QStringLiteral("sort.pvdb"));
    Click(*window, BigFolder());
    const int columns[] = {0, 5, 8, 1};
    int run = 0;
    for (auto _ : state) {
        const int column = columns[run % 4];
        window->elBookmarks->SetColumnSortDirection(
            column, run % 2 ? TBookmarkList::sdAscending : TBookmarkList::sdDescending);
        window->SortBookmarks(column);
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
        Click(*window, BigFolder());
        for (int i = 0; i < window->elBookmarks->Count(); ++i)
            window->elBookmarks->SetSelected(i, true);
        window->elBookmarksView->setFocus();
        state.ResumeTiming();
        window->elBookmarksDeleteSelected();
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (window->elBookmarks->Count() != 0)
            state.SkipWithError("items left in the list");
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Delete10000ListedIntoTrash)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
