#pragma once

#include <QtGlobal>

// The local time zone as every date conversion of the program sees it. The C library
// loads the zone once (here, on first use) and answers offsets from its table of
// transitions in memory. Conversions that go through mktime() or localtime() instead
// make it check the zone file again on every call: a stat() of /etc/localtime per date,
// which dominated listing a large collection.
class LocalZone
{
public:
    // Seconds ahead of UTC at the instant `utcSeconds` (seconds since 1970-01-01 UTC).
    static int OffsetAtUtc(qint64 utcSeconds);

    // Seconds ahead of UTC for the clock reading `localSeconds` (seconds since
    // 1970-01-01 00:00 on the local calendar). A reading that occurs twice (clocks put
    // back) is the earlier instant, as the system's own conversion chooses. A reading
    // that daylight saving skips gets the offset in force before the change, so that
    // the clock reading itself is kept.
    static int OffsetForLocal(qint64 localSeconds);
};
