#include "webinfo/WebInfoRuns.h"

TWebInfoRuns& TWebInfoRuns::Instance()
{
    static TWebInfoRuns runs;
    return runs;
}

int TWebInfoRuns::RunStarted(std::function<void()> stop)
{
    const int handle = fNextHandle++;
    const bool wasIdle = fRuns.empty();
    fRuns.emplace(handle, std::move(stop));
    if (wasIdle)
        Q_EMIT activityChanged(true);
    return handle;
}

void TWebInfoRuns::RunFinished(int handle)
{
    if (fRuns.erase(handle) && fRuns.empty())
        Q_EMIT activityChanged(false);
}

void TWebInfoRuns::WorkerSlotFreed()
{
    if (fOccupiedSlots > 0)
        --fOccupiedSlots;
}

void TWebInfoRuns::StopAll()
{
    // A stop function may finish its run at once, so work on a copy.
    const auto runs = fRuns;
    for (const auto& [handle, stop] : runs)
        if (stop)
            stop();
}

bool ThreadsIsClosed()
{
    return !TWebInfoRuns::Instance().AnyRunActive();
}
