/*
 * Converts column values of a SQLite row into date-times, booleans and whole numbers, and
 * date-times back into column values. The overloads taking a column name look it up with
 * RequireColumn and pass the index on, so the rules for NULL and unexpected values are kept in the
 * index overloads. The boolean and whole-number readers branch on the storage class of the value
 * in the current row, because SQLite lets one column hold different classes.
 */
#include "store/FieldEncoding.h"

#include <QLocale>

#include <sqlite3.h>

#include <cmath>

qint64 DateTimeToField(DateTime value)
{
    return DateTimeToSeconds1970(value);
}

DateTime FieldToDateTime(qint64 seconds)
{
    return Seconds1970ToDateTime(seconds);
}

DateTime ReadDateTimeField(const SQLiteStatement& row, int column, DateTime def)
{
    if (row.IsNull(column))
        return def;
    return FieldToDateTime(row.AsInt64(column));
}

DateTime ReadDateTimeField(const SQLiteStatement& row, const QString& column, DateTime def)
{
    return ReadDateTimeField(row, row.RequireColumn(column), def);
}

bool TextToBoolean(const QString& text, bool def)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return def;
    bool isNumber = false;
    // The C locale keeps the dot as decimal point on every system, so "0.0" gives false and "-1"
    // true everywhere.
    const double number = QLocale::c().toDouble(trimmed, &isNumber);
    // Texts such as "nan" or "inf" may parse as numbers; they fail this test, match neither word
    // below and end as `def`.
    if (isNumber && std::isfinite(number))
        return number != 0.0;
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return def;
}

bool ReadBooleanField(const SQLiteStatement& row, int column, bool def)
{
    switch (row.ColumnType(column)) {
    case SQLITE_NULL:
        return def;
    case SQLITE_INTEGER:
        return row.AsInt64(column) != 0;
    case SQLITE_FLOAT:
        return row.AsDouble(column) != 0.0;
    default:
        return TextToBoolean(row.AsText(column), def);
    }
}

bool ReadBooleanField(const SQLiteStatement& row, const QString& column, bool def)
{
    return ReadBooleanField(row, row.RequireColumn(column), def);
}

// As SQL's "=" with an integer would match: integers, and reals without a fraction.
std::optional<qint64> ReadWholeNumber(const SQLiteStatement& row, int column)
{
    if (column < 0)
        return std::nullopt;
    switch (row.ColumnType(column)) {
    case SQLITE_INTEGER:
        return row.AsInt64(column);
    case SQLITE_FLOAT: {
        const double v = row.AsDouble(column);
        // The bound stays below 2^63 (about 9.22e18), so the cast cannot overflow: 3.0 gives 3,
        // while 3.5 and 1e19 give nothing.
        if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9.0e18)
            return qint64(v);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}
