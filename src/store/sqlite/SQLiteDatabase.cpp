#include "store/sqlite/SQLiteDatabase.h"

#include "store/sqlite/SQLiteStatementPool.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

#include <utility>

namespace {

constexpr int DefaultBusyTimeout = 2000;
// No value the program stores comes near this; a file whose columns compute larger ones
// (a few bytes can declare a column of hundreds of megabytes) fails on that row instead
// of making every read of it that large.
constexpr int MaxValueLength = 16 * 1024 * 1024;

// Why a hot journal that could not be rolled back keeps a file from being read, and what
// mends it.
constexpr const char* NeedsRecoveryMessage =
    "a program stopped while writing it and its journal must be rolled back; open it once with "
    "write access (for instance in Pinvault) to recover it";

QString LastMessage(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

int flagsOf(SQLiteDatabase::OpenMode mode)
{
    switch (mode) {
    case SQLiteDatabase::omReadWriteCreate:
        return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    case SQLiteDatabase::omReadWrite:
        return SQLITE_OPEN_READWRITE;
    case SQLiteDatabase::omReadOnly:
        return SQLITE_OPEN_READONLY;
    case SQLiteDatabase::omReadImmutable:
        return SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    }
    return 0;
}

// Opens and reads the header, so that a file that is no database fails here. On failure
// `db` may still hold a connection for its message; the caller closes it.
int openConnection(const QByteArray& name, int flags, sqlite3*& db)
{
    // A connection and its statements belong to one thread at a time (the program's
    // threads each open their own), so SQLite need not lock around every call.
    int rc = sqlite3_open_v2(name.constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, MaxValueLength);
        sqlite3_busy_timeout(db, DefaultBusyTimeout);
        // SQLite reads the file lazily; make it look at the header now.
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    return rc;
}

bool hotJournal(sqlite3* db)
{
    return db && sqlite3_extended_errcode(db) == SQLITE_READONLY_ROLLBACK;
}

// A writer that died mid-transaction leaves a hot journal, which only a connection that
// may write can roll back; until then every reader is refused. Rolling it back puts the
// file back as the writer's last commit left it, as the next opening for writing would.
bool rollBackHotJournal(const QByteArray& name)
{
    sqlite3* db = nullptr;
    const int rc = openConnection(name, SQLITE_OPEN_READWRITE, db);
    sqlite3_close_v2(db);
    return rc == SQLITE_OK;
}

} // namespace

SQLiteDatabase::SQLiteDatabase() = default;

SQLiteDatabase::SQLiteDatabase(const QString& fileName, OpenMode mode)
{
    Open(fileName, mode);
}

SQLiteDatabase::~SQLiteDatabase()
{
    Close();
}

SQLiteDatabase::SQLiteDatabase(SQLiteDatabase&& other) noexcept
    : fDb(std::exchange(other.fDb, nullptr)), fFileName(std::move(other.fFileName)),
      fPool(std::move(other.fPool))
{
}

SQLiteDatabase& SQLiteDatabase::operator=(SQLiteDatabase&& other) noexcept
{
    if (this != &other) {
        Close();
        fDb = std::exchange(other.fDb, nullptr);
        fFileName = std::move(other.fFileName);
        fPool = std::move(other.fPool);
    }
    return *this;
}

void SQLiteDatabase::Open(const QString& fileName, OpenMode mode)
{
    Close();
    const int flags = flagsOf(mode);
    sqlite3* db = nullptr;
    const QByteArray name =
        mode == omReadImmutable
            ? QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()).toEncoded() + "?immutable=1"
            : QFile::encodeName(fileName);
    int rc = openConnection(name, flags, db);
    if (hotJournal(db) && rollBackHotJournal(name)) {
        sqlite3_close_v2(db);
        db = nullptr;
        rc = openConnection(name, flags, db);
    }
    if (rc != SQLITE_OK) {
        const QString message = hotJournal(db) ? QString::fromLatin1(NeedsRecoveryMessage)
                                : db           ? LastMessage(db)
                                               : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw SQLiteException::OpenFailed(fileName, message, rc);
    }
    fDb = db;
    fFileName = fileName;
    fPool = std::make_shared<SQLiteStatementPool>();
}

void SQLiteDatabase::Close() noexcept
{
    // Idle pooled statements go first; borrowed and caller-owned ones keep the
    // connection alive as a zombie until they are finalized.
    fPool.reset();
    if (fDb)
        sqlite3_close_v2(fDb);
    fDb = nullptr;
    fFileName.clear();
}

bool SQLiteDatabase::IsReadOnly() const
{
    return fDb && sqlite3_db_readonly(fDb, "main") == 1;
}

void SQLiteDatabase::SetBusyTimeout(int milliseconds)
{
    CheckOpen(QString());
    sqlite3_busy_timeout(fDb, milliseconds);
}

void SQLiteDatabase::CheckOpen(const QString& sql) const
{
    if (!fDb)
        throw SQLiteException::StatementFailed(QString::fromLatin1(SQLiteExecFailed), SQLITE_MISUSE, sql,
                                                QStringLiteral("no database is open"));
}

void SQLiteDatabase::ExecSQL(const QString& sql)
{
    CheckOpen(sql);
    char* message = nullptr;
    const int rc = sqlite3_exec(fDb, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = message ? QString::fromUtf8(message) : LastMessage(fDb);
        sqlite3_free(message);
        throw SQLiteException::StatementFailed(QString::fromLatin1(SQLiteExecFailed), rc, sql, text);
    }
}

SQLiteStatement SQLiteDatabase::Prepare(const QString& sql)
{
    CheckOpen(sql);
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(fDb, utf8.constData(), int(utf8.size()) + 1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        throw SQLiteException::StatementFailed(QString::fromLatin1(SQLitePrepareFailed), rc, sql,
                                                LastMessage(fDb));
    }
    if (!statement) // only blanks or a comment: nothing to run
        throw SQLiteException::StatementFailed(QString::fromLatin1(SQLitePrepareFailed), SQLITE_MISUSE, sql,
                                                QStringLiteral("the text holds no statement"));
    return SQLiteStatement(fDb, statement, sql);
}

SQLiteCachedStatement SQLiteDatabase::Cached(const QString& sql)
{
    CheckOpen(sql);
    std::unique_ptr<SQLiteStatement> statement = fPool->Take(sql);
    if (!statement)
        statement = std::make_unique<SQLiteStatement>(Prepare(sql));
    return SQLiteCachedStatement(fPool, std::move(statement));
}

qint64 SQLiteDatabase::LastInsertRowID() const
{
    return fDb ? sqlite3_last_insert_rowid(fDb) : 0;
}

int SQLiteDatabase::Changes() const
{
    return fDb ? sqlite3_changes(fDb) : 0;
}

bool SQLiteDatabase::TableExists(const QString& tableName)
{
    SQLiteCachedStatement query = Cached(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"));
    query->BindText(1, tableName);
    return query->Step();
}

void SQLiteDatabase::BeginTransaction()
{
    ExecSQL(QStringLiteral("BEGIN"));
}

void SQLiteDatabase::Commit()
{
    ExecSQL(QStringLiteral("COMMIT"));
}

void SQLiteDatabase::Rollback()
{
    ExecSQL(QStringLiteral("ROLLBACK"));
}

bool SQLiteDatabase::InTransaction() const
{
    return fDb && sqlite3_get_autocommit(fDb) == 0;
}

int SQLiteDatabase::ErrorCode() const
{
    return fDb ? sqlite3_errcode(fDb) : SQLITE_OK;
}

QString SQLiteDatabase::ErrorMessage() const
{
    return fDb ? LastMessage(fDb) : QString();
}
