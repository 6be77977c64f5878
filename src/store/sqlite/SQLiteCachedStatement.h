#pragma once

#include "store/sqlite/SQLiteStatement.h"

#include <memory>

class TSQLiteStatementPool;

// A statement borrowed from its connection's pool (TSQLiteDatabase::Cached) for as
// long as this object lives: use it like a TSQLiteStatement through -> and *. On
// destruction it is rewound, its bindings cleared and it goes back to the pool, so a
// hot loop or a recursive walk prepares each text once. Do not keep a reference to the
// statement beyond the lifetime of this object. Move-only.
class TSQLiteCachedStatement
{
public:
    TSQLiteCachedStatement(const std::shared_ptr<TSQLiteStatementPool>& pool,
                           std::unique_ptr<TSQLiteStatement> statement);
    ~TSQLiteCachedStatement();

    TSQLiteCachedStatement(TSQLiteCachedStatement&&) noexcept = default;
    TSQLiteCachedStatement& operator=(TSQLiteCachedStatement&& other) noexcept;
    TSQLiteCachedStatement(const TSQLiteCachedStatement&) = delete;
    TSQLiteCachedStatement& operator=(const TSQLiteCachedStatement&) = delete;

    TSQLiteStatement& operator*() const { return *fStatement; }
    TSQLiteStatement* operator->() const { return fStatement.get(); }
    TSQLiteStatement& Statement() const { return *fStatement; }

private:
    void GiveBack() noexcept;

    // Weak: a lease that outlives its database just finalizes its statement.
    std::weak_ptr<TSQLiteStatementPool> fPool;
    std::unique_ptr<TSQLiteStatement> fStatement;
};
