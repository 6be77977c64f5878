#pragma once

#include <QString>

#include <stdexcept>

// A failure reported by SQLite, with the text the program shows for it. The text has
// one of two forms:
//   Failed to open database "<file>" : <SQLite's message>
//   <what failed>.\r\nError [<code>]: <code name>.\r\n"<statement>": <SQLite's message>
// where <what failed> is "Error executing SQL" (plain SQL run at once), "Could not
// prepare SQL statement" or "Error executing SQL statement" (binding, stepping).
class SQLiteException : public std::runtime_error
{
public:
    SQLiteException(const QString& message, int errorCode);

    // Builds the "Failed to open database" text.
    static SQLiteException OpenFailed(const QString& fileName, const QString& sqliteMessage, int errorCode);
    // Builds the statement text; `errorCode`'s name comes from sqlite3_errstr.
    static SQLiteException StatementFailed(const QString& what, int errorCode, const QString& sql,
                                            const QString& sqliteMessage);

    const QString& Message() const { return fMessage; }
    // The SQLite result code (SQLITE_ERROR, SQLITE_READONLY, ...).
    int ErrorCode() const { return fErrorCode; }
    // SQLite could not write the file itself, or could not make its journal beside it:
    // the file or its folder may only be read.
    bool IsReadOnlyMedium() const;

private:
    QString fMessage;
    int fErrorCode;
};

// The three beginnings of a statement failure.
inline constexpr const char* SQLiteExecFailed = "Error executing SQL";
inline constexpr const char* SQLitePrepareFailed = "Could not prepare SQL statement";
inline constexpr const char* SQLiteStatementFailed = "Error executing SQL statement";
