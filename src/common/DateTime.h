#pragma once

#include <QDateTime>
#include <QtGlobal>

#include <array>
#include <functional>

// The program's date-time: days since 1899-12-30 00:00 local time, the time of day as
// the fraction. For days before that origin the whole part counts back and the
// fraction still runs forward (-1.25 is 1899-12-29 06:00), which is how every stored
// value has always been interpreted. 0.0 or less means "not set".
using DateTime = double;

// 1970-01-01 00:00 as a DateTime.
inline constexpr DateTime UnixDateDelta = 25569.0;

// The current local time, from the system clock unless tests have set another source.
DateTime Now();
// Replaces the clock behind Now(); an empty function restores the system clock. Tests use
// it so that the dates a command writes can be compared exactly.
void SetNowSource(std::function<DateTime()> source);

DateTime EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                         int msec = 0);

// Calendar fields are carried over unchanged; a QDateTime in UTC or another zone is first
// taken to local time. An invalid QDateTime gives 0.0 and 0.0 gives 1899-12-30 00:00.
// The QDateTime made from a value carries the local offset of that moment explicitly
// (LocalZone), so date() and time() are the value's fields, even for a reading that
// daylight saving skips, and nothing asks the system for the zone again.
DateTime QDateTimeToDateTime(const QDateTime& value);
QDateTime DateTimeToQDateTime(DateTime value);

// The clock reading of a value as "yyyy-MM-ddTHH:mm:ss" (ISO 8601 without a zone): the
// stored fields themselves, with no time zone consulted and nothing allocated, so it is
// cheap enough for every date of a large collection.
std::array<char, 19> DateTimeToISOText(DateTime value);

// Milliseconds since 1899-12-30 00:00 on the local calendar (no daylight saving: every
// day has 86,400 seconds) and back. Values outside the years 1 to 9999 are clamped,
// NaN counts as 0.0.
qint64 DateTimeToMSecs(DateTime value);
DateTime MSecsToDateTime(qint64 msecs);

// The file encoding of a date-time: whole seconds between 1970-01-01 00:00:00 and the
// value, both local, truncated toward zero and negative before 1970. 0.0 becomes
// -2209161600 and -1.0 becomes -2209248000; both come back exactly.
qint64 DateTimeToSeconds1970(DateTime value);
DateTime Seconds1970ToDateTime(qint64 seconds);
