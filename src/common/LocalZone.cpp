#include "common/LocalZone.h"

#include <algorithm>
#include <ctime>
#include <mutex>

namespace {

// tzset() reads the zone; localtime_r() then uses what it read without looking again.
void loadZoneOnce()
{
    static std::once_flag loaded;
    std::call_once(loaded, [] { tzset(); });
}

constexpr qint64 SecondsPerDay = 86400;

} // namespace

int LocalZone::OffsetAtUtc(qint64 utcSeconds)
{
    loadZoneOnce();
    const time_t t = time_t(utcSeconds);
    tm fields{};
    if (!localtime_r(&t, &fields))
        return 0;
    return int(fields.tm_gmtoff);
}

int LocalZone::OffsetForLocal(qint64 localSeconds)
{
    // The offsets around the reading; no zone changes its offset twice within two days.
    const int before = OffsetAtUtc(localSeconds - 2 * SecondsPerDay);
    const int after = OffsetAtUtc(localSeconds + 2 * SecondsPerDay);
    const int nearby = OffsetAtUtc(localSeconds - OffsetAtUtc(localSeconds));
    int chosen = 0;
    bool found = false;
    for (const int offset : {before, after, nearby}) {
        // An offset fits when the instant it gives shows this very reading.
        if (OffsetAtUtc(localSeconds - offset) != offset)
            continue;
        chosen = found ? std::max(chosen, offset) : offset; // the larger offset is the earlier instant
        found = true;
    }
    return found ? chosen : before;
}
