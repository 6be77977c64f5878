#pragma once

#include <QString>

class SQLiteDatabase;

// A transaction bracket that is closed on every path. Commit() or Rollback() close it
// explicitly; a bracket left open when the object dies (an exception, an early return)
// is closed by its policy:
//   tpCommitOnFailure   - commit what was done (the program's bulk operations keep the
//                         statements executed before a failure);
//   tpRollbackOnFailure - roll everything back (all or nothing).
// Inside a transaction already open on the connection the bracket becomes a savepoint
// of it, with the same meaning; the outer transaction then decides what reaches the file.
class SQLiteTransaction
{
public:
    enum Policy
    {
        tpCommitOnFailure,
        tpRollbackOnFailure
    };

    SQLiteTransaction(SQLiteDatabase& db, Policy policy);
    ~SQLiteTransaction();

    SQLiteTransaction(const SQLiteTransaction&) = delete;
    SQLiteTransaction& operator=(const SQLiteTransaction&) = delete;

    // Each throws SQLiteException when SQLite refuses; the bracket counts as closed.
    void Commit();
    void Rollback();
    bool IsOpen() const { return fOpen; }
    // False when the bracket is a savepoint inside an outer transaction.
    bool IsOutermost() const { return fSavepoint.isEmpty(); }

private:
    // Takes back what the bracket wrote; throws when SQLite refuses.
    void Undo();
    void Abandon() noexcept;

    SQLiteDatabase& fDb;
    Policy fPolicy;
    QString fSavepoint;
    bool fOpen = false;
};
