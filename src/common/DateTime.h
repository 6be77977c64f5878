#pragma once

#include <QDateTime>

// Days since 1899-12-30 00:00 local time, the time of day as the fraction; 0.0 or less
// means "not set".
using TDateTime = double;

constexpr TDateTime UnixEpochDays = 25569.0;  // 1970-01-01 00:00

TDateTime Now();
// Local calendar time, no time-zone conversion in either direction.
QDateTime DateTimeToQDateTime(TDateTime value);
TDateTime QDateTimeToDateTime(const QDateTime& value);
