#pragma once

#include "store/sqlite/SQLiteCachedStatement.h"
#include "store/sqlite/SQLiteException.h"
#include "store/sqlite/SQLiteStatement.h"

#include <QString>

#include <memory>

struct sqlite3;
class SQLiteStatementPool;

// One connection to an SQLite 3 database file. Closed when destroyed; move-only.
// Every failure throws SQLiteException with the program's message texts. A connection
// is used by one thread at a time: a thread that needs the file opens its own.
class SQLiteDatabase
{
public:
    enum OpenMode
    {
        omReadWriteCreate, // read and write, creating a missing file
        omReadWrite,       // read and write an existing file
        // Read an existing file; nothing is created or written, except that a hot journal a
        // writer left when it died is rolled back first (when the file may be written), as
        // any reader must before it can read.
        omReadOnly,
        // Read a file another program may be writing, as it is on disk: no lock is taken,
        // no journal or WAL file is read, made or checkpointed.
        omReadImmutable,
    };

    SQLiteDatabase();
    // Opens at once (see Open).
    explicit SQLiteDatabase(const QString& fileName, OpenMode mode = omReadWriteCreate);
    ~SQLiteDatabase();

    SQLiteDatabase(SQLiteDatabase&& other) noexcept;
    SQLiteDatabase& operator=(SQLiteDatabase&& other) noexcept;
    SQLiteDatabase(const SQLiteDatabase&) = delete;
    SQLiteDatabase& operator=(const SQLiteDatabase&) = delete;

    // Opens `fileName` (closing any open file first). The file's header is read at
    // once, so that a file that is no database fails here, with
    // "Failed to open database "<file>" : file is not a database". No value read or made
    // on the connection may be longer than 16 MiB: a longer one fails its statement.
    void Open(const QString& fileName, OpenMode mode = omReadWriteCreate);
    // Statements still alive keep the connection until they are destroyed.
    void Close() noexcept;
    bool IsOpen() const { return fDb != nullptr; }
    const QString& FileName() const { return fFileName; }
    // True for omReadOnly and for a file SQLite could only open for reading.
    bool IsReadOnly() const;
    sqlite3* Handle() const { return fDb; }
    // How long a statement waits for another connection's lock (2000 ms after Open).
    void SetBusyTimeout(int milliseconds);

    // Runs plain SQL, possibly several statements separated by ";", without parameters.
    // Never put a value into the text: use a prepared statement for values.
    void ExecSQL(const QString& sql);
    // A new prepared statement, owned by the caller.
    SQLiteStatement Prepare(const QString& sql);
    // A statement borrowed from this connection's pool, prepared only the first time the
    // text is asked for (and again only while every earlier one is still borrowed).
    SQLiteCachedStatement Cached(const QString& sql);

    // Row id of the last successful INSERT on this connection.
    qint64 LastInsertRowID() const;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int Changes() const;
    bool TableExists(const QString& tableName);

    // "BEGIN", "COMMIT", "ROLLBACK". See SQLiteTransaction for a bracket that is closed
    // on every path.
    void BeginTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const;

    // SQLite's code and message of the last call on this connection.
    int ErrorCode() const;
    QString ErrorMessage() const;

private:
    void CheckOpen(const QString& sql) const;

    sqlite3* fDb = nullptr;
    QString fFileName;
    std::shared_ptr<SQLiteStatementPool> fPool;
};
