#pragma once

#include <QList>
#include <QString>

class SQLiteDatabase;

// One column of a table as the file declares it.
struct SQLiteColumn
{
    QString Name;
    // Generated from other values (or hidden, as a virtual table's own columns are)
    // rather than stored: reading it runs whatever expression the file chose.
    bool Computed = false;
};

// The columns of `table` in their order, computed and hidden ones included. Empty when the
// file has no table or view of that name. Throws SQLiteException when SQLite refuses.
QList<SQLiteColumn> TableColumns(SQLiteDatabase& db, const QString& table);

// Whether `table` is a table (not a view) whose every column is stored, so that reading it
// costs what the file holds and nothing more.
bool IsPlainTable(SQLiteDatabase& db, const QString& table);
