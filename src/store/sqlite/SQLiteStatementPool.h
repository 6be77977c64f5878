#pragma once

#include "store/sqlite/SQLiteStatement.h"

#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

// Idle prepared statements of one connection, kept by their SQL text for reuse. A
// statement is out of the pool while somebody runs it, so a recursive walk that runs
// the same query at every level gets one statement per level, each prepared once.
class SQLiteStatementPool
{
public:
    // An idle statement for `sql`, or null when none is left.
    std::unique_ptr<SQLiteStatement> Take(const QString& sql);
    // Takes back a rewound statement with its bindings cleared; beyond a few idle ones
    // per text the statement is simply finalized.
    void Give(std::unique_ptr<SQLiteStatement> statement);
    void Clear();

private:
    std::unordered_map<QString, std::vector<std::unique_ptr<SQLiteStatement>>> fIdle;
};
