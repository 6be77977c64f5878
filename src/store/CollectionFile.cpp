/*
 * Decides whether a file can serve as a collection and brings its tables to the current layout.
 * For normal use OpenCollectionDatabase holds one connection while CheckCollectionFile works
 * through others: it checks the layout, creates absent tables, and upgrades DataTable if columns
 * are missing. The read-only path checks without writing. Checking comes before creating or
 * altering on the normal path, so a refused file has not been changed by these steps.
 */
#include "store/CollectionFile.h"

#include "store/DataTableSchema.h"
#include "store/sqlite/SQLiteTableColumns.h"
#include "store/sqlite/SQLiteTransaction.h"

#include <sqlite3.h>

#include <algorithm>

namespace {

// Without these no row can be placed or told apart; every layout ever written has them.
const DataColumn RequiredColumns[] = {DataColumn::id, DataColumn::name, DataColumn::folder,
                                       DataColumn::link, DataColumn::parent};

[[noreturn]] void refuseLayout(SQLiteDatabase& db, const QString& why)
{
    // The error carries the code SQLite uses for a file that is no database, so a foreign layout
    // is reported in the same way.
    throw SQLiteException::OpenFailed(db.FileName(), why, SQLITE_NOTADB);
}

bool isLayoutName(const QString& name)
{
    const QList<ColumnSchema>& layout = DataTableSchema();
    return std::any_of(layout.cbegin(), layout.cend(), [&name](const ColumnSchema& column) {
        // Case is ignored because SQLite treats column names that way: "ID" and "id" are one
        // column.
        return column.Name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

bool hasColumn(const QList<SQLiteColumn>& columns, const QString& name)
{
    return std::any_of(columns.cbegin(), columns.cend(), [&name](const SQLiteColumn& column) {
        return column.Name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

// The columns of `table` when the file has an object of that name; it must be a table
// with stored columns only.
QList<SQLiteColumn> storedColumns(SQLiteDatabase& db, const QString& table)
{
    const QList<SQLiteColumn> columns = TableColumns(db, table);
    // An empty list means that nothing of that name exists, which callers accept. A view has
    // columns too, so the table test below is what turns it away.
    if (columns.isEmpty())
        return columns;
    if (!db.TableExists(table))
        refuseLayout(db, QStringLiteral("%1 is no table").arg(table));
    for (const SQLiteColumn& column : columns)
        if (column.Computed)
            refuseLayout(
                db,
                QStringLiteral("the column \"%1\" of %2 is computed, not stored").arg(column.Name, table));
    return columns;
}

} // namespace

void CreateCollectionTables(SQLiteDatabase& db)
{
    db.ExecSQL(CreateDataTableSQL());
    db.ExecSQL(CreateDataInfoSQL());
}

int CountDataTableColumns(SQLiteDatabase& db)
{
    // Preparing is enough to learn the columns; no row is read. Columns beyond the layout are
    // counted as well.
    return db.Prepare(SelectDataTableSQL()).ColumnCount();
}

QStringList MissingDataColumns(SQLiteDatabase& db)
{
    const SQLiteStatement select = db.Prepare(SelectDataTableSQL());
    QStringList missing;
    for (const ColumnSchema& column : DataTableSchema()) {
        if (!select.HasColumn(column.Name))
            missing.append(column.Name);
    }
    return missing;
}

void CheckCollectionLayout(SQLiteDatabase& db)
{
    const QList<SQLiteColumn> columns = storedColumns(db, DataTableName());
    if (!columns.isEmpty()) {
        // Columns past the layout may bear any name: of 27 columns the first 25 are checked and
        // the last two are not. Order is free, as a name need only occur somewhere in the layout.
        const int documented = std::min(int(columns.size()), DataTableColumnCount);
        for (int i = 0; i < documented; ++i)
            if (!isLayoutName(columns[i].Name))
                refuseLayout(db, QStringLiteral("DataTable has a column \"%1\" where \"%2\" belongs")
                                     .arg(columns[i].Name, DataTableSchema()[i].Name));
        // The loop above accepts a short table, so this one finds what is absent: a table of just
        // id, name and folder passes there and is refused here for lacking link.
        for (const DataColumn column : RequiredColumns)
            if (!hasColumn(columns, DataColumnName(column)))
                refuseLayout(db,
                             QStringLiteral("DataTable has no column \"%1\"").arg(DataColumnName(column)));
    }
    const QList<SQLiteColumn> info = storedColumns(db, DataInfoName());
    for (const QString& name : {QStringLiteral("name"), QStringLiteral("data")})
        if (!info.isEmpty() && !hasColumn(info, name))
            refuseLayout(db, QStringLiteral("DataInfo has no column \"%1\"").arg(name));
}

int UpgradeDataTable(SQLiteDatabase& db)
{
    const QStringList missing = MissingDataColumns(db);
    if (!missing.isEmpty()) {
        // Whatever was added before a failure stays: the file is valid with any prefix
        // of the layout, and the next opening goes on from there.
        SQLiteTransaction transaction(db, SQLiteTransaction::tpCommitOnFailure);
        // Going through the layout rather than the table keeps the additions in layout order,
        // which is what lets a partial upgrade be continued.
        for (int i = 0; i < DataTableColumnCount; ++i) {
            const DataColumn column = DataColumn(i);
            if (missing.contains(DataColumnName(column)))
                db.ExecSQL(AddDataColumnSQL(column));
        }
        transaction.Commit();
    }
    // Counted afresh, since the ALTER statements may have added columns: a table with 20 of the 25
    // layout columns and no others gives 25.
    return CountDataTableColumns(db);
}

int CheckCollectionFile(const QString& fileName)
{
    bool complete = false;
    int count = 0;
    {
        SQLiteDatabase db(fileName);
        CheckCollectionLayout(db);
        // An existing DataTable is left as it is by IF NOT EXISTS, so an older one still lacks
        // columns afterwards and needs the upgrade below.
        CreateCollectionTables(db);
        count = CountDataTableColumns(db);
        complete = MissingDataColumns(db).isEmpty();
    }
    // The block above has closed its connection by now. A complete file never gets the second one.
    if (!complete) {
        SQLiteDatabase db(fileName, SQLiteDatabase::omReadWrite);
        count = UpgradeDataTable(db);
    }
    return count;
}

SQLiteDatabase OpenCollectionDatabase(const QString& fileName)
{
    SQLiteDatabase base(fileName);
    // The check uses connections of its own. SQLite notices a schema changed elsewhere and reads
    // it again, so `base` sees columns added here. If the check throws, unwinding closes `base`.
    CheckCollectionFile(fileName);
    return base;
}

SQLiteDatabase CreateCollectionFile(const QString& fileName)
{
    SQLiteDatabase base(fileName);
    CreateCollectionTables(base);
    return base;
}

SQLiteDatabase OpenCollectionReadOnly(const QString& fileName, int* columnCount)
{
    SQLiteDatabase base(fileName, SQLiteDatabase::omReadOnly);
    // Counting the columns is the check: a file without DataTable fails with SQLite's
    // "no such table" message. DataInfo may be missing: such a file has no password.
    const int count = CountDataTableColumns(base);
    CheckCollectionLayout(base);
    // Set only after both checks have passed; on an exception the caller's variable keeps its
    // value.
    if (columnCount)
        *columnCount = count;
    return base;
}
