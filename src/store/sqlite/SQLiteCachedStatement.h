#pragma once

#include "store/sqlite/SQLiteStatement.h"

#include <memory>

class SQLiteStatementPool;

// A statement borrowed from its connection's pool (SQLiteDatabase::Cached) for as
// long as this object lives: use it like a SQLiteStatement through -> and *. On
// destruction it is rewound, its bindings cleared and it goes back to the pool, so a
// hot loop or a recursive walk prepares each text once. Do not keep a reference to the
// statement beyond the lifetime of this object. Move-only.
class SQLiteCachedStatement
{
public:
    SQLiteCachedStatement(const std::shared_ptr<SQLiteStatementPool>& pool,
                           std::unique_ptr<SQLiteStatement> statement);
    ~SQLiteCachedStatement();

    SQLiteCachedStatement(SQLiteCachedStatement&&) noexcept = default;
    SQLiteCachedStatement& operator=(SQLiteCachedStatement&& other) noexcept;
    SQLiteCachedStatement(const SQLiteCachedStatement&) = delete;
    SQLiteCachedStatement& operator=(const SQLiteCachedStatement&) = delete;

    SQLiteStatement& operator*() const { return *fStatement; }
    SQLiteStatement* operator->() const { return fStatement.get(); }
    SQLiteStatement& Statement() const { return *fStatement; }

private:
    void GiveBack() noexcept;

    // Weak: a lease that outlives its database just finalizes its statement.
    std::weak_ptr<SQLiteStatementPool> fPool;
    std::unique_ptr<SQLiteStatement> fStatement;
};
