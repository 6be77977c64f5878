/*
 * Ends a lease on a pooled statement: the destructor and move assignment both go through GiveBack,
 * which rewinds the statement, drops its bound values and hands it to the pool if that still
 * exists.
 */
#include "store/sqlite/SQLiteCachedStatement.h"

#include "store/sqlite/SQLiteStatementPool.h"

#include <sqlite3.h>

SQLiteCachedStatement::SQLiteCachedStatement(const std::shared_ptr<SQLiteStatementPool>& pool,
                                               std::unique_ptr<SQLiteStatement> statement)
    : fPool(pool), fStatement(std::move(statement))
{
}

SQLiteCachedStatement::~SQLiteCachedStatement()
{
    GiveBack();
}

SQLiteCachedStatement& SQLiteCachedStatement::operator=(SQLiteCachedStatement&& other) noexcept
{
    if (this != &other) {
        GiveBack();
        fPool = std::move(other.fPool);
        fStatement = std::move(other.fStatement);
    }
    return *this;
}

void SQLiteCachedStatement::GiveBack() noexcept
{
    // Null after a move, so a moved-from lease gives nothing back.
    if (!fStatement)
        return;
    fStatement->Reset();
    if (fStatement->IsValid())
        sqlite3_clear_bindings(fStatement->Handle());
    if (const auto pool = fPool.lock())
        pool->Give(std::move(fStatement));
    fStatement.reset();
}
