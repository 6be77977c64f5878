#include "webinfo/WebInfoRuns.h"

WebInfoRuns& WebInfoRuns::Instance()
{
    static WebInfoRuns runs;
    return runs;
}

int WebInfoRuns::RunStarted(std::function<void()> stop)
{
    const int handle = fNextHandle++;
    const bool wasIdle = fRuns.empty();
    fRuns.emplace(handle, std::move(stop));
    if (wasIdle)
        Q_EMIT activityChanged(true);
    return handle;
}

void WebInfoRuns::RunFinished(int handle)
{
    if (fRuns.erase(handle) && fRuns.empty())
        Q_EMIT activityChanged(false);
}

void WebInfoRuns::WorkerSlotFreed()
{
    if (fOccupiedSlots > 0)
        --fOccupiedSlots;
}

void WebInfoRuns::StopAll()
{
    // A stop function may finish its run at once, so work on a copy.
    const auto runs = fRuns;
    for (const auto& [handle, stop] : runs)
        if (stop)
            stop();
}

bool ThreadsIsClosed()
{
    return !WebInfoRuns::Instance().AnyRunActive();
}
