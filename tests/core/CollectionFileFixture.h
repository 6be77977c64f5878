#pragma once

#include "store/sqlite/SQLiteDatabase.h"

#include <QString>
#include <QStringList>

// Collection files as older copies of the program left them, written by hand so that
// the tests do not depend on the code that builds the current layout.
namespace CollectionFixture {

// DataTable as a 19-column program created it (up to folderpass), with DataInfo unless
// `withDataInfo` is false (the first copies had no password table).
inline void CreateNineteenColumnFile(const QString& fileName, bool withDataInfo = true)
{
    SQLiteDatabase db(fileName);
    db.ExecSQL(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS DataTable ([id] INTEGER PRIMARY KEY,[name] TEXT,[folder] INTEGER,"
        "[link] TEXT,[parent] INTEGER,[comment] TEXT,[tag] TEXT,[hits] INTEGER,[checkcode] INTEGER,"
        "[datecheck] INTEGER,[dateadded] INTEGER,[datemodified] INTEGER,[lastvisit] INTEGER,"
        "[imageindex] INTEGER,[bold] INTEGER,[color] INTEGER,[favorite] INTEGER,"
        "[portablebrowser] INTEGER,[folderpass] INTEGER)"));
    if (withDataInfo)
        db.ExecSQL(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS DataInfo ([id] INTEGER PRIMARY KEY,[name] TEXT,[data] TEXT)"));
}

// Two rows of a 19-column file: a folder (id 1) and a bookmark inside it (id 2).
inline void InsertOldRows(const QString& fileName)
{
    SQLiteDatabase db(fileName);
    db.ExecSQL(
        QStringLiteral("INSERT INTO DataTable (id,name,folder,link,parent,bold,color,folderpass) "
                       "VALUES (1,'Work',1,'',0,-1,-16777208,0);"
                       "INSERT INTO DataTable (id,name,folder,link,parent,hits,checkcode,dateadded,favorite) "
                       "VALUES (2,'Example',0,'http://example.com/',1,3,200,1486737425,-1);"));
}

// Column names of DataTable in file order.
inline QStringList ColumnNames(SQLiteDatabase& db)
{
    SQLiteStatement info = db.Prepare(QStringLiteral("PRAGMA table_info(DataTable)"));
    QStringList names;
    while (info.Step())
        names.append(info.AsText(QStringLiteral("name")));
    return names;
}

inline QStringList ColumnNames(const QString& fileName)
{
    SQLiteDatabase db(fileName, SQLiteDatabase::omReadOnly);
    return ColumnNames(db);
}

} // namespace CollectionFixture
