// Reading and writing a collection file of 100,000 rows through the SQLite layer:
// the numbers the tree's load and save are built on.
#include "store/CollectionFile.h"
#include "store/DataTableSchema.h"
#include "store/FieldEncoding.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int RowCount = 100000;
// The first 2,000 rows inserted are folders, the other 98,000 bookmarks.
constexpr int FolderCount = 2000;

// What a loader takes from one row.
struct TRow
{
    // Kept as the stored number: LoadLevel goes down into a row when folder is 1. A position of -1
    // stands for a row that has none.
    qint64 id = 0, parent = 0, position = -1, hits = 0, checkcode = 0, imageindex = 0, folder = 0;
    QString name, link, comment, tag, login, password;
    DateTime added = 0, modified = 0, check = 0, visit = 0;
    bool bold = false, favorite = false, portable = false, folderpass = false, deleted = false;
    quint32 color = 0;
};

// Fills an empty table with the same rows on each call. Fixture() uses it to prepare the shared
// file, and BM_InsertRows measures it, so a change here shifts the numbers of both the load and
// the insert benchmarks.
void InsertRows(SQLiteDatabase& base)
{
    const QString sql = InsertDataRowSQL(
        {DataColumn::name, DataColumn::folder, DataColumn::link, DataColumn::parent, DataColumn::comment,
         DataColumn::tag, DataColumn::dateadded, DataColumn::datemodified, DataColumn::imageindex,
         DataColumn::hits, DataColumn::checkcode, DataColumn::datecheck, DataColumn::lastvisit,
         DataColumn::bold, DataColumn::color, DataColumn::favorite, DataColumn::portablebrowser,
         DataColumn::folderpass, DataColumn::deleted});
    const qint64 now = DateTimeToField(EncodeDateTime(2017, 2, 10, 14, 37, 5));
    // One transaction around the whole loop; without it SQLite would commit each INSERT by itself,
    // and the time would be that of 100,000 commits.
    base.BeginTransaction();
    for (int i = 0; i < RowCount; ++i) {
        const bool folder = i < FolderCount;
        // Folders nest below earlier folders; bookmarks spread over all folders.
        const qint64 parent = folder ? (i == 0 ? 0 : (i * 7919) % i + 1) : (i * 104729) % FolderCount + 1;
        SQLiteCachedStatement row = base.Cached(sql);
        row->BindText(1, QStringLiteral("Bookmark number %1 with a title").arg(i))
            .BindInt64(2, folder ? 1 : 0)
            .BindText(3, folder
                             ? QString()
                             : QStringLiteral("https://www.example%1.com/some/path?q=%2").arg(i % 997).arg(i))
            .BindInt64(4, parent)
            .BindText(5, QStringLiteral("comment"))
            .BindText(6, QStringLiteral("tag1, tag2"))
            .BindInt64(7, now)
            .BindInt64(8, now)
            .BindInt64(9, -1)
            .BindInt64(10, i % 50)
            .BindInt64(11, 200)
            .BindInt64(12, now)
            .BindInt64(13, now)
            .BindInt64(14, BooleanToField(i % 3 == 0))
            .BindInt64(15, ColorToField(0xFF000008u))
            .BindInt64(16, BooleanToField(i % 5 == 0))
            .BindInt64(17, 0)
            .BindInt64(18, 0)
            .BindInt64(19, 0)
            .Execute();
    }
    base.Commit();
}

// The file the load and update benchmarks share. The database object is local to the constructor,
// so the writing connection is gone before a benchmark opens the file, and the temporary folder
// lives as long as the fixture.
struct TFixture
{
    QTemporaryDir dir;
    QString file;

    TFixture()
    {
        file = dir.filePath(QStringLiteral("bench.pvdb"));
        SQLiteDatabase base = OpenCollectionDatabase(file);
        InsertRows(base);
    }
};

TFixture& Fixture()
{
    // Built on the first call. The benchmarks call this ahead of their timing loops, so writing
    // the 100,000 rows is not counted.
    static TFixture fixture;
    return fixture;
}

// Every column of every row, read by name and decoded.
void ReadRow(const SQLiteStatement& q, TRow& r)
{
    // Each value is looked up by column name, so that lookup is part of what both load benchmarks
    // measure. The last argument of the date, boolean and position reads is the fallback for a row
    // without a value: -1 for datecheck and position, 0 or false for the others.
    r.id = q.AsInt64(DataColumnName(DataColumn::id));
    r.name = q.AsText(DataColumnName(DataColumn::name));
    r.folder = q.AsInt64(DataColumnName(DataColumn::folder));
    r.link = q.AsText(DataColumnName(DataColumn::link));
    r.parent = q.AsInt64(DataColumnName(DataColumn::parent));
    r.comment = q.AsText(DataColumnName(DataColumn::comment));
    r.tag = q.AsText(DataColumnName(DataColumn::tag));
    r.hits = q.AsInt64(DataColumnName(DataColumn::hits));
    r.checkcode = q.AsInt64(DataColumnName(DataColumn::checkcode));
    r.check = ReadDateTimeField(q, DataColumnName(DataColumn::datecheck), -1.0);
    r.added = ReadDateTimeField(q, DataColumnName(DataColumn::dateadded), 0.0);
    r.modified = ReadDateTimeField(q, DataColumnName(DataColumn::datemodified), 0.0);
    r.visit = ReadDateTimeField(q, DataColumnName(DataColumn::lastvisit), 0.0);
    r.imageindex = q.AsInt64(DataColumnName(DataColumn::imageindex));
    r.bold = ReadBooleanField(q, DataColumnName(DataColumn::bold), false);
    r.color = FieldToColor(q.AsInt64(DataColumnName(DataColumn::color)));
    r.favorite = ReadBooleanField(q, DataColumnName(DataColumn::favorite), false);
    r.portable = ReadBooleanField(q, DataColumnName(DataColumn::portablebrowser), false);
    r.folderpass = ReadBooleanField(q, DataColumnName(DataColumn::folderpass), false);
    r.deleted = ReadBooleanField(q, DataColumnName(DataColumn::deleted), false);
    r.position = q.AsInt64(DataColumnName(DataColumn::position), -1);
    r.login = q.AsText(DataColumnName(DataColumn::login));
    r.password = q.AsText(DataColumnName(DataColumn::password));
}

// One scan of the table in sibling order; parents are then found in memory.
void BM_LoadOneScan(benchmark::State& state)
{
    TFixture& fixture = Fixture();
    for (auto _ : state) {
        // Opened anew in each round, so opening is timed and no round profits from pages an
        // earlier connection had cached.
        SQLiteDatabase base = OpenCollectionDatabase(fixture.file);
        base.BeginTransaction();
        std::vector<TRow> rows;
        // Room for every row up front keeps the vector from moving its rows while it grows, which
        // would blur the cost of reading.
        rows.reserve(RowCount);
        SQLiteStatement q = base.Prepare(SelectDataRowsInSiblingOrderSQL());
        while (q.Step()) {
            rows.emplace_back();
            ReadRow(q, rows.back());
        }
        base.Commit();
        benchmark::DoNotOptimize(rows.data());
        if (rows.size() != RowCount)
            state.SkipWithError("row count");
    }
    // Turns the time into rows per second: a round of 200 ms would show as 500,000 items per
    // second.
    state.SetItemsProcessed(state.iterations() * RowCount);
}
BENCHMARK(BM_LoadOneScan)->Unit(benchmark::kMillisecond);

// The same with one query per folder ("WHERE parent = ?"), recursively, through the
// statement pool. The table has no index on parent, so every query scans it.
void LoadLevel(SQLiteDatabase& base, qint64 parent, std::vector<TRow>& rows)
{
    // This statement is still being stepped when the call below asks for the same SQL, so each
    // open level needs a statement of its own from the pool.
    SQLiteCachedStatement q = base.Cached(SelectDataLevelSQL());
    q->BindInt64(1, parent);
    while (q->Step()) {
        rows.emplace_back();
        ReadRow(*q, rows.back());
        // The id is passed by value, so rows may grow during the call without harm to the parent
        // bound there.
        if (rows.back().folder == 1)
            LoadLevel(base, rows.back().id, rows);
    }
}

void BM_LoadPerFolderQueries(benchmark::State& state)
{
    TFixture& fixture = Fixture();
    for (auto _ : state) {
        SQLiteDatabase base = OpenCollectionDatabase(fixture.file);
        base.BeginTransaction();
        std::vector<TRow> rows;
        rows.reserve(RowCount);
        // Parent 0 is the top level. A row whose parent is not reached from there is never read,
        // and the count below then reports an error.
        LoadLevel(base, 0, rows);
        base.Commit();
        if (rows.size() != RowCount)
            state.SkipWithError("row count");
    }
    state.SetItemsProcessed(state.iterations() * RowCount);
}
// One iteration is enough: 2,000 folders and the top level make 2,001 queries, each scanning
// 100,000 rows, about 200 million row visits.
BENCHMARK(BM_LoadPerFolderQueries)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_InsertRows(benchmark::State& state)
{
    QTemporaryDir dir;
    int round = 0;
    for (auto _ : state) {
        // A new file name per round, as rows added to an earlier file would make the table larger
        // each time. Creating the file is timed too.
        SQLiteDatabase base =
            OpenCollectionDatabase(dir.filePath(QStringLiteral("insert%1.pvdb").arg(round++)));
        InsertRows(base);
    }
    state.SetItemsProcessed(state.iterations() * RowCount);
}
BENCHMARK(BM_InsertRows)->Unit(benchmark::kMillisecond);

// Live writes: one UPDATE of one column per row, inside one transaction.
void BM_UpdateColumn(benchmark::State& state)
{
    // Changes the shared file. It is registered after the load benchmarks, which therefore read
    // rows without positions in the default order; moved ahead of them, it would alter the data
    // they sort and decode.
    TFixture& fixture = Fixture();
    SQLiteDatabase base = OpenCollectionDatabase(fixture.file);
    const QString sql = UpdateDataColumnSQL(DataColumn::position);
    for (auto _ : state) {
        base.BeginTransaction();
        // Relies on the ids running from 1 to RowCount, as inserts into a new table give them; an
        // UPDATE for an absent id would change nothing and raise no error.
        for (int id = 1; id <= RowCount; ++id) {
            SQLiteCachedStatement update = base.Cached(sql);
            // The value comes first, then the id. Positions run from 0 to 99: row 250 gets 50.
            update->BindInt64(1, id % 100).BindInt64(2, id).Execute();
        }
        base.Commit();
    }
    state.SetItemsProcessed(state.iterations() * RowCount);
}
BENCHMARK(BM_UpdateColumn)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
