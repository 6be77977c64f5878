/*
 * Builds the texts of open and statement failures; each factory formats its message and passes
 * SQLite's code on unchanged, extended bits included.
 */
#include "store/sqlite/SQLiteException.h"

#include <sqlite3.h>

SQLiteException::SQLiteException(const QString& message, int errorCode)
    : std::runtime_error(message.toStdString()), fMessage(message), fErrorCode(errorCode)
{
}

bool SQLiteException::IsReadOnlyMedium() const
{
    // Drops the extended part of the code: SQLITE_READONLY_ROLLBACK is 776, and 776 & 0xff gives
    // 8, SQLITE_READONLY.
    const int code = fErrorCode & 0xff;
    return code == SQLITE_READONLY || code == SQLITE_CANTOPEN;
}

SQLiteException SQLiteException::OpenFailed(const QString& fileName, const QString& sqliteMessage,
                                              int errorCode)
{
    // The two-argument arg() fills both places in one pass, so a %2 within the file name stays as
    // it is.
    return SQLiteException(
        QStringLiteral("Failed to open database \"%1\" : %2").arg(fileName, sqliteMessage), errorCode);
}

SQLiteException SQLiteException::StatementFailed(const QString& what, int errorCode, const QString& sql,
                                                   const QString& sqliteMessage)
{
    // Built by concatenation: arg() would expand '%' sequences inside the statement.
    const QString text = what + QStringLiteral(".\r\nError [") + QString::number(errorCode) +
                         QStringLiteral("]: ") + QString::fromUtf8(sqlite3_errstr(errorCode)) +
                         QStringLiteral(".\r\n\"") + sql + QStringLiteral("\": ") + sqliteMessage;
    return SQLiteException(text, errorCode);
}
