#pragma once

#include <QList>
#include <QString>

#include <initializer_list>

// The layout of the collection file: the columns of DataTable in their fixed order (a
// file of an older layout holds a prefix of this list) and the DataInfo table. This
// list is the one source of table creation, of the upgrade and of the column names in
// statements; statements name their columns and read results by name, never by place.

// The columns of DataTable, in file order.
enum class DataColumn
{
    id,
    name,
    folder,
    link,
    parent,
    comment,
    tag,
    hits,
    checkcode,
    datecheck,
    dateadded,
    datemodified,
    lastvisit,
    imageindex,
    bold,
    color,
    favorite,
    portablebrowser,
    folderpass,
    deleted,
    sorting,
    sortcolumn,
    position,
    login,
    password,
};

inline constexpr int DataTableColumnCount = 25;

// One column: its definition in the CREATE statement, its name, its SQL type.
struct ColumnSchema
{
    QString Definition; // "[name] TEXT"
    QString Name;       // "name"
    QString Type;       // "TEXT", "INTEGER" or "INTEGER PRIMARY KEY"
};

const QString& DataTableName(); // "DataTable"
const QString& DataInfoName();  // "DataInfo"

// The 25 columns of DataTable in order.
const QList<ColumnSchema>& DataTableSchema();
// The columns of DataInfo: id and name as in DataTable, then data.
const QList<ColumnSchema>& DataInfoSchema();

const QString& DataColumnName(DataColumn column);
// Names joined by "," for a column list: "name,folder,link".
QString DataColumnList(std::initializer_list<DataColumn> columns);

// "CREATE TABLE IF NOT EXISTS DataTable ([id] INTEGER PRIMARY KEY,[name] TEXT,...)"
QString CreateDataTableSQL();
// "CREATE TABLE IF NOT EXISTS DataInfo ([id] INTEGER PRIMARY KEY,[name] TEXT,[data] TEXT)"
QString CreateDataInfoSQL();
// "ALTER TABLE DataTable ADD <name> <type>;", for deleted ending in " NOT NULL DEFAULT 0;"
QString AddDataColumnSQL(DataColumn column);

// Statement texts for the tree persistence. Parameters are numbered in the order the
// columns are given: ?1, ?2, ...
// "SELECT * FROM DataTable"
QString SelectDataTableSQL();
// "SELECT * FROM DataTable WHERE parent = ?1 ORDER BY position, id": one level, siblings
// in their order (NULL positions first, then insertion order). The table has no index
// on parent, so each such query reads the whole table: fine for one level, far too
// slow once per folder of a large collection.
QString SelectDataLevelSQL();
// "SELECT * FROM DataTable ORDER BY parent, position, id": every row in one pass,
// grouped by parent, each group in sibling order. The way to load a whole tree.
QString SelectDataRowsInSiblingOrderSQL();
// "INSERT INTO DataTable (name,folder) VALUES (?1,?2)"
QString InsertDataRowSQL(std::initializer_list<DataColumn> columns);
// "UPDATE DataTable SET name = ?1 WHERE id = ?2"
QString UpdateDataColumnSQL(DataColumn column);
