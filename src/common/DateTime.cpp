/*
 * Converts the program's day-count dates to and from Qt dates, millisecond counts, Unix seconds
 * and ISO text. The conversions meet in whole milliseconds since the origin: DateTimeToMSecs and
 * MSecsToDateTime alone deal with the reversed fraction of negative values, and the others split
 * or shift the integer count. Now() asks the replaceable source first, which is shared state
 * without a lock.
 */
#include "common/DateTime.h"

#include "common/LocalZone.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 MSecsPerDay = 86400000;
// 0001-01-01 and 9999-12-31 23:59:59.999 as day counts; beyond them QDate and the
// 64-bit millisecond count part ways with the calendar anyway.
constexpr double MinDateTime = -693593.0;
constexpr double MaxDateTime = 2958466.0 - 1.0 / MSecsPerDay;

QDate Origin()
{
    return QDate(1899, 12, 30);
}

// C++ division truncates toward zero, which would put -1 ms on day 0. Rounding down gives day -1,
// and the remainder left for the time of day is then never negative.
qint64 FloorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::function<DateTime()>& NowSource()
{
    static std::function<DateTime()> source;
    return source;
}

// A UTC instant (milliseconds since 1970) as a local value.
DateTime UtcMSecsToDateTime(qint64 utcMSecs)
{
    const qint64 local = utcMSecs + qint64(LocalZone::OffsetAtUtc(FloorDiv(utcMSecs, 1000))) * 1000;
    return MSecsToDateTime(local + qint64(UnixDateDelta) * MSecsPerDay);
}

} // namespace

DateTime Now()
{
    if (const auto& source = NowSource())
        return source();
    return UtcMSecsToDateTime(QDateTime::currentMSecsSinceEpoch());
}

void SetNowSource(std::function<DateTime()> source)
{
    NowSource() = std::move(source);
}

DateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    const qint64 days = Origin().daysTo(QDate(year, month, day));
    const qint64 time = ((qint64(hour) * 60 + minute) * 60 + second) * 1000 + msec;
    return MSecsToDateTime(days * MSecsPerDay + time);
}

DateTime QDateTimeToDateTime(const QDateTime& value)
{
    if (!value.isValid())
        return 0.0;
    // Only values in another zone go through the instant; a local one keeps its calendar fields as
    // they read.
    if (value.timeSpec() != Qt::LocalTime)
        return UtcMSecsToDateTime(value.toMSecsSinceEpoch());
    const qint64 days = Origin().daysTo(value.date());
    return MSecsToDateTime(days * MSecsPerDay + value.time().msecsSinceStartOfDay());
}

QDateTime DateTimeToQDateTime(DateTime value)
{
    const qint64 msecs = DateTimeToMSecs(value);
    const qint64 days = FloorDiv(msecs, MSecsPerDay);
    const int time = int(msecs - days * MSecsPerDay);
    const int offset = LocalZone::OffsetForLocal(FloorDiv(msecs, 1000) - qint64(UnixDateDelta) * 86400);
    return QDateTime(Origin().addDays(days), QTime::fromMSecsSinceStartOfDay(time), Qt::OffsetFromUTC,
                     offset);
}

qint64 DateTimeToMSecs(DateTime value)
{
    // This has to come before the clamp, which lets NaN through, and converting NaN to an integer
    // is undefined.
    if (std::isnan(value))
        value = 0.0;
    value = std::clamp(value, MinDateTime, MaxDateTime);
    // For -1.25 the whole part is -1 and the fraction 0.25, giving -86400000 + 21600000 =
    // -64800000. Between -1 and 0 only the fraction counts, so -0.25 reads like 0.25.
    const double days = std::trunc(value);
    const double fraction = std::fabs(value - days);
    return qint64(days) * MSecsPerDay + std::llround(fraction * MSecsPerDay);
}

DateTime MSecsToDateTime(qint64 msecs)
{
    // The way back: -64800000 floors to day -1 with 21600000 ms left, a fraction of 0.25, and so
    // becomes -1.25.
    const qint64 days = FloorDiv(msecs, MSecsPerDay);
    const double fraction = double(msecs - days * MSecsPerDay) / MSecsPerDay;
    // Before the origin the fraction is counted away from zero, so that the whole part
    // still names the day.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

qint64 DateTimeToSeconds1970(DateTime value)
{
    const qint64 msecs = DateTimeToMSecs(value) - qint64(UnixDateDelta) * MSecsPerDay;
    return msecs / 1000; // C++ division truncates toward zero, as the format wants
}

DateTime Seconds1970ToDateTime(qint64 seconds)
{
    // Keep the multiplication inside 64 bits for any stored value.
    constexpr qint64 Limit = qint64(1) << 50;
    seconds = std::clamp(seconds, -Limit, Limit);
    return MSecsToDateTime(qint64(UnixDateDelta) * MSecsPerDay + seconds * 1000);
}

std::array<char, 19> DateTimeToISOText(DateTime value)
{
    const qint64 msecs = DateTimeToMSecs(value);
    const qint64 days = FloorDiv(msecs, MSecsPerDay);
    // Dividing drops the milliseconds, so 23:59:59.999 stays 23:59:59 and does not roll into the
    // next day.
    const qint64 secondOfDay = (msecs - days * MSecsPerDay) / 1000;
    int year = 0;
    int month = 0;
    int day = 0;
    Origin().addDays(days).getDate(&year, &month, &day);
    std::array<char, 19> text;
    // Fills `digits` places from the last to the first, with leading zeros. Four places are enough
    // for the year, because DateTimeToMSecs clamps to the years 1 to 9999.
    auto put = [&text](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = char('0' + value % 10);
    };
    put(0, year, 4);
    put(5, month, 2);
    put(8, day, 2);
    put(11, int(secondOfDay / 3600), 2);
    put(14, int(secondOfDay / 60 % 60), 2);
    put(17, int(secondOfDay % 60), 2);
    // The separators fill the five places the numbers leave open; the array has no terminating
    // zero.
    text[4] = text[7] = '-';
    text[10] = 'T';
    text[13] = text[16] = ':';
    return text;
}
