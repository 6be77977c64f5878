#include "store/CollectionFile.h"

#include "store/DataTableSchema.h"
#include "store/sqlite/SQLiteTableColumns.h"
#include "store/sqlite/SQLiteTransaction.h"

#include <sqlite3.h>

#include <algorithm>

namespace {

// Without these no row can be placed or told apart; every layout ever written has them.
const TDataColumn RequiredColumns[] = {TDataColumn::id, TDataColumn::name, TDataColumn::folder,
                                       TDataColumn::link, TDataColumn::parent};

[[noreturn]] void refuseLayout(TSQLiteDatabase& db, const QString& why)
{
    throw ESQLiteException::OpenFailed(db.FileName(), why, SQLITE_NOTADB);
}

bool isLayoutName(const QString& name)
{
    const QList<TColumnSchema>& layout = DataTableSchema();
    return std::any_of(layout.cbegin(), layout.cend(), [&name](const TColumnSchema& column) {
        return column.Name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

bool hasColumn(const QList<TSQLiteColumn>& columns, const QString& name)
{
    return std::any_of(columns.cbegin(), columns.cend(), [&name](const TSQLiteColumn& column) {
        return column.Name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

// The columns of `table` when the file has an object of that name; it must be a table
// with stored columns only.
QList<TSQLiteColumn> storedColumns(TSQLiteDatabase& db, const QString& table)
{
    const QList<TSQLiteColumn> columns = TableColumns(db, table);
    if (columns.isEmpty())
        return columns;
    if (!db.TableExists(table))
        refuseLayout(db, QStringLiteral("%1 is no table").arg(table));
    for (const TSQLiteColumn& column : columns)
        if (column.Computed)
            refuseLayout(
                db,
                QStringLiteral("the column \"%1\" of %2 is computed, not stored").arg(column.Name, table));
    return columns;
}

} // namespace

void CreateCollectionTables(TSQLiteDatabase& db)
{
    db.ExecSQL(CreateDataTableSQL());
    db.ExecSQL(CreateDataInfoSQL());
}

int CountDataTableColumns(TSQLiteDatabase& db)
{
    return db.Prepare(SelectDataTableSQL()).ColumnCount();
}

QStringList MissingDataColumns(TSQLiteDatabase& db)
{
    const TSQLiteStatement select = db.Prepare(SelectDataTableSQL());
    QStringList missing;
    for (const TColumnSchema& column : DataTableSchema()) {
        if (!select.HasColumn(column.Name))
            missing.append(column.Name);
    }
    return missing;
}

void CheckCollectionLayout(TSQLiteDatabase& db)
{
    const QList<TSQLiteColumn> columns = storedColumns(db, DataTableName());
    if (!columns.isEmpty()) {
        const int documented = std::min(int(columns.size()), DataTableColumnCount);
        for (int i = 0; i < documented; ++i)
            if (!isLayoutName(columns[i].Name))
                refuseLayout(db, QStringLiteral("DataTable has a column \"%1\" where \"%2\" belongs")
                                     .arg(columns[i].Name, DataTableSchema()[i].Name));
        for (const TDataColumn column : RequiredColumns)
            if (!hasColumn(columns, DataColumnName(column)))
                refuseLayout(db,
                             QStringLiteral("DataTable has no column \"%1\"").arg(DataColumnName(column)));
    }
    const QList<TSQLiteColumn> info = storedColumns(db, DataInfoName());
    for (const QString& name : {QStringLiteral("name"), QStringLiteral("data")})
        if (!info.isEmpty() && !hasColumn(info, name))
            refuseLayout(db, QStringLiteral("DataInfo has no column \"%1\"").arg(name));
}

int UpgradeDataTable(TSQLiteDatabase& db)
{
    const QStringList missing = MissingDataColumns(db);
    if (!missing.isEmpty()) {
        // Whatever was added before a failure stays: the file is valid with any prefix
        // of the layout, and the next opening goes on from there.
        TSQLiteTransaction transaction(db, TSQLiteTransaction::tpCommitOnFailure);
        for (int i = 0; i < DataTableColumnCount; ++i) {
            const TDataColumn column = TDataColumn(i);
            if (missing.contains(DataColumnName(column)))
                db.ExecSQL(AddDataColumnSQL(column));
        }
        transaction.Commit();
    }
    return CountDataTableColumns(db);
}

int CheckCollectionFile(const QString& fileName)
{
    bool complete = false;
    int count = 0;
    {
        TSQLiteDatabase db(fileName);
        CheckCollectionLayout(db);
        CreateCollectionTables(db);
        count = CountDataTableColumns(db);
        complete = MissingDataColumns(db).isEmpty();
    }
    if (!complete) {
        TSQLiteDatabase db(fileName, TSQLiteDatabase::omReadWrite);
        count = UpgradeDataTable(db);
    }
    return count;
}

TSQLiteDatabase OpenCollectionDatabase(const QString& fileName)
{
    TSQLiteDatabase base(fileName);
    CheckCollectionFile(fileName);
    return base;
}

TSQLiteDatabase CreateCollectionFile(const QString& fileName)
{
    TSQLiteDatabase base(fileName);
    CreateCollectionTables(base);
    return base;
}

TSQLiteDatabase OpenCollectionReadOnly(const QString& fileName, int* columnCount)
{
    TSQLiteDatabase base(fileName, TSQLiteDatabase::omReadOnly);
    // Counting the columns is the check: a file without DataTable fails with SQLite's
    // "no such table" message. DataInfo may be missing: such a file has no password.
    const int count = CountDataTableColumns(base);
    CheckCollectionLayout(base);
    if (columnCount)
        *columnCount = count;
    return base;
}
