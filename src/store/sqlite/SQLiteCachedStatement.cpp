#include "store/sqlite/SQLiteCachedStatement.h"

#include "store/sqlite/SQLiteStatementPool.h"

#include <sqlite3.h>

TSQLiteCachedStatement::TSQLiteCachedStatement(const std::shared_ptr<TSQLiteStatementPool>& pool,
                                               std::unique_ptr<TSQLiteStatement> statement)
    : fPool(pool), fStatement(std::move(statement))
{
}

TSQLiteCachedStatement::~TSQLiteCachedStatement()
{
    GiveBack();
}

TSQLiteCachedStatement& TSQLiteCachedStatement::operator=(TSQLiteCachedStatement&& other) noexcept
{
    if (this != &other) {
        GiveBack();
        fPool = std::move(other.fPool);
        fStatement = std::move(other.fStatement);
    }
    return *this;
}

void TSQLiteCachedStatement::GiveBack() noexcept
{
    if (!fStatement)
        return;
    fStatement->Reset();
    if (fStatement->IsValid())
        sqlite3_clear_bindings(fStatement->Handle());
    if (const auto pool = fPool.lock())
        pool->Give(std::move(fStatement));
    fStatement.reset();
}
