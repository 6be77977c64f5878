#include "common/DateTime.h"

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

qint64 FloorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

TDateTime Now()
{
    return QDateTimeToDateTime(QDateTime::currentDateTime());
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    const qint64 days = Origin().daysTo(QDate(year, month, day));
    const qint64 time = ((qint64(hour) * 60 + minute) * 60 + second) * 1000 + msec;
    return MSecsToDateTime(days * MSecsPerDay + time);
}

TDateTime QDateTimeToDateTime(const QDateTime& value)
{
    if (!value.isValid())
        return 0.0;
    const QDateTime local = value.timeSpec() == Qt::LocalTime ? value : value.toLocalTime();
    const qint64 days = Origin().daysTo(local.date());
    return MSecsToDateTime(days * MSecsPerDay + local.time().msecsSinceStartOfDay());
}

QDateTime DateTimeToQDateTime(TDateTime value)
{
    const qint64 msecs = DateTimeToMSecs(value);
    const qint64 days = FloorDiv(msecs, MSecsPerDay);
    const int time = int(msecs - days * MSecsPerDay);
    return QDateTime(Origin().addDays(days), QTime::fromMSecsSinceStartOfDay(time));
}

qint64 DateTimeToMSecs(TDateTime value)
{
    if (std::isnan(value))
        value = 0.0;
    value = std::clamp(value, MinDateTime, MaxDateTime);
    const double days = std::trunc(value);
    const double fraction = std::fabs(value - days);
    return qint64(days) * MSecsPerDay + std::llround(fraction * MSecsPerDay);
}

TDateTime MSecsToDateTime(qint64 msecs)
{
    const qint64 days = FloorDiv(msecs, MSecsPerDay);
    const double fraction = double(msecs - days * MSecsPerDay) / MSecsPerDay;
    // Before the origin the fraction is counted away from zero, so that the whole part
    // still names the day.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

qint64 DateTimeToSeconds1970(TDateTime value)
{
    const qint64 msecs = DateTimeToMSecs(value) - qint64(UnixDateDelta) * MSecsPerDay;
    return msecs / 1000; // C++ division truncates toward zero, as the format wants
}

TDateTime Seconds1970ToDateTime(qint64 seconds)
{
    // Keep the multiplication inside 64 bits for any stored value.
    constexpr qint64 Limit = qint64(1) << 50;
    seconds = std::clamp(seconds, -Limit, Limit);
    return MSecsToDateTime(qint64(UnixDateDelta) * MSecsPerDay + seconds * 1000);
}
