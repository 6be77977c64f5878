/*
 * Lends prepared statements out by SQL text: Take moves one out of the map and Give moves it back,
 * so each has one owner at a time.
 */
#include "store/sqlite/SQLiteStatementPool.h"

namespace {
// Deep enough for the folder nesting of any real collection.
constexpr std::size_t MaxIdlePerText = 64;
} // namespace

std::unique_ptr<SQLiteStatement> SQLiteStatementPool::Take(const QString& sql)
{
    const auto found = fIdle.find(sql);
    if (found == fIdle.end() || found->second.empty())
        return nullptr;
    std::unique_ptr<SQLiteStatement> statement = std::move(found->second.back());
    found->second.pop_back();
    return statement;
}

void SQLiteStatementPool::Give(std::unique_ptr<SQLiteStatement> statement)
{
    if (!statement || !statement->IsValid())
        return;
    auto& idle = fIdle[statement->SQL()];
    // At the limit nothing is moved from the argument, which then destroys the statement on
    // return.
    if (idle.size() < MaxIdlePerText)
        idle.push_back(std::move(statement));
}

void SQLiteStatementPool::Clear()
{
    fIdle.clear();
}
