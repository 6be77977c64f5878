#include "store/sqlite/SQLiteTableColumns.h"

#include "store/sqlite/SQLiteDatabase.h"

#include <algorithm>

QList<TSQLiteColumn> TableColumns(TSQLiteDatabase& db, const QString& table)
{
    TSQLiteStatement info =
        db.Prepare(QStringLiteral("SELECT name, hidden FROM pragma_table_xinfo(?1) ORDER BY cid"));
    info.BindText(1, table);
    QList<TSQLiteColumn> columns;
    while (info.Step())
        columns.append({info.AsText(0), info.AsInt64(1) != 0});
    return columns;
}

bool IsPlainTable(TSQLiteDatabase& db, const QString& table)
{
    if (!db.TableExists(table))
        return false;
    const QList<TSQLiteColumn> columns = TableColumns(db, table);
    return std::none_of(columns.cbegin(), columns.cend(), [](const TSQLiteColumn& c) { return c.Computed; });
}
