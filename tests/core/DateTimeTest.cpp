#include "common/DateTime.h"

#include <gtest/gtest.h>

#include <ctime>
#include <limits>

namespace {

struct SecondsCase
{
    const char* what;
    DateTime value;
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
    for (const DateTime value : {0.0, -1.0, -1.25, UnixDateDelta, EncodeDateTime(2017, 2, 10, 14, 37, 5),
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
    const DateTime value = QDateTimeToDateTime(local);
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

namespace {

// Sets TZ for the life of the object and has the C library read it.
class TZoneScope
{
public:
    explicit TZoneScope(const char* zone) : fHad(qEnvironmentVariableIsSet("TZ")), fSaved(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TZoneScope()
    {
        if (fHad)
            qputenv("TZ", fSaved);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool fHad;
    QByteArray fSaved;
};

// Zones with the awkward cases: daylight saving north and south, a half-hour change, a
// zone that skipped a whole day, a negative summer offset, historic local mean time.
const char* const Zones[] = {"Europe/Berlin", "America/New_York",  "Australia/Lord_Howe", "Pacific/Apia",
                             "Europe/Dublin", "America/Sao_Paulo", "Asia/Kolkata",        "UTC"};

// Periods stepped through every 30 minutes: recent years, the first years of daylight
// saving, years beyond the zone files' tables (their rule applies), and local mean time.
const struct
{
    int Year;
    int Months;
} Periods[] = {{2011, 24}, {2024, 12}, {1916, 12}, {2150, 12}, {1850, 1}};

} // namespace

// Dates shown and converted through the zone loaded once must agree with the system's
// own conversion (mktime through QDateTime) for every reading it accepts, across every
// change of the clocks; readings the clocks skip keep their fields.
TEST(DateTimeTest, LocalZoneAgreesWithTheSystemAcrossClockChanges)
{
    for (const char* zone : Zones) {
        const TZoneScope scope(zone);
        int skipped = 0;
        for (const auto& period : Periods) {
            const QDateTime start(QDate(period.Year, 1, 1), QTime(0, 0));
            const QDateTime end = start.addMonths(period.Months);
            for (QDateTime utc = start.toUTC(); utc < end.toUTC(); utc = utc.addSecs(1800)) {
                // Instant to local value: the clock reading the system shows.
                const QDateTime system = utc.toLocalTime();
                const DateTime value = QDateTimeToDateTime(utc);
                ASSERT_EQ(value, QDateTimeToDateTime(system))
                    << zone << ' ' << qPrintable(utc.toString(Qt::ISODate));

                // Clock reading to instant, including readings that occur twice or never.
                const QDate day = utc.date();
                const QTime time = utc.time();
                const QDateTime reading(day, time);
                const QDateTime ours = DateTimeToQDateTime(EncodeDateTime(
                    day.year(), day.month(), day.day(), time.hour(), time.minute(), time.second()));
                EXPECT_EQ(ours.date(), day);
                EXPECT_EQ(ours.time(), time);
                if (reading.isValid()) {
                    // The system shows this very reading at our instant.
                    const QDateTime shown =
                        QDateTime::fromMSecsSinceEpoch(ours.toMSecsSinceEpoch()).toLocalTime();
                    ASSERT_EQ(shown.date(), day) << zone;
                    ASSERT_EQ(shown.time(), time) << zone << ' ' << qPrintable(reading.toString(Qt::ISODate));
                    // A reading that occurs twice is the earlier instant; the system's
                    // own choice there depends on the conversion before it.
                    if (ours.toMSecsSinceEpoch() != reading.toMSecsSinceEpoch())
                        EXPECT_LT(ours.toMSecsSinceEpoch(), reading.toMSecsSinceEpoch()) << zone;
                } else {
                    ++skipped;
                    // The offset before the change: the instant lies just after it.
                    const QDateTime shown = ours.toLocalTime();
                    EXPECT_GT(QDateTime(shown.date(), shown.time(), Qt::UTC), QDateTime(day, time, Qt::UTC))
                        << zone;
                }
            }
        }
        if (QByteArray(zone) == "Europe/Berlin")
            EXPECT_GT(skipped, 0) << "the steps must cross the skipped hours";
    }
}

TEST(DateTimeTest, NowComesFromTheReplaceableClock)
{
    const DateTime fixed = EncodeDateTime(2024, 3, 31, 2, 30, 15);
    SetNowSource([&] { return fixed; });
    EXPECT_EQ(Now(), fixed);
    SetNowSource({});
    EXPECT_NE(Now(), fixed);
    EXPECT_GT(Now(), EncodeDateTime(2024, 1, 1));
}

TEST(DateTimeTest, ISOTextIsTheStoredClockReading)
{
    const struct
    {
        DateTime value;
        const char* text;
    } cases[] = {
        {EncodeDateTime(2017, 2, 10, 14, 37, 5, 999), "2017-02-10T14:37:05"},
        {-1.25, "1899-12-29T06:00:00"},
        {EncodeDateTime(1, 1, 1), "0001-01-01T00:00:00"},
        {EncodeDateTime(9999, 12, 31, 23, 59, 59), "9999-12-31T23:59:59"},
        {EncodeDateTime(2024, 3, 31, 2, 30), "2024-03-31T02:30:00"}, // skipped in Berlin
    };
    const TZoneScope scope("Europe/Berlin");
    for (const auto& c : cases)
        EXPECT_EQ(std::string(DateTimeToISOText(c.value).data(), 19), c.text);
}
