#include "TempProgramDirectory.h"

#include "store/sqlite/SQLiteDatabase.h"
#include "store/sqlite/SQLiteTransaction.h"

#include <QFile>

#include <gmock/gmock.h>

#include <sqlite3.h>

#include <functional>
#include <limits>

class SQLiteDatabaseTest : public TempProgramDirectory
{
protected:
    void SetUp() override
    {
        TempProgramDirectory::SetUp();
        db.Open(path("test.db"));
        db.ExecSQL(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, txt TEXT, num INTEGER, "
                                  "real REAL, raw BLOB)"));
    }

    qint64 CountRows()
    {
        SQLiteStatement count = db.Prepare(QStringLiteral("SELECT count(*) AS n FROM t"));
        EXPECT_TRUE(count.Step());
        return count.AsInt64(QStringLiteral("n"));
    }

    void Insert(qint64 id)
    {
        SQLiteCachedStatement insert = db.Cached(QStringLiteral("INSERT INTO t (id) VALUES (?1)"));
        insert->BindInt64(1, id).Execute();
    }

    // The message of the SQLiteException `action` throws, or "" when it throws none.
    static std::string ErrorOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const SQLiteException& e) {
            return e.Message().toStdString();
        }
        return std::string();
    }

    SQLiteDatabase db;
};

TEST_F(SQLiteDatabaseTest, ValuesBoundByIndexAndByNameReadBackByName)
{
    const QString text = QStringLiteral("Gr\u00fc\u00dfe \U0001F600 'quoted' \"double\"");
    SQLiteStatement insert =
        db.Prepare(QStringLiteral("INSERT INTO t (txt, num, real, raw) VALUES (:txt, @num, $real, ?4)"));
    insert.BindText(QStringLiteral(":txt"), text)
        .BindInt64(QStringLiteral("num"), std::numeric_limits<qint64>::min())
        .BindDouble(QStringLiteral("real"), 2.5)
        .BindBlob(4, QByteArray("\0\1\2", 3))
        .Execute();
    const qint64 first = db.LastInsertRowID();
    EXPECT_EQ(db.Changes(), 1);

    // Empty text and an empty array stay values; BindNull gives NULL.
    insert.BindText(1, QString()).BindNull(2).BindInt64(3, -1).BindBlob(4, QByteArray()).Execute();
    EXPECT_EQ(db.LastInsertRowID(), first + 1);

    SQLiteStatement select = db.Prepare(QStringLiteral("SELECT * FROM t ORDER BY id"));
    ASSERT_EQ(select.ColumnNames(), QStringList({"id", "txt", "num", "real", "raw"}));
    ASSERT_TRUE(select.Step());
    EXPECT_EQ(select.AsInt64(QStringLiteral("id")), first);
    EXPECT_EQ(select.AsText(QStringLiteral("txt")), text);
    EXPECT_EQ(select.AsInt64(QStringLiteral("num")), std::numeric_limits<qint64>::min());
    EXPECT_EQ(select.AsDouble(QStringLiteral("REAL")), 2.5); // names match regardless of case
    EXPECT_EQ(select.AsBlob(QStringLiteral("raw")), QByteArray("\0\1\2", 3));
    ASSERT_TRUE(select.Step());
    EXPECT_EQ(select.ColumnType(QStringLiteral("txt")), SQLITE_TEXT);
    EXPECT_EQ(select.AsText(QStringLiteral("txt")), QString());
    EXPECT_TRUE(select.IsNull(QStringLiteral("num")));
    EXPECT_EQ(select.AsInt64(QStringLiteral("num"), 42), 42);
    EXPECT_EQ(select.AsInt64(QStringLiteral("num")), 0);
    EXPECT_EQ(select.AsDouble(QStringLiteral("real")), -1.0); // REAL affinity
    EXPECT_EQ(select.ColumnType(QStringLiteral("raw")), SQLITE_BLOB);
    EXPECT_FALSE(select.Step());
    // Finished statements rewind themselves and run again.
    EXPECT_TRUE(select.Step());
}

TEST_F(SQLiteDatabaseTest, UnknownColumnsAndParametersThrow)
{
    SQLiteStatement select = db.Prepare(QStringLiteral("SELECT id, txt AS caption FROM t WHERE id = :id"));
    EXPECT_EQ(select.ColumnIndex(QStringLiteral("caption")), 1);
    EXPECT_EQ(select.ColumnIndex(QStringLiteral("txt")), -1);
    EXPECT_EQ(select.ParameterIndex(QStringLiteral("id")), 1);
    EXPECT_EQ(select.ParameterIndex(QStringLiteral("other")), 0);
    EXPECT_EQ(ErrorOf([&] { select.AsText(QStringLiteral("txt")); }),
              "Error executing SQL statement.\r\nError [25]: column index out of range.\r\n"
              "\"SELECT id, txt AS caption FROM t WHERE id = :id\": no such column: txt");
    EXPECT_EQ(ErrorOf([&] { select.BindInt64(QStringLiteral(":other"), 1); }),
              "Error executing SQL statement.\r\nError [25]: column index out of range.\r\n"
              "\"SELECT id, txt AS caption FROM t WHERE id = :id\": no such parameter: :other");
    EXPECT_NE(ErrorOf([&] { select.BindInt64(2, 1); }), "");
}

TEST_F(SQLiteDatabaseTest, FailuresCarryTheProgramsMessageTexts)
{
    Insert(1);
    const QString insert = QStringLiteral("INSERT INTO t (id) VALUES (1)");
    struct Case
    {
        std::function<void()> action;
        std::string message;
    };
    const Case cases[] = {
        {[&] { db.Prepare(QStringLiteral("SELECT * FROM Missing")); },
         "Could not prepare SQL statement.\r\nError [1]: SQL logic error.\r\n"
         "\"SELECT * FROM Missing\": no such table: Missing"},
        {[&] { db.Prepare(insert).Execute(); },
         "Error executing SQL statement.\r\nError [19]: constraint failed.\r\n"
         "\"INSERT INTO t (id) VALUES (1)\": UNIQUE constraint failed: t.id"},
        {[&] { db.ExecSQL(insert); }, "Error executing SQL.\r\nError [19]: constraint failed.\r\n"
                                      "\"INSERT INTO t (id) VALUES (1)\": UNIQUE constraint failed: t.id"},
        {[&] { db.ExecSQL(QStringLiteral("CREATE TABLE 100% wrong")); },
         "Error executing SQL.\r\nError [1]: SQL logic error.\r\n"
         "\"CREATE TABLE 100% wrong\": near \"100\": syntax error"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.action), c.message);

    try {
        db.ExecSQL(insert);
        FAIL() << "no exception";
    } catch (const SQLiteException& e) {
        EXPECT_EQ(e.ErrorCode(), SQLITE_CONSTRAINT);
        EXPECT_EQ(QString::fromUtf8(e.what()), e.Message());
    }
    EXPECT_EQ(db.ErrorCode(), SQLITE_CONSTRAINT);
    EXPECT_EQ(db.ErrorMessage(), "UNIQUE constraint failed: t.id");
}

TEST_F(SQLiteDatabaseTest, OpeningFailuresNameTheFileAndCreateNothing)
{
    writeFile("notes.txt", QByteArray("These are plain notes and no database at all.\n").repeated(20));
    const QString notes = path("notes.txt");
    const QString missing = path("missing.pvdb");
    SQLiteDatabase other;
    EXPECT_EQ(ErrorOf([&] { other.Open(notes); }),
              "Failed to open database \"" + notes.toStdString() + "\" : file is not a database");
    EXPECT_FALSE(other.IsOpen());
    EXPECT_EQ(ErrorOf([&] { other.Open(missing, SQLiteDatabase::omReadOnly); }),
              "Failed to open database \"" + missing.toStdString() + "\" : unable to open database file");
    EXPECT_EQ(ErrorOf([&] { other.Open(missing, SQLiteDatabase::omReadWrite); }),
              "Failed to open database \"" + missing.toStdString() + "\" : unable to open database file");
    EXPECT_FALSE(QFile::exists(missing));

    other.Open(missing);
    EXPECT_TRUE(other.IsOpen());
    EXPECT_EQ(other.FileName(), missing);
    EXPECT_TRUE(QFile::exists(missing));
}

TEST_F(SQLiteDatabaseTest, ReadOnlyConnectionReadsAndRefusesWrites)
{
    Insert(7);
    QFile::setPermissions(path("test.db"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    SQLiteDatabase reader(path("test.db"), SQLiteDatabase::omReadOnly);
    EXPECT_TRUE(reader.IsReadOnly());
    EXPECT_FALSE(db.IsReadOnly());
    SQLiteStatement select = reader.Prepare(QStringLiteral("SELECT id FROM t"));
    ASSERT_TRUE(select.Step());
    EXPECT_EQ(select.AsInt64(0), 7);
    try {
        reader.ExecSQL(QStringLiteral("DELETE FROM t"));
        FAIL() << "no exception";
    } catch (const SQLiteException& e) {
        EXPECT_EQ(e.ErrorCode(), SQLITE_READONLY);
    }
}

TEST_F(SQLiteDatabaseTest, CachedStatementsArePreparedOnceAndNeverSharedWhileInUse)
{
    const QString sql = QStringLiteral("SELECT id FROM t WHERE id >= ?1 ORDER BY id");
    Insert(1);
    Insert(2);
    sqlite3_stmt* first = nullptr;
    sqlite3_stmt* second = nullptr;
    {
        SQLiteCachedStatement outer = db.Cached(sql);
        first = outer->Handle();
        outer->BindInt64(1, 1);
        ASSERT_TRUE(outer->Step());
        {
            // The same text while the first is still stepping: a second statement.
            SQLiteCachedStatement inner = db.Cached(sql);
            second = inner->Handle();
            EXPECT_NE(second, first);
            inner->BindInt64(1, 2);
            ASSERT_TRUE(inner->Step());
            EXPECT_EQ(inner->AsInt64(0), 2);
        }
        // The outer walk was not disturbed.
        EXPECT_EQ(outer->AsInt64(0), 1);
        ASSERT_TRUE(outer->Step());
        EXPECT_EQ(outer->AsInt64(0), 2);
    }
    SQLiteCachedStatement again = db.Cached(sql);
    EXPECT_TRUE(again->Handle() == first || again->Handle() == second); // nothing prepared anew
    // Handed out rewound and with its bindings cleared: NULL matches no row.
    EXPECT_FALSE(again->Step());

    for (int i = 0; i < 3; ++i) {
        SQLiteCachedStatement same = db.Cached(QStringLiteral("SELECT 1"));
        if (i == 0)
            first = same->Handle();
        EXPECT_EQ(same->Handle(), first);
    }
}

TEST_F(SQLiteDatabaseTest, TransactionBracketClosesByItsPolicy)
{
    auto failAfterInsert = [&](qint64 id, SQLiteTransaction::Policy policy) {
        try {
            SQLiteTransaction transaction(db, policy);
            Insert(id);
            Insert(id); // duplicate key
            transaction.Commit();
        } catch (const SQLiteException&) {
        }
    };
    failAfterInsert(1, SQLiteTransaction::tpCommitOnFailure);
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(CountRows(), 1);
    failAfterInsert(2, SQLiteTransaction::tpRollbackOnFailure);
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(CountRows(), 1);

    {
        SQLiteTransaction outer(db, SQLiteTransaction::tpRollbackOnFailure);
        EXPECT_TRUE(outer.IsOutermost());
        Insert(3);
        {
            SQLiteTransaction inner(db, SQLiteTransaction::tpRollbackOnFailure);
            EXPECT_FALSE(inner.IsOutermost());
            Insert(4);
            // left without Commit: only the inner work is undone
        }
        EXPECT_TRUE(db.InTransaction());
        outer.Commit();
    }
    EXPECT_EQ(CountRows(), 2);

    db.BeginTransaction();
    Insert(5);
    db.Rollback();
    db.BeginTransaction();
    Insert(6);
    db.Commit();
    EXPECT_EQ(CountRows(), 3);
}

TEST_F(SQLiteDatabaseTest, MovedConnectionsAndStatementsStayUsable)
{
    Insert(1);
    SQLiteStatement select = db.Prepare(QStringLiteral("SELECT id FROM t"));
    SQLiteCachedStatement lease = db.Cached(QStringLiteral("SELECT count(*) FROM t"));
    SQLiteDatabase moved(std::move(db));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_TRUE(moved.IsOpen());
    ASSERT_TRUE(lease->Step());
    EXPECT_EQ(lease->AsInt64(0), 1);

    // Statements may outlive the connection object; SQLite closes it after them.
    moved.Close();
    ASSERT_TRUE(select.Step());
    EXPECT_EQ(select.AsInt64(0), 1);
    EXPECT_NE(ErrorOf([&] { moved.ExecSQL(QStringLiteral("SELECT 1")); }), "");
}

TEST_F(SQLiteDatabaseTest, NoValueOfAnyConnectionGrowsBeyondSixteenMebibytes)
{
    db.ExecSQL(QStringLiteral("CREATE VIEW huge AS SELECT zeroblob(16777217) AS b"));
    for (const SQLiteDatabase::OpenMode mode :
         {SQLiteDatabase::omReadWriteCreate, SQLiteDatabase::omReadWrite, SQLiteDatabase::omReadOnly,
          SQLiteDatabase::omReadImmutable}) {
        SCOPED_TRACE(int(mode));
        SQLiteDatabase reader(path("test.db"), mode);
        SQLiteStatement fits = reader.Prepare(QStringLiteral("SELECT length(zeroblob(16777216))"));
        ASSERT_TRUE(fits.Step());
        EXPECT_EQ(fits.AsInt64(0), 16777216);
        SQLiteStatement huge = reader.Prepare(QStringLiteral("SELECT b FROM huge"));
        EXPECT_THAT(ErrorOf([&] { huge.Step(); }), testing::HasSubstr("string or blob too big"));
    }
}
