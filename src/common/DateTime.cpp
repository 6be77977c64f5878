#include "common/DateTime.h"

#include <cmath>

namespace {
const QDate kBase(1899, 12, 30);
constexpr qint64 kMsPerDay = 86400000;
}

TDateTime QDateTimeToDateTime(const QDateTime& value)
{
    const qint64 days = kBase.daysTo(value.date());
    const qint64 ms = value.time().msecsSinceStartOfDay();
    // Before the base date the fraction still counts forward from midnight.
    return days >= 0 ? double(days) + double(ms) / kMsPerDay : double(days) - double(ms) / kMsPerDay;
}

QDateTime DateTimeToQDateTime(TDateTime value)
{
    const double whole = std::trunc(value);
    const double fraction = std::fabs(value - whole);
    const qint64 ms = std::llround(fraction * kMsPerDay);
    QDateTime result(kBase.addDays(qint64(whole)), QTime(0, 0));
    return result.addMSecs(ms);
}

TDateTime Now()
{
    return QDateTimeToDateTime(QDateTime::currentDateTime());
}
