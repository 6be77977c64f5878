#pragma once

#include <QObject>

#include <functional>
#include <map>

// Book-keeping of the web-information runs: which kinds run, how many worker slots are
// taken, and the way to ask every run to stop. Lives on the main thread; coordinators
// register here when they start and leave when their last worker has finished.
class WebInfoRuns : public QObject
{
    Q_OBJECT
public:
    static WebInfoRuns& Instance();

    // Registers a run with the function that asks it to stop; returns its handle.
    int RunStarted(std::function<void()> stop);
    void RunFinished(int handle);
    void WorkerSlotTaken() { ++fOccupiedSlots; }
    void WorkerSlotFreed();

    bool AnyRunActive() const { return !fRuns.empty(); }
    int OccupiedSlots() const { return fOccupiedSlots; }
    // Asks every active run to stop ("Stop all").
    void StopAll();

Q_SIGNALS:
    void activityChanged(bool active);

private:
    std::map<int, std::function<void()>> fRuns;
    int fNextHandle = 1;
    int fOccupiedSlots = 0;
};

// True when no run of any kind is active.
bool ThreadsIsClosed();
