#include "common/DateTime.h"

#include <gtest/gtest.h>

#include <ctime>
#include <limits>

namespace {

struct SecondsCase
{
    const char* what;
    TDateTime value;
    qint64 seconds;
};

} // namespace

TEST(DateTimeTest, SecondsSince1970OfLocalCalendarValues)
{
    const SecondsCase cases[] = {
        {"2017-02-10 14:37:05", EncodeDateTime(2017, 2, 10, 14, 37, 5), 1486737425},
        {"1970-01-01 00:00:00", EncodeDateTime(1970, 1, 1), 0},
        {"one second before 1970", EncodeDateTime(1969, 12, 31, 23, 59, 59), -1},
        {"half a second before 1970", EncodeDateTime(1969, 12, 31, 23, 59, 59, 500), 0},
        {"1.999 s before 1970", EncodeDateTime(1969, 12, 31, 23, 59, 58, 1), -1},
        {"1.999 s after 1970", EncodeDateTime(1970, 1, 1, 0, 0, 1, 999), 1},
        {"not set (0.0)", 0.0, -2209161600},
        {"never checked (-1.0)", -1.0, -2209248000},
        {"-1.25 is 1899-12-29 06:00", -1.25, -2209248000 + 6 * 3600},
        {"past 32 bits", EncodeDateTime(2038, 1, 19, 3, 14, 8), 2147483648},
    };
    for (const SecondsCase& c : cases)
        EXPECT_EQ(DateTimeToSeconds1970(c.value), c.seconds) << c.what;
}

TEST(DateTimeTest, StoredSecondsReadBackExactly)
{
    for (const TDateTime value : {0.0, -1.0, -1.25, UnixDateDelta, EncodeDateTime(2017, 2, 10, 14, 37, 5),
                                  EncodeDateTime(1969, 12, 31, 23, 59, 59), EncodeDateTime(1601, 1, 1, 12)}) {
        EXPECT_EQ(Seconds1970ToDateTime(DateTimeToSeconds1970(value)), value) << value;
    }
    EXPECT_EQ(EncodeDateTime(1970, 1, 1), 25569.0);
    EXPECT_EQ(Seconds1970ToDateTime(-2209161600), 0.0);
    EXPECT_EQ(Seconds1970ToDateTime(-2209248000), -1.0);
}

// The encoding is calendar arithmetic: the time zone, and a local time that daylight
// saving skips, must not shift it.
TEST(DateTimeTest, EncodingIgnoresTheTimeZone)
{
    const QByteArray savedTz = qgetenv("TZ");
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    qint64 results[2] = {};
    int i = 0;
    for (const char* zone : {"Europe/Berlin", "America/New_York"}) {
        qputenv("TZ", zone);
        tzset();
        results[i++] = DateTimeToSeconds1970(EncodeDateTime(2017, 3, 26, 2, 30));
    }
    if (hadTz)
        qputenv("TZ", savedTz);
    else
        qunsetenv("TZ");
    tzset();
    EXPECT_EQ(results[0], 1490495400);
    EXPECT_EQ(results[1], 1490495400);
}

TEST(DateTimeTest, QDateTimeKeepsTheCalendarFields)
{
    const QDateTime local(QDate(2017, 2, 10), QTime(14, 37, 5, 123));
    const TDateTime value = QDateTimeToDateTime(local);
    EXPECT_EQ(DateTimeToSeconds1970(value), 1486737425);
    EXPECT_EQ(DateTimeToQDateTime(value), local);

    const QDateTime beforeOrigin(QDate(1899, 12, 29), QTime(6, 0));
    EXPECT_EQ(QDateTimeToDateTime(beforeOrigin), -1.25);
    EXPECT_EQ(DateTimeToQDateTime(-1.25), beforeOrigin);
    EXPECT_EQ(DateTimeToQDateTime(0.0), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));

    // UTC is taken to local time first.
    const QDateTime utc(QDate(2017, 2, 10), QTime(14, 37, 5), Qt::UTC);
    EXPECT_EQ(QDateTimeToDateTime(utc), QDateTimeToDateTime(utc.toLocalTime()));
    EXPECT_EQ(QDateTimeToDateTime(QDateTime()), 0.0);
}

TEST(DateTimeTest, ValuesOutOfRangeAreClampedNotUndefined)
{
    const qint64 last = DateTimeToSeconds1970(EncodeDateTime(9999, 12, 31, 23, 59, 59, 999));
    EXPECT_EQ(DateTimeToSeconds1970(1e300), last);
    EXPECT_EQ(DateTimeToSeconds1970(std::numeric_limits<double>::infinity()), last);
    EXPECT_EQ(DateTimeToSeconds1970(std::numeric_limits<double>::quiet_NaN()), -2209161600);
    EXPECT_LT(DateTimeToSeconds1970(-1e300), DateTimeToSeconds1970(EncodeDateTime(1, 1, 2)));
    EXPECT_GT(Seconds1970ToDateTime(std::numeric_limits<qint64>::max()), 1e6);
    EXPECT_LT(Seconds1970ToDateTime(std::numeric_limits<qint64>::min()), -1e6);
}
