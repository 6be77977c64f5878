/*
 * Runs one prepared SQLite statement from binding through stepping to reading columns, and turns
 * failed binds and steps into SQLiteException. Values are bound first, Step then moves to each
 * row, and the column readers take from the current row. At the end or on an error Step rewinds
 * the statement, so that it can be bound and run again. Lookups by name use two caches: parameter
 * names last as long as the statement, column names only for one run. Const methods fill them, so
 * even those are not for concurrent use.
 */
#include "store/sqlite/SQLiteStatement.h"

#include "store/sqlite/SQLiteException.h"

#include <sqlite3.h>

#include <utility>

SQLiteStatement::SQLiteStatement(sqlite3* db, sqlite3_stmt* statement, const QString& sql)
    : fDb(db), fStatement(statement), fSQL(sql)
{
}

SQLiteStatement::~SQLiteStatement()
{
    Finalize();
}

// The prepared statement itself stays where it is, so a move in the middle of a result keeps the
// current row and the bound values; `other` is left without a statement and its checked calls
// throw.
SQLiteStatement::SQLiteStatement(SQLiteStatement&& other) noexcept
    : fDb(std::exchange(other.fDb, nullptr)), fStatement(std::exchange(other.fStatement, nullptr)),
      fSQL(std::move(other.fSQL)), fRunning(std::exchange(other.fRunning, false)),
      fColumnIndex(std::move(other.fColumnIndex)),
      fColumnIndexValid(std::exchange(other.fColumnIndexValid, false)),
      fParameterIndex(std::move(other.fParameterIndex))
{
}

SQLiteStatement& SQLiteStatement::operator=(SQLiteStatement&& other) noexcept
{
    if (this != &other) {
        // Free the present statement first, since the next lines overwrite the pointer to it.
        Finalize();
        fDb = std::exchange(other.fDb, nullptr);
        fStatement = std::exchange(other.fStatement, nullptr);
        fSQL = std::move(other.fSQL);
        fRunning = std::exchange(other.fRunning, false);
        fColumnIndex = std::move(other.fColumnIndex);
        fColumnIndexValid = std::exchange(other.fColumnIndexValid, false);
        fParameterIndex = std::move(other.fParameterIndex);
    }
    return *this;
}

void SQLiteStatement::Finalize() noexcept
{
    if (fStatement)
        sqlite3_finalize(fStatement);
    fStatement = nullptr;
    fDb = nullptr;
    fRunning = false;
    fColumnIndex.clear();
    fColumnIndexValid = false;
    fParameterIndex.clear();
}

void SQLiteStatement::CheckValid() const
{
    if (!fStatement)
        throw SQLiteException::StatementFailed(QString::fromLatin1(SQLiteStatementFailed), SQLITE_MISUSE,
                                                fSQL, QStringLiteral("the statement is not prepared"));
}

void SQLiteStatement::ThrowRange(const QString& message) const
{
    throw SQLiteException::StatementFailed(QString::fromLatin1(SQLiteStatementFailed), SQLITE_RANGE, fSQL,
                                            message);
}

// Parameters count from 1, so index 0 gives SQLITE_RANGE and a message naming the index. Binding
// in the middle of a run fails too, with SQLITE_MISUSE: Reset the statement or step it to its end
// first.
void SQLiteStatement::CheckBind(int rc, int index)
{
    if (rc == SQLITE_OK)
        return;
    if (rc == SQLITE_RANGE)
        ThrowRange(QStringLiteral("no parameter %1").arg(index));
    throw SQLiteException::StatementFailed(QString::fromLatin1(SQLiteStatementFailed), rc, fSQL,
                                            QString::fromUtf8(sqlite3_errmsg(fDb)));
}

// ---- binding ----

SQLiteStatement& SQLiteStatement::BindText(int index, const QString& value)
{
    CheckValid();
    // This array dies when the method returns, hence SQLITE_TRANSIENT, which makes SQLite take its
    // own copy.
    const QByteArray utf8 = value.toUtf8();
    // constData() of an empty array is "", so empty text never turns into NULL.
    CheckBind(sqlite3_bind_text64(fStatement, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                                  SQLITE_TRANSIENT, SQLITE_UTF8),
              index);
    return *this;
}

SQLiteStatement& SQLiteStatement::BindInt64(int index, qint64 value)
{
    CheckValid();
    CheckBind(sqlite3_bind_int64(fStatement, index, value), index);
    return *this;
}

SQLiteStatement& SQLiteStatement::BindDouble(int index, double value)
{
    CheckValid();
    CheckBind(sqlite3_bind_double(fStatement, index, value), index);
    return *this;
}

SQLiteStatement& SQLiteStatement::BindNull(int index)
{
    CheckValid();
    CheckBind(sqlite3_bind_null(fStatement, index), index);
    return *this;
}

SQLiteStatement& SQLiteStatement::BindBlob(int index, const QByteArray& value)
{
    CheckValid();
    // A zero-length blob must not become NULL either.
    CheckBind(value.isEmpty() ? sqlite3_bind_zeroblob(fStatement, index, 0)
                              : sqlite3_bind_blob64(fStatement, index, value.constData(),
                                                    sqlite3_uint64(value.size()), SQLITE_TRANSIENT),
              index);
    return *this;
}

SQLiteStatement& SQLiteStatement::BindText(const QString& name, const QString& value)
{
    return BindText(BindIndex(name), value);
}

SQLiteStatement& SQLiteStatement::BindInt64(const QString& name, qint64 value)
{
    return BindInt64(BindIndex(name), value);
}

SQLiteStatement& SQLiteStatement::BindDouble(const QString& name, double value)
{
    return BindDouble(BindIndex(name), value);
}

SQLiteStatement& SQLiteStatement::BindNull(const QString& name)
{
    return BindNull(BindIndex(name));
}

SQLiteStatement& SQLiteStatement::BindBlob(const QString& name, const QByteArray& value)
{
    return BindBlob(BindIndex(name), value);
}

int SQLiteStatement::ParameterCount() const
{
    CheckValid();
    return sqlite3_bind_parameter_count(fStatement);
}

// Gives 0 for an unknown name, where BindIndex throws. SQLite knows a named parameter with its
// prefix, so a bare name is tried as it stands and then with each prefix: for "id" in "WHERE a =
// @id" the tries are id, :id and @id, which matches. If both :id and @id occur, :id wins.
int SQLiteStatement::ParameterIndex(const QString& name) const
{
    CheckValid();
    const auto cached = fParameterIndex.constFind(name);
    if (cached != fParameterIndex.constEnd())
        return *cached;
    int index = sqlite3_bind_parameter_index(fStatement, name.toUtf8().constData());
    if (index == 0 && !name.isEmpty() && !QStringLiteral(":@$?").contains(name.front())) {
        for (const QChar prefix : {QLatin1Char(':'), QLatin1Char('@'), QLatin1Char('$')}) {
            index = sqlite3_bind_parameter_index(fStatement, (prefix + name).toUtf8().constData());
            if (index != 0)
                break;
        }
    }
    // Misses are kept too, as 0; no entry goes stale, because the statement's text fixes its
    // parameters.
    fParameterIndex.insert(name, index);
    return index;
}

int SQLiteStatement::BindIndex(const QString& name) const
{
    const int index = ParameterIndex(name);
    if (index == 0)
        ThrowRange(QStringLiteral("no such parameter: %1").arg(name));
    return index;
}

void SQLiteStatement::ClearBindings()
{
    CheckValid();
    sqlite3_clear_bindings(fStatement);
}

// ---- running ----

bool SQLiteStatement::Step()
{
    CheckValid();
    if (!fRunning) {
        fRunning = true;
        // SQLite may prepare the statement anew at the first step after a schema change, and a
        // "SELECT *" can then have other columns, so indexes found before this run are dropped.
        fColumnIndexValid = false;
    }
    const int rc = sqlite3_step(fStatement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        // Rewinding at once lets new values be bound; the old ones stay, and a further Step would
        // start the query over from its first row.
        Reset();
        return false;
    }
    // Take the message before the reset, which would release what it refers to.
    const SQLiteException error = SQLiteException::StatementFailed(
        QString::fromLatin1(SQLiteStatementFailed), rc, fSQL, QString::fromUtf8(sqlite3_errmsg(fDb)));
    Reset();
    throw error;
}

void SQLiteStatement::Execute()
{
    while (Step()) {
    }
}

void SQLiteStatement::Reset() noexcept
{
    // The returned code is ignored: it only repeats a failure of the last step, which Step reports
    // itself.
    if (fStatement)
        sqlite3_reset(fStatement);
    fRunning = false;
}

// ---- result columns ----

int SQLiteStatement::ColumnCount() const
{
    CheckValid();
    return sqlite3_column_count(fStatement);
}

QString SQLiteStatement::ColumnName(int index) const
{
    CheckValid();
    const char* name = sqlite3_column_name(fStatement, index);
    if (!name)
        ThrowRange(QStringLiteral("no column %1").arg(index));
    return QString::fromUtf8(name);
}

QStringList SQLiteStatement::ColumnNames() const
{
    QStringList names;
    const int count = ColumnCount();
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names.append(ColumnName(i));
    return names;
}

void SQLiteStatement::BuildColumnIndex() const
{
    fColumnIndex.clear();
    const int count = ColumnCount();
    fColumnIndex.reserve(count);
    // Backwards, so that of two equal names the first one wins.
    for (int i = count - 1; i >= 0; --i)
        fColumnIndex.insert(ColumnName(i), i);
    fColumnIndexValid = true;
}

// Tries the exact name first, then ignores case: with columns ID and id, "id" gives 1, while "Id"
// equals neither and gives 0, the first match of the scan. No match gives -1, which is remembered
// as well.
int SQLiteStatement::ColumnIndex(const QString& name) const
{
    CheckValid();
    if (!fColumnIndexValid)
        BuildColumnIndex();
    const auto found = fColumnIndex.constFind(name);
    if (found != fColumnIndex.constEnd())
        return *found;
    const int count = sqlite3_column_count(fStatement);
    for (int i = 0; i < count; ++i) {
        if (QString::fromUtf8(sqlite3_column_name(fStatement, i)).compare(name, Qt::CaseInsensitive) == 0) {
            fColumnIndex.insert(name, i); // remember the spelling asked for
            return i;
        }
    }
    fColumnIndex.insert(name, -1);
    return -1;
}

int SQLiteStatement::RequireColumn(const QString& name) const
{
    const int index = ColumnIndex(name);
    if (index < 0)
        ThrowRange(QStringLiteral("no such column: %1").arg(name));
    return index;
}

// Needs a current row, that is, a Step that returned true. Ask before reading the value: once
// AsText, say, has converted a number, SQLite no longer defines the type.
int SQLiteStatement::ColumnType(int index) const
{
    CheckValid();
    return sqlite3_column_type(fStatement, index);
}

bool SQLiteStatement::IsNull(int index) const
{
    return ColumnType(index) == SQLITE_NULL;
}

QString SQLiteStatement::AsText(int index) const
{
    CheckValid();
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(fStatement, index));
    // The size is asked for after the text: sqlite3_column_text may convert the value to UTF-8,
    // and only then does the byte count fit it.
    const int size = sqlite3_column_bytes(fStatement, index);
    return text ? QString::fromUtf8(text, size) : QString();
}

qint64 SQLiteStatement::AsInt64(int index) const
{
    CheckValid();
    return sqlite3_column_int64(fStatement, index);
}

// `def` stands in for NULL only, which the plain AsInt64 reads as 0. IsNull has already checked
// the statement.
qint64 SQLiteStatement::AsInt64(int index, qint64 def) const
{
    return IsNull(index) ? def : sqlite3_column_int64(fStatement, index);
}

double SQLiteStatement::AsDouble(int index) const
{
    CheckValid();
    return sqlite3_column_double(fStatement, index);
}

QByteArray SQLiteStatement::AsBlob(int index) const
{
    CheckValid();
    const void* data = sqlite3_column_blob(fStatement, index);
    const int size = sqlite3_column_bytes(fStatement, index);
    // SQLite gives a null pointer for a zero-length blob as well as for NULL, so both come back
    // empty; IsNull tells them apart.
    return data ? QByteArray(static_cast<const char*>(data), size) : QByteArray();
}
