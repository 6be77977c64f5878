#include "store/sqlite/SQLiteTransaction.h"

#include "store/sqlite/SQLiteDatabase.h"

#include <atomic>

namespace {
// Distinct savepoint names, so that nested brackets never release each other.
std::atomic<int> SavepointCounter = 0;
} // namespace

SQLiteTransaction::SQLiteTransaction(SQLiteDatabase& db, Policy policy) : fDb(db), fPolicy(policy)
{
    if (fDb.InTransaction()) {
        fSavepoint = QStringLiteral("bracket%1").arg(++SavepointCounter);
        fDb.ExecSQL(QStringLiteral("SAVEPOINT ") + fSavepoint);
    } else {
        fDb.BeginTransaction();
    }
    fOpen = true;
}

SQLiteTransaction::~SQLiteTransaction()
{
    if (!fOpen)
        return;
    try {
        if (fPolicy == tpCommitOnFailure)
            Commit();
        else
            Rollback();
    } catch (...) {
        // A destructor must not throw; Commit and Rollback have already cleaned up.
    }
}

void SQLiteTransaction::Commit()
{
    if (!fOpen)
        return;
    fOpen = false;
    try {
        if (fSavepoint.isEmpty()) {
            // SQLite may have rolled back by itself after a failed statement.
            if (fDb.InTransaction())
                fDb.Commit();
        } else {
            fDb.ExecSQL(QStringLiteral("RELEASE ") + fSavepoint);
        }
    } catch (...) {
        // A refused commit (a busy or full file) would otherwise leave the connection
        // inside the transaction for every later statement.
        Abandon();
        throw;
    }
}

void SQLiteTransaction::Rollback()
{
    if (!fOpen)
        return;
    fOpen = false;
    Undo();
}

void SQLiteTransaction::Undo()
{
    if (fSavepoint.isEmpty()) {
        if (fDb.InTransaction())
            fDb.Rollback();
    } else {
        // ROLLBACK TO keeps the savepoint open; RELEASE then removes it.
        fDb.ExecSQL(QStringLiteral("ROLLBACK TO ") + fSavepoint);
        fDb.ExecSQL(QStringLiteral("RELEASE ") + fSavepoint);
    }
}

void SQLiteTransaction::Abandon() noexcept
{
    try {
        Undo();
    } catch (...) {
    }
}
