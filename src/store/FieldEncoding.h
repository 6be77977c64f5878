#pragma once

#include <optional>

#include "common/DateTime.h"
#include "store/sqlite/SQLiteStatement.h"

#include <QString>
#include <QtGlobal>

// How record values are kept in the columns of the collection file.

// Date-times (dateadded, datemodified, datecheck, lastvisit): whole seconds since
// 1970-01-01 00:00:00, both local (see DateTimeToSeconds1970).
qint64 DateTimeToField(DateTime value);
DateTime FieldToDateTime(qint64 seconds);
// Reads a date-time column; NULL (a row written before the column was filled) gives
// `def`, the record's default, rather than 1970-01-01.
DateTime ReadDateTimeField(const SQLiteStatement& row, int column, DateTime def);
DateTime ReadDateTimeField(const SQLiteStatement& row, const QString& column, DateTime def);

// Booleans (bold, favorite, portablebrowser, folderpass, deleted): written as -1 for
// true and 0 for false.
inline qint64 BooleanToField(bool value)
{
    return value ? -1 : 0;
}
// Reading takes the value's text: a number is false when 0 and true otherwise,
// "True" and "False" count in any letter case; an empty text or anything else gives
// `def`.
bool TextToBoolean(const QString& text, bool def);
// The same for a column of the current row; NULL gives `def`.
bool ReadBooleanField(const SQLiteStatement& row, int column, bool def);
bool ReadBooleanField(const SQLiteStatement& row, const QString& column, bool def);

// Colours: the 32-bit value as a signed integer (0xFF000008 is stored as -16777208).
inline qint64 ColorToField(quint32 color)
{
    return qint32(color);
}
// Keeps the low 32 bits of what is stored.
inline quint32 FieldToColor(qint64 stored)
{
    return quint32(stored);
}

// The value of an integer column as a whole number; a real that holds a whole number is
// taken too, anything else (text, NULL, fractions) gives nothing.
std::optional<qint64> ReadWholeNumber(const SQLiteStatement& row, int column);
