/*
 * Holds the column lists of both tables and builds SQL text from them; nothing here touches a
 * database. A DataColumn value serves as the index into the DataTable list, so the enum and the
 * list must keep the same order. The name lookup goes through that list, and the statement
 * builders take their column names from it, so a renamed column changes in every statement at
 * once.
 */
#include "store/DataTableSchema.h"

#include <QStringList>

namespace {

// Column("name", "TEXT") gives the definition "[name] TEXT", the name "name" and the type "TEXT".
// Only the definition has brackets; the other statements use the bare name, so a new name must be
// valid SQL without quoting.
ColumnSchema Column(const char* name, const char* type)
{
    const QString n = QString::fromLatin1(name);
    const QString t = QString::fromLatin1(type);
    return {QLatin1Char('[') + n + QStringLiteral("] ") + t, n, t};
}

QString JoinDefinitions(const QList<ColumnSchema>& columns)
{
    QStringList definitions;
    for (const ColumnSchema& column : columns)
        definitions.append(column.Definition);
    return definitions.join(QLatin1Char(','));
}

} // namespace

const QString& DataTableName()
{
    static const QString name = QStringLiteral("DataTable");
    return name;
}

const QString& DataInfoName()
{
    static const QString name = QStringLiteral("DataInfo");
    return name;
}

const QList<ColumnSchema>& DataTableSchema()
{
    // An entry put in the middle without the same change in DataColumn would shift every later
    // name by one.
    static const QList<ColumnSchema> columns = {
        Column("id", "INTEGER PRIMARY KEY"),
        Column("name", "TEXT"),
        Column("folder", "INTEGER"),
        Column("link", "TEXT"),
        Column("parent", "INTEGER"),
        Column("comment", "TEXT"),
        Column("tag", "TEXT"),
        Column("hits", "INTEGER"),
        Column("checkcode", "INTEGER"),
        Column("datecheck", "INTEGER"),
        Column("dateadded", "INTEGER"),
        Column("datemodified", "INTEGER"),
        Column("lastvisit", "INTEGER"),
        Column("imageindex", "INTEGER"),
        Column("bold", "INTEGER"),
        Column("color", "INTEGER"),
        Column("favorite", "INTEGER"),
        Column("portablebrowser", "INTEGER"),
        Column("folderpass", "INTEGER"),
        Column("deleted", "INTEGER"),
        Column("sorting", "INTEGER"),
        Column("sortcolumn", "INTEGER"),
        Column("position", "INTEGER"),
        Column("login", "TEXT"),
        Column("password", "TEXT"),
    };
    // Compares the count only, and only in builds with assertions on; two swapped entries would
    // pass, so the order has to be kept by hand.
    Q_ASSERT(columns.size() == DataTableColumnCount);
    return columns;
}

const QList<ColumnSchema>& DataInfoSchema()
{
    // The first two entries are copied from the DataTable list, so id and name are defined alike
    // in both tables.
    static const QList<ColumnSchema> columns = {
        DataTableSchema().at(int(DataColumn::id)),
        DataTableSchema().at(int(DataColumn::name)),
        Column("data", "TEXT"),
    };
    return columns;
}

const QString& DataColumnName(DataColumn column)
{
    // DataColumn::link has the value 3, and entry 3 of the list is "link". The reference points
    // into a static list and stays valid.
    return DataTableSchema().at(int(column)).Name;
}

QString DataColumnList(std::initializer_list<DataColumn> columns)
{
    QStringList names;
    for (const DataColumn column : columns)
        names.append(DataColumnName(column));
    return names.join(QLatin1Char(','));
}

QString CreateDataTableSQL()
{
    // An existing table is left as it is, even with fewer columns; those are added one at a time
    // with AddDataColumnSQL.
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + DataTableName() + QStringLiteral(" (") +
           JoinDefinitions(DataTableSchema()) + QLatin1Char(')');
}

QString CreateDataInfoSQL()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + DataInfoName() + QStringLiteral(" (") +
           JoinDefinitions(DataInfoSchema()) + QLatin1Char(')');
}

QString AddDataColumnSQL(DataColumn column)
{
    // SQLite puts an added column last, so missing columns must be added in DataColumn order for
    // the file to keep the layout of the list. It also accepts NOT NULL on an added column only
    // with a default that is not NULL.
    const ColumnSchema& schema = DataTableSchema().at(int(column));
    // Rows that exist when the flag arrives are not in the Trash.
    const QString tail =
        column == DataColumn::deleted ? QStringLiteral(" NOT NULL DEFAULT 0;") : QStringLiteral(";");
    return QStringLiteral("ALTER TABLE ") + DataTableName() + QStringLiteral(" ADD ") + schema.Name +
           QLatin1Char(' ') + schema.Type + tail;
}

QString SelectDataTableSQL()
{
    // The star lets a file with fewer columns be read, where naming a missing column would fail.
    // There is no closing semicolon because callers append WHERE or ORDER BY.
    return QStringLiteral("SELECT * FROM ") + DataTableName();
}

QString SelectDataLevelSQL()
{
    // The position column must exist in the file. Bind 0 for the top level: "= ?1" matches no row
    // when NULL is bound.
    return SelectDataTableSQL() + QStringLiteral(" WHERE ") + DataColumnName(DataColumn::parent) +
           QStringLiteral(" = ?1 ORDER BY ") + DataColumnName(DataColumn::position) + QStringLiteral(", ") +
           DataColumnName(DataColumn::id);
}

QString SelectDataRowsInSiblingOrderSQL()
{
    // Rows with a NULL parent come first, as SQLite sorts NULL before numbers. This too needs the
    // position column.
    return SelectDataTableSQL() + QStringLiteral(" ORDER BY ") + DataColumnName(DataColumn::parent) +
           QStringLiteral(", ") + DataColumnName(DataColumn::position) + QStringLiteral(", ") +
           DataColumnName(DataColumn::id);
}

QString InsertDataRowSQL(std::initializer_list<DataColumn> columns)
{
    // SQLite numbers parameters from 1, so three columns give ?1,?2,?3 and the first value binds
    // to ?1. At least one column is needed, as an empty list gives invalid SQL. When id is left
    // out, SQLite assigns it.
    QStringList parameters;
    for (int i = 1; i <= int(columns.size()); ++i)
        parameters.append(QLatin1Char('?') + QString::number(i));
    return QStringLiteral("INSERT INTO ") + DataTableName() + QStringLiteral(" (") + DataColumnList(columns) +
           QStringLiteral(") VALUES (") + parameters.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString UpdateDataColumnSQL(DataColumn column)
{
    // The new value binds to ?1 and the row id to ?2. An id that is not in the table changes
    // nothing and raises no error.
    return QStringLiteral("UPDATE ") + DataTableName() + QStringLiteral(" SET ") + DataColumnName(column) +
           QStringLiteral(" = ?1 WHERE ") + DataColumnName(DataColumn::id) + QStringLiteral(" = ?2");
}
