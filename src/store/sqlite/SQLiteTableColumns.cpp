#include "store/sqlite/SQLiteTableColumns.h"

#include "store/sqlite/SQLiteDatabase.h"

#include <algorithm>

QList<SQLiteColumn> TableColumns(SQLiteDatabase& db, const QString& table)
{
    SQLiteStatement info =
        db.Prepare(QStringLiteral("SELECT name, hidden FROM pragma_table_xinfo(?1) ORDER BY cid"));
    info.BindText(1, table);
    QList<SQLiteColumn> columns;
    while (info.Step())
        columns.append({info.AsText(0), info.AsInt64(1) != 0});
    return columns;
}

bool IsPlainTable(SQLiteDatabase& db, const QString& table)
{
    if (!db.TableExists(table))
        return false;
    // none_of is true for an empty list, hence the existence test first.
    const QList<SQLiteColumn> columns = TableColumns(db, table);
    return std::none_of(columns.cbegin(), columns.cend(), [](const SQLiteColumn& c) { return c.Computed; });
}
