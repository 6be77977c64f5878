/*
 * Checks that PleaseWaitForm returns only after its window has closed when its second argument is
 * true, and leaves the window open when it is false. Operation 1 also asks the registered runs to
 * stop and waits for them.
 */
#include "ui/PleaseWait/PleaseWaitWindow.h"
#include "webinfo/WebInfoRuns.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

TEST(PleaseWait, OperationTwoClosesAtTheFirstTick)
{
    PleaseWaitForm(2, true);
    EXPECT_EQ(PleaseWaitWindow::Current(), nullptr);
}

TEST(PleaseWait, OperationOneStopsTheRunsAndWaitsForThem)
{
    WebInfoRuns& runs = WebInfoRuns::Instance();
    int handle = 0;
    bool stopAsked = false;
    // Imitates a run with one busy worker; the timer below has to give back both the slot and the
    // handle.
    handle = runs.RunStarted([&]() { stopAsked = true; });
    runs.WorkerSlotTaken();
    // The run winds down a little after it was asked to stop.
    QTimer::singleShot(300, [&]() {
        runs.WorkerSlotFreed();
        runs.RunFinished(handle);
    });
    int framesSeen = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&]() {
        if (PleaseWaitWindow::Current())
            framesSeen = qMax(framesSeen, PleaseWaitWindow::Current()->Frame());
    });
    // Both timers fire during the blocking call below, which must therefore keep the event loop
    // turning.
    probe.start(50);
    PleaseWaitForm(1, true);
    EXPECT_TRUE(stopAsked);
    EXPECT_TRUE(ThreadsIsClosed());
    EXPECT_EQ(PleaseWaitWindow::Current(), nullptr);
    EXPECT_GT(framesSeen, 0); // the animation ran meanwhile
}

TEST(PleaseWait, OnlyOneWindowAtATime)
{
    PleaseWaitForm(2, false);
    PleaseWaitWindow* first = PleaseWaitWindow::Current();
    ASSERT_NE(first, nullptr);
    PleaseWaitForm(2, false);
    // The second call keeps the window already open.
    EXPECT_EQ(PleaseWaitWindow::Current(), first);
    EXPECT_EQ(first->Operation(), 2);
    QEventLoop loop;
    QTimer::singleShot(400, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(PleaseWaitWindow::Current(), nullptr);
}
