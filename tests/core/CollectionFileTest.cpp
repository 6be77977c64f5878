/*
 * Checks how a collection file gets its two tables, how a DataTable with fewer columns is widened
 * to the current 25, and which files are refused at opening. Each case that needs an odd or older
 * file builds it with plain SQL, runs one of the opening functions on it, and reads back the
 * column names, the schema text or the raw bytes. The expected layout is spelled out here instead
 * of being taken from the program, so a change of the schema must be made in both places.
 * Connections are often closed by an inner scope or at the end of a statement, so that the next
 * step meets the finished file.
 */
#include "CollectionFileFixture.h"
#include "TempProgramDirectory.h"

#include "store/CollectionFile.h"
#include "store/DataTableSchema.h"

#include <QFile>

#include <gmock/gmock.h>

#include <sqlite3.h>

using namespace CollectionFixture;

namespace {

// Written as sqlite_master returns it: SQLite keeps the text of the statement but drops IF NOT
// EXISTS. The spacing matters, because the tests compare whole strings and also replace parts of
// this one.
const QString CurrentDataTable = QStringLiteral(
    "CREATE TABLE DataTable ([id] INTEGER PRIMARY KEY,[name] TEXT,[folder] INTEGER,[link] TEXT,"
    "[parent] INTEGER,[comment] TEXT,[tag] TEXT,[hits] INTEGER,[checkcode] INTEGER,[datecheck] INTEGER,"
    "[dateadded] INTEGER,[datemodified] INTEGER,[lastvisit] INTEGER,[imageindex] INTEGER,[bold] INTEGER,"
    "[color] INTEGER,[favorite] INTEGER,[portablebrowser] INTEGER,[folderpass] INTEGER,[deleted] INTEGER,"
    "[sorting] INTEGER,[sortcolumn] INTEGER,[position] INTEGER,[login] TEXT,[password] TEXT)");
const QString CurrentDataInfo =
    QStringLiteral("CREATE TABLE DataInfo ([id] INTEGER PRIMARY KEY,[name] TEXT,[data] TEXT)");

// The order is part of the layout. The first 19 names are the older file's columns, the first 22
// reach up to sortcolumn, and all 25 end with password.
const QStringList AllColumns = {
    "id",         "name",       "folder",    "link",       "parent",    "comment",
    "tag",        "hits",       "checkcode", "datecheck",  "dateadded", "datemodified",
    "lastvisit",  "imageindex", "bold",      "color",      "favorite",  "portablebrowser",
    "folderpass", "deleted",    "sorting",   "sortcolumn", "position",  "login",
    "password"};

} // namespace

class CollectionFileTest : public TempProgramDirectory
{
protected:
    // Runs the action and returns the message of an SQLiteException, or an empty string when
    // nothing is thrown. Comparing with "" therefore checks for success, and an exception of
    // another type still gets out and fails the test.
    static std::string ErrorOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const SQLiteException& e) {
            return e.Message().toStdString();
        }
        return std::string();
    }

    // name -> sql of every object in the file.
    static QMap<QString, QString> Schema(SQLiteDatabase& db)
    {
        // Keyed by name, so the order of creation does not matter. Comparing the whole map also
        // catches an extra table, index or trigger, not just a wrong text.
        QMap<QString, QString> objects;
        SQLiteStatement master = db.Prepare(QStringLiteral("SELECT name, sql FROM sqlite_master"));
        while (master.Step())
            objects.insert(master.AsText(QStringLiteral("name")), master.AsText(QStringLiteral("sql")));
        return objects;
    }

    // Expects exactly the two rows of InsertOldRows, in id order. Pass false for withNewColumns
    // when the file still has 19 columns, since the later ones cannot be read then.
    static void ExpectOldRowsKept(SQLiteDatabase& db, bool withNewColumns)
    {
        SQLiteStatement rows = db.Prepare(QStringLiteral("SELECT * FROM DataTable ORDER BY id"));
        ASSERT_TRUE(rows.Step());
        EXPECT_EQ(rows.AsText(QStringLiteral("name")), "Work");
        EXPECT_EQ(rows.AsInt64(QStringLiteral("color")), -16777208);
        ASSERT_TRUE(rows.Step());
        EXPECT_EQ(rows.AsText(QStringLiteral("link")), "http://example.com/");
        EXPECT_EQ(rows.AsInt64(QStringLiteral("dateadded")), 1486737425);
        EXPECT_EQ(rows.AsInt64(QStringLiteral("parent")), 1);
        if (withNewColumns) {
            // The type is checked before the value because SQLite reads a NULL as 0 when asked for
            // an integer. Only the type shows that old rows really hold the default.
            EXPECT_EQ(rows.ColumnType(QStringLiteral("deleted")), SQLITE_INTEGER);
            EXPECT_EQ(rows.AsInt64(QStringLiteral("deleted")), 0);
            // These columns are added without a default, so rows from before the upgrade hold NULL
            // in them.
            for (const char* name : {"sorting", "sortcolumn", "position", "login", "password"})
                EXPECT_TRUE(rows.IsNull(QString::fromLatin1(name))) << name;
        }
        EXPECT_FALSE(rows.Step());
    }
};

TEST_F(CollectionFileTest, StatementTextsFollowTheLayout)
{
    // The first 12 characters are the words CREATE TABLE. Replacing them turns the stored text
    // into the statement the program runs, which can be repeated on a file that already has the
    // table.
    EXPECT_EQ(CreateDataTableSQL(), QString(CurrentDataTable).replace(0, 12, "CREATE TABLE IF NOT EXISTS"));
    EXPECT_EQ(CreateDataInfoSQL(), QString(CurrentDataInfo).replace(0, 12, "CREATE TABLE IF NOT EXISTS"));
    QStringList names;
    for (const ColumnSchema& column : DataTableSchema())
        names.append(column.Name);
    EXPECT_EQ(names, AllColumns);
    // SQLite accepts a NOT NULL column in ALTER TABLE ADD only with a default that is not NULL, so
    // deleted carries both. The other columns have neither.
    EXPECT_EQ(AddDataColumnSQL(DataColumn::deleted),
              "ALTER TABLE DataTable ADD deleted INTEGER NOT NULL DEFAULT 0;");
    EXPECT_EQ(AddDataColumnSQL(DataColumn::login), "ALTER TABLE DataTable ADD login TEXT;");
    EXPECT_EQ(AddDataColumnSQL(DataColumn::sorting), "ALTER TABLE DataTable ADD sorting INTEGER;");
    // The parameters are numbered by the order of the list passed in, so a caller binds name as 1,
    // folder as 2 and parent as 3.
    EXPECT_EQ(InsertDataRowSQL({DataColumn::name, DataColumn::folder, DataColumn::parent}),
              "INSERT INTO DataTable (name,folder,parent) VALUES (?1,?2,?3)");
    EXPECT_EQ(UpdateDataColumnSQL(DataColumn::position), "UPDATE DataTable SET position = ?1 WHERE id = ?2");
}

TEST_F(CollectionFileTest, NewFileGetsExactlyBothTablesAndNoRows)
{
    const QString file = path("new.pvdb");
    SQLiteDatabase base = OpenCollectionDatabase(file);
    EXPECT_TRUE(QFile::exists(file));
    const QMap<QString, QString> expected = {{"DataTable", CurrentDataTable}, {"DataInfo", CurrentDataInfo}};
    EXPECT_EQ(Schema(base), expected);
    for (const char* table : {"DataTable", "DataInfo"}) {
        // A table name cannot be a bound parameter, so it is joined into the text.
        SQLiteStatement count = base.Prepare(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table));
        ASSERT_TRUE(count.Step());
        EXPECT_EQ(count.AsInt64(0), 0) << table;
    }
    EXPECT_EQ(CountDataTableColumns(base), 25);

    // A file created for a save has the same layout.
    SQLiteDatabase saved = CreateCollectionFile(path("saved.pvdb"));
    EXPECT_EQ(Schema(saved), expected);
}

TEST_F(CollectionFileTest, NineteenColumnFileGainsTheTailInOrder)
{
    const QString file = path("old.pvdb");
    CreateNineteenColumnFile(file);
    InsertOldRows(file);
    // Confirms the starting point: if the fixture already had the later columns, the upgrade would
    // have nothing to do and the test would prove nothing.
    ASSERT_EQ(ColumnNames(file), AllColumns.mid(0, 19));

    SQLiteDatabase base = OpenCollectionDatabase(file);
    EXPECT_EQ(ColumnNames(base), AllColumns);
    ExpectOldRowsKept(base, true);

    SQLiteStatement info = base.Prepare(QStringLiteral("PRAGMA table_info(DataTable)"));
    while (info.Step()) {
        const QString name = info.AsText(QStringLiteral("name"));
        // cid counts from 0, so 0 to 18 are the original columns and 19 is deleted, the first one
        // added.
        if (info.AsInt64(QStringLiteral("cid")) < 19)
            continue;
        EXPECT_EQ(info.AsText(QStringLiteral("type")),
                  (name == "login" || name == "password") ? "TEXT" : "INTEGER");
        EXPECT_EQ(info.AsInt64(QStringLiteral("notnull")), name == "deleted" ? 1 : 0) << name.toStdString();
        EXPECT_EQ(info.AsText(QStringLiteral("dflt_value")), name == "deleted" ? "0" : "")
            << name.toStdString();
    }
    // A second opening changes nothing.
    const QMap<QString, QString> upgraded = Schema(base);
    // Goes through a connection of its own while base stays open, and base then reads the schema
    // again. The return value is the number of columns.
    EXPECT_EQ(CheckCollectionFile(file), 25);
    EXPECT_EQ(Schema(base), upgraded);
}

TEST_F(CollectionFileTest, UpgradeFailingHalfWayKeepsAValidFileAndTheNextOpeningContinues)
{
    const QString file = path("old.pvdb");
    CreateNineteenColumnFile(file);
    InsertOldRows(file);
    {
        // The limit set below belongs to this connection alone, so the later opening is free of
        // it. The 19 columns grow by deleted, sorting and sortcolumn to 22, and position would be
        // the 23rd.
        SQLiteDatabase upgrade(file, SQLiteDatabase::omReadWrite);
        // A connection that refuses a table of more than 22 columns fails at the
        // fourth column to add.
        sqlite3_limit(upgrade.Handle(), SQLITE_LIMIT_COLUMN, 22);
        // (SQLite names its working copy of the table in the message's end.)
        EXPECT_THAT(
            ErrorOf([&] { UpgradeDataTable(upgrade); }),
            testing::StartsWith("Error executing SQL.\r\nError [1]: SQL logic error.\r\n"
                                "\"ALTER TABLE DataTable ADD position INTEGER;\": too many columns on "));
        EXPECT_FALSE(upgrade.InTransaction());
    }
    {
        SQLiteDatabase check(file, SQLiteDatabase::omReadOnly);
        // The three columns added before the failure stay, so the upgrade is not one transaction
        // that is undone as a whole. That is valid because the next opening adds just what is
        // still absent.
        EXPECT_EQ(ColumnNames(check), AllColumns.mid(0, 22));
        SQLiteStatement integrity = check.Prepare(QStringLiteral("PRAGMA integrity_check"));
        ASSERT_TRUE(integrity.Step());
        EXPECT_EQ(integrity.AsText(0), "ok");
    }
    SQLiteDatabase base = OpenCollectionDatabase(file);
    EXPECT_EQ(ColumnNames(base), AllColumns);
    ExpectOldRowsKept(base, true);
}

TEST_F(CollectionFileTest, UpgradeOnAReadOnlyConnectionFailsAndChangesNothing)
{
    const QString file = path("old.pvdb");
    CreateNineteenColumnFile(file);
    InsertOldRows(file);
    SQLiteDatabase reader(file, SQLiteDatabase::omReadOnly);
    // Written out instead of using ErrorOf because the error code is checked along with the text.
    // The statement named is the first one to be added, so the file keeps its 19 columns.
    try {
        UpgradeDataTable(reader);
        FAIL() << "no exception";
    } catch (const SQLiteException& e) {
        EXPECT_EQ(e.ErrorCode(), SQLITE_READONLY);
        EXPECT_TRUE(
            e.Message().startsWith("Error executing SQL.\r\nError [8]: attempt to write a readonly "
                                   "database.\r\n\"ALTER TABLE DataTable ADD deleted INTEGER NOT NULL "
                                   "DEFAULT 0;\""))
            << e.what();
    }
    EXPECT_EQ(ColumnNames(file), AllColumns.mid(0, 19));
}

// A layout that is no prefix of the current one: a later column already sits in an
// earlier place. Adding by position would fail on that name at every opening; the
// missing names are added instead.
TEST_F(CollectionFileTest, ColumnAlreadyPresentElsewhereIsNotAddedTwice)
{
    const QString file = path("odd.pvdb");
    CreateNineteenColumnFile(file);
    // Puts login in the 20th place, where the layout has deleted. The rows inserted next name
    // their columns, so the extra one does not disturb them.
    SQLiteDatabase(file).ExecSQL(QStringLiteral("ALTER TABLE DataTable ADD login TEXT;"));
    InsertOldRows(file);

    EXPECT_EQ(CheckCollectionFile(file), 25);
    // The absent columns follow login in layout order, and login itself is skipped. The file ends
    // up with 25 columns in another order, which works because the rows are read by column name.
    QStringList expected = AllColumns.mid(0, 19);
    expected << "login"
             << "deleted"
             << "sorting"
             << "sortcolumn"
             << "position"
             << "password";
    EXPECT_EQ(ColumnNames(file), expected);
    SQLiteDatabase base = OpenCollectionDatabase(file);
    EXPECT_TRUE(MissingDataColumns(base).isEmpty());
    ExpectOldRowsKept(base, true);
}

TEST_F(CollectionFileTest, FileWithMoreColumnsIsLeftAlone)
{
    const QString file = path("newer.pvdb");
    {
        SQLiteDatabase db = CreateCollectionFile(file);
        db.ExecSQL(QStringLiteral("ALTER TABLE DataTable ADD future INTEGER;"));
    }
    // A count of 26 is returned as it is: a column the program does not know is neither an error
    // nor removed.
    EXPECT_EQ(CheckCollectionFile(file), 26);
    EXPECT_EQ(ColumnNames(file), QStringList(AllColumns) << "future");
}

TEST_F(CollectionFileTest, ReadOnlyOpeningChecksWithoutCreatingOrUpgrading)
{
    const QString old = path("old.pvdb");
    CreateNineteenColumnFile(old);
    InsertOldRows(old);
    const QByteArray before = readFile("old.pvdb");
    int columns = 0;
    {
        // The count comes back through the second argument, so a caller can learn that the layout
        // is older although nothing was upgraded.
        SQLiteDatabase reader = OpenCollectionReadOnly(old, &columns);
        EXPECT_EQ(columns, 19);
        EXPECT_TRUE(reader.IsReadOnly());
        ExpectOldRowsKept(reader, false);
    }
    EXPECT_EQ(readFile("old.pvdb"), before);

    const QString missing = path("missing.pvdb");
    // A missing file is an error here, whereas OpenCollectionDatabase creates it. The check below
    // makes sure that the attempt left no empty file behind.
    EXPECT_EQ(ErrorOf([&] { OpenCollectionReadOnly(missing); }),
              "Failed to open database \"" + missing.toStdString() + "\" : unable to open database file");
    EXPECT_FALSE(QFile::exists(missing));

    // A file with tables but no DataTable passes as a database and is refused at the first
    // statement that needs that table.
    SQLiteDatabase(path("empty.pvdb")).ExecSQL(QStringLiteral("CREATE TABLE other (x)"));
    EXPECT_EQ(ErrorOf([&] { OpenCollectionReadOnly(path("empty.pvdb")); }),
              "Could not prepare SQL statement.\r\nError [1]: SQL logic error.\r\n"
              "\"SELECT * FROM DataTable\": no such table: DataTable");
    // Without DataInfo the file simply has no password.
    SQLiteDatabase(path("empty.pvdb")).ExecSQL(CreateDataTableSQL());
    EXPECT_EQ(ErrorOf([&] { OpenCollectionReadOnly(path("empty.pvdb")); }), "");
}

TEST_F(CollectionFileTest, FileWithoutWritePermissionOpensForReading)
{
    const QString file = path("current.pvdb");
    {
        SQLiteDatabase db = OpenCollectionDatabase(file);
        db.ExecSQL(
            QStringLiteral("INSERT INTO DataTable (name, folder, parent, deleted) VALUES ('Kept', 1, 0, 0)"));
    }
    // Changed after the writing connection is closed, so the second opening meets a file it may
    // not write. The layout is current, so there is nothing to add and the row can be read.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    SQLiteDatabase base = OpenCollectionDatabase(file);
    SQLiteStatement rows = base.Prepare(SelectDataTableSQL());
    ASSERT_TRUE(rows.Step());
    EXPECT_EQ(rows.AsText(QStringLiteral("name")), "Kept");
}

TEST_F(CollectionFileTest, FileThatIsNoDatabaseIsReportedAtOpening)
{
    writeFile("bookmarks.pvdb", QByteArray("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n").repeated(40));
    const QString file = path("bookmarks.pvdb");
    // SQLite looks at the header on first access and not when a file is opened, so this message
    // shows that the opening function reads from the file before it returns.
    EXPECT_EQ(ErrorOf([&] { OpenCollectionDatabase(file); }),
              "Failed to open database \"" + file.toStdString() + "\" : file is not a database");
    EXPECT_EQ(readFile("bookmarks.pvdb"), QByteArray("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n").repeated(40));
}

TEST_F(CollectionFileTest, SiblingsComeInPositionOrderWithUnnumberedRowsFirst)
{
    SQLiteDatabase base = OpenCollectionDatabase(path("order.pvdb"));
    // (name, parent, position); -1 leaves position NULL.
    const struct
    {
        const char* name;
        int parent;
        int position;
    } rows[] = {{"a", 5, -1}, {"b", 5, 1}, {"c", 5, 0}, {"top", 0, -1}, {"d", 5, -1}, {"e", 5, 0}};
    const QString insert = InsertDataRowSQL({DataColumn::name, DataColumn::parent, DataColumn::position});
    for (const auto& row : rows) {
        // The statement is reused from row to row. Row d has no position and comes after c was
        // bound with 0, so a binding left over from before would place d behind c and break the
        // expected order.
        SQLiteCachedStatement q = base.Cached(insert);
        q->BindText(1, QString::fromLatin1(row.name)).BindInt64(2, row.parent);
        // A parameter that is not bound stays NULL, which is how an unnumbered row is made.
        if (row.position >= 0)
            q->BindInt64(3, row.position);
        q->Execute();
    }
    auto names = [](SQLiteStatement& q) {
        QStringList result;
        while (q.Step())
            result.append(q.AsText(QStringLiteral("name")));
        return result;
    };
    SQLiteStatement level = base.Prepare(SelectDataLevelSQL());
    level.BindInt64(1, 5);
    // NULL sorts before numbers in SQLite, so a and d lead, then c and e with 0, then b with 1.
    // Equal positions keep the order in which the rows were inserted.
    EXPECT_EQ(names(level), QStringList({"a", "d", "c", "e", "b"}));
    SQLiteStatement all = base.Prepare(SelectDataRowsInSiblingOrderSQL());
    // Rows are grouped by parent first, so top with parent 0 comes before the level of parent 5,
    // which keeps the order seen above.
    EXPECT_EQ(names(all), QStringList({"top", "a", "d", "c", "e", "b"}));
}

// Files of a few hundred bytes whose tables would make every read of them costly or read
// something else than a collection: refused by name, before anything is read or added.
TEST_F(CollectionFileTest, TablesThatAreNoCollectionsAreRefusedUntouched)
{
    // Makes name a generated column whose value is a blob of 20,000,000 bytes worked out at each
    // read. The file itself stays tiny, so its size gives no hint of the cost.
    const QString computedName =
        QString(CurrentDataTable).replace("[name] TEXT", "[name] TEXT AS (zeroblob(20000000))");
    const struct
    {
        const char* file;
        QString sql;
        const char* why; // empty: a layout the program reads
    } cases[] = {
        {"computed.pvdb", computedName, "the column \"name\" of DataTable is computed, not stored"},
        {"computedinfo.pvdb",
         CurrentDataTable + ";CREATE TABLE DataInfo ([id] INTEGER PRIMARY KEY,[name] TEXT,"
                            "[data] TEXT AS (zeroblob(20000000)) STORED)",
         "the column \"data\" of DataInfo is computed, not stored"},
        {"view.pvdb",
         "CREATE TABLE t (id INTEGER PRIMARY KEY, name, folder, link, parent);"
         "CREATE VIEW DataTable AS SELECT * FROM t",
         "DataTable is no table"},
        {"renamed.pvdb",
         "CREATE TABLE DataTable ([id] INTEGER PRIMARY KEY,[title] TEXT,[folder] INTEGER,[link] TEXT,"
         "[parent] INTEGER)",
         "DataTable has a column \"title\" where \"name\" belongs"},
        {"short.pvdb", "CREATE TABLE DataTable ([id] INTEGER PRIMARY KEY,[name] TEXT,[folder] INTEGER)",
         "DataTable has no column \"link\""},
        {"noinfodata.pvdb",
         CurrentDataTable + ";CREATE TABLE DataInfo ([id] INTEGER PRIMARY KEY,[name] TEXT)",
         "DataInfo has no column \"data\""},
        {"fivecolumns.pvdb",
         "CREATE TABLE DataTable ([id] INTEGER PRIMARY KEY,[name] TEXT,[folder] INTEGER,[link] TEXT,"
         "[parent] INTEGER)",
         ""},
        {"extra.pvdb", QString(CurrentDataTable).replace("[password] TEXT)", "[password] TEXT,[title] TEXT)"),
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = path(c.file);
        // The temporary connection closes at the end of this statement, so the bytes read next are
        // those of the finished file.
        SQLiteDatabase(file).ExecSQL(c.sql);
        const QByteArray before = readFile(c.file);
        // An empty reason gives an empty expected message, which matches what ErrorOf returns when
        // nothing is thrown.
        const std::string refused =
            *c.why ? "Failed to open database \"" + file.toStdString() + "\" : " + c.why : std::string();
        EXPECT_EQ(ErrorOf([&] { OpenCollectionReadOnly(file); }), refused);
        if (*c.why) {
            // The path that may write has to refuse with the same message as the read-only one,
            // and before it adds a column, which the byte comparison confirms.
            EXPECT_EQ(ErrorOf([&] { CheckCollectionFile(file); }), refused);
            EXPECT_EQ(readFile(c.file), before);
        } else {
            // The five-column file is widened to 25, and the one with an extra title already has
            // 26. Taking the larger of 25 and the actual count fits both, whether the names are
            // read before or after the widening.
            EXPECT_EQ(CheckCollectionFile(file), std::max(25, int(ColumnNames(file).size())));
        }
    }
}
