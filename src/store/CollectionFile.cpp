#include "store/CollectionFile.h"

#include "store/DataTableSchema.h"
#include "store/sqlite/SQLiteTransaction.h"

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
    if (columnCount)
        *columnCount = count;
    return base;
}
