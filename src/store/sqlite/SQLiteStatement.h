#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

struct sqlite3;
struct sqlite3_stmt;

// One prepared SQL statement of a SQLiteDatabase, also the cursor over its result
// rows. Parameters are bound by 1-based index or by name (":id", or "id" for ":id",
// "@id" or "$id"); result columns are read by 0-based index or by name, the name
// lookup being cached per prepared statement, so a loop may read by name on every row.
//
// A statement is prepared once and may be run many times: Reset() rewinds it (the
// bindings stay), ClearBindings() sets every parameter to NULL. Step() and Execute()
// rewind it by themselves once it has finished or failed, so the same object can be
// bound and run again at once.
//
// Every failure throws SQLiteException. Move-only. A statement may outlive its
// database object: the connection is closed when its last statement is finalized.
class SQLiteStatement
{
public:
    SQLiteStatement() = default;
    // Used by SQLiteDatabase::Prepare; takes ownership of `statement`.
    SQLiteStatement(sqlite3* db, sqlite3_stmt* statement, const QString& sql);
    ~SQLiteStatement();

    SQLiteStatement(SQLiteStatement&& other) noexcept;
    SQLiteStatement& operator=(SQLiteStatement&& other) noexcept;
    SQLiteStatement(const SQLiteStatement&) = delete;
    SQLiteStatement& operator=(const SQLiteStatement&) = delete;

    bool IsValid() const { return fStatement != nullptr; }
    const QString& SQL() const { return fSQL; }
    sqlite3_stmt* Handle() const { return fStatement; }

    // Binding. Each returns *this so that calls chain. A null or empty QString binds
    // the empty text, never NULL; use BindNull for NULL. There is deliberately no
    // Boolean overload: the file stores Booleans as -1/0 (see FieldEncoding.h).
    SQLiteStatement& BindText(int index, const QString& value);
    SQLiteStatement& BindInt64(int index, qint64 value);
    SQLiteStatement& BindDouble(int index, double value);
    SQLiteStatement& BindNull(int index);
    SQLiteStatement& BindBlob(int index, const QByteArray& value);
    SQLiteStatement& BindText(const QString& name, const QString& value);
    SQLiteStatement& BindInt64(const QString& name, qint64 value);
    SQLiteStatement& BindDouble(const QString& name, double value);
    SQLiteStatement& BindNull(const QString& name);
    SQLiteStatement& BindBlob(const QString& name, const QByteArray& value);
    int ParameterCount() const;
    // 1-based index of a named parameter; 0 when the statement has no such parameter.
    int ParameterIndex(const QString& name) const;
    void ClearBindings();

    // Advances to the next result row: true when one is there, false when the
    // statement has finished (it is then rewound).
    bool Step();
    // Runs the statement to its end, ignoring result rows, and rewinds it.
    void Execute();
    // Rewinds the statement; the bindings stay. Never throws.
    void Reset() noexcept;

    // Result columns; available right after preparing, before the first Step().
    int ColumnCount() const;
    QString ColumnName(int index) const;
    QStringList ColumnNames() const;
    // 0-based index of a result column (exact name first, then regardless of letter
    // case, as SQLite matches names); -1 when there is none.
    int ColumnIndex(const QString& name) const;
    // Like ColumnIndex, but a missing column throws.
    int RequireColumn(const QString& name) const;
    bool HasColumn(const QString& name) const { return ColumnIndex(name) >= 0; }

    // Values of the current row. NULL reads as empty text, 0, 0.0 or an empty array;
    // the two-argument forms give `def` for NULL instead. A column name that the result
    // does not have throws.
    int ColumnType(int index) const; // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL
    bool IsNull(int index) const;
    QString AsText(int index) const;
    qint64 AsInt64(int index) const;
    qint64 AsInt64(int index, qint64 def) const;
    double AsDouble(int index) const;
    QByteArray AsBlob(int index) const;

    int ColumnType(const QString& name) const { return ColumnType(RequireColumn(name)); }
    bool IsNull(const QString& name) const { return IsNull(RequireColumn(name)); }
    QString AsText(const QString& name) const { return AsText(RequireColumn(name)); }
    qint64 AsInt64(const QString& name) const { return AsInt64(RequireColumn(name)); }
    qint64 AsInt64(const QString& name, qint64 def) const { return AsInt64(RequireColumn(name), def); }
    double AsDouble(const QString& name) const { return AsDouble(RequireColumn(name)); }
    QByteArray AsBlob(const QString& name) const { return AsBlob(RequireColumn(name)); }

private:
    void Finalize() noexcept;
    void CheckValid() const;
    void CheckBind(int rc, int index);
    int BindIndex(const QString& name) const;
    [[noreturn]] void ThrowRange(const QString& message) const;
    void BuildColumnIndex() const;

    sqlite3* fDb = nullptr;
    sqlite3_stmt* fStatement = nullptr;
    QString fSQL;
    bool fRunning = false;
    // Column names to indexes, built at the first lookup of each run: a statement over
    // "SELECT *" may be prepared again by SQLite after a schema change.
    mutable QHash<QString, int> fColumnIndex;
    mutable bool fColumnIndexValid = false;
    mutable QHash<QString, int> fParameterIndex;
};

// The product documentation calls the result object of a query a table.
using SQLiteTable = SQLiteStatement;
