// The statistics window on its own: rows, bars and their states, links and buttons from a
// statistics object, its place in "settings.ini" and its keys.
#include "TempProgramDirectory.h"

#include "common/Globals.h"
#include "common/INI.h"
#include "model/CategoryTree.h"
#include "settings/FormTranslations.h"
#include "ui/WebInfo/StatisticsWindow.h"
#include "webinfo/WebInfoStatistics.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

// Holds the statistics that the tests feed by hand, with no real run behind them. The tree
// supplies the nodes that failures are recorded against. It is declared before stats, so stats is
// destroyed first, while the nodes handed to it still exist.
class StatisticInfoTest : public TempProgramDirectory
{
protected:
    // A run of `kind` over `selected` links with `ok` successes and `failed` failures.
    void run(WebInfoKind kind, int selected, int ok, int failed)
    {
        // The start comes first because it resets the counters of the kind; results added before
        // it would be lost.
        stats.RunStarted(kind, selected);
        for (int i = 0; i < ok; ++i)
            stats.AddSuccess(kind);
        // Each failure gets a new node, so 3 failures are 3 different entries and not one link
        // failing three times.
        for (int i = 0; i < failed; ++i)
            stats.AddUnsuccessful(kind, tree.AddChild(nullptr));
    }

    CategoryTree tree;
    WebInfoStatistics stats;
};

TEST_F(StatisticInfoTest, RowsShowTheCountsAndTheStateOfEachRun)
{
    struct Case
    {
        const char* what;
        int selected, ok, failed;
        int barValue;
        const char* state;
        const char* link;
    };
    // The bar counts finished links whatever their outcome: 7 + 3 gives 10, 2 + 5 gives 7. In
    // these rows the state is "error" where failures outnumber successes and "warning" where there
    // are fewer of them. In the last row 2 + 1 = 3 results meet a maximum of 2, so the bar stays
    // at 2.
    const Case cases[] = {
        {"no run", 0, 0, 0, 0, "normal", ""},
        {"some failed", 10, 7, 3, 10, "warning", "3  view..."},
        {"most failed", 10, 2, 5, 7, "error", "5  view..."},
        {"under way, none failed", 10, 4, 0, 4, "normal", ""},
        // A new run of the kind resets its counters; results of the earlier run's last
        // workers still count and never push the bar past its end.
        {"more results than links", 2, 2, 1, 2, "warning", "1  view..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one statistics object and one kind, so the failures noted by the case
        // before are dropped before the next run starts.
        stats.ClearUnsuccessfulList();
        run(WebInfoKind::Keywords, c.selected, c.ok, c.failed);
        StatisticsWindow w(stats);
        w.Refresh();
        const QProgressBar* bar = w.Bar(WebInfoKind::Keywords);
        EXPECT_EQ(bar->value(), c.barValue);
        // With nothing selected the range is 0 to 1. Qt draws a progress bar whose minimum and
        // maximum are both 0 as a busy indicator, which would look like a run under way.
        EXPECT_EQ(bar->maximum(), qMax(c.selected, 1));
        EXPECT_GT(bar->maximum(), bar->minimum()); // never the busy indicator
        EXPECT_EQ(bar->property("state").toString(), c.state);
        EXPECT_EQ(w.SelectedLabel(WebInfoKind::Keywords)->text(), QString::number(c.selected));
        EXPECT_EQ(w.OKLabel(WebInfoKind::Keywords)->text(), QString::number(c.ok));
        EXPECT_EQ(w.UnsuccessfulLink(WebInfoKind::Keywords)->text(), c.link);
        EXPECT_EQ(w.UnsuccessfulLink(WebInfoKind::Keywords)->isEnabled(), c.failed > 0);
        // The other rows stay empty.
        EXPECT_EQ(w.SelectedLabel(WebInfoKind::Title)->text(), "0");
        EXPECT_EQ(w.Bar(WebInfoKind::Title)->value(), 0);
    }
}

TEST_F(StatisticInfoTest, TotalsAddUpEveryKind)
{
    run(WebInfoKind::Title, 10, 7, 3);
    run(WebInfoKind::Check, 6, 1, 2);
    StatisticsWindow w(stats);
    w.Refresh();
    // Selected links give the scale, 10 + 6 = 16. Finished ones give the value, (7 + 3) + (1 + 2)
    // = 13, which splits into 8 successes and 5 failures.
    EXPECT_EQ(w.TotalBar()->maximum(), 16);
    EXPECT_EQ(w.TotalBar()->value(), 13);
    EXPECT_EQ(w.TotalOKBar()->value(), 8);
    EXPECT_EQ(w.TotalUnsuccessfulBar()->value(), 5);
    // Both partial bars use the scale of the total, so their lengths can be compared: 8 of 16 and
    // 5 of 16.
    EXPECT_EQ(w.TotalOKBar()->maximum(), 16);
    EXPECT_EQ(w.TotalUnsuccessfulBar()->maximum(), 16);
}

TEST_F(StatisticInfoTest, ButtonsAndLinksGoToTheHooks)
{
    run(WebInfoKind::Favicon, 4, 1, 2);
    StatisticsWindow w(stats);
    QList<WebInfoKind> stopped, viewed;
    int stopAll = 0;
    // The window asks this hook which kinds are running. It is set before show(), and the test
    // calls no Refresh(), so the button states must be right by the time show() returns.
    w.IsActive = [](WebInfoKind kind) { return kind == WebInfoKind::Favicon; };
    w.OnStop = [&](WebInfoKind kind) { stopped << kind; };
    w.OnStopAll = [&]() { ++stopAll; };
    w.OnViewUnsuccessful = [&](WebInfoKind kind) { viewed << kind; };
    int options = 0;
    w.OnOptions = [&]() { ++options; };
    w.show();
    for (WebInfoKind kind : kWebInfoKinds)
        EXPECT_EQ(w.StopButton(kind)->isEnabled(), kind == WebInfoKind::Favicon) << int(kind);
    QTest::mouseClick(w.StopButton(WebInfoKind::Favicon), Qt::LeftButton);
    // The link can be clicked because 2 failures are recorded; with none it would be disabled.
    QTest::mouseClick(w.UnsuccessfulLink(WebInfoKind::Favicon), Qt::LeftButton);
    QTest::mouseClick(w.findChild<QPushButton*>("btStopAll"), Qt::LeftButton);
    EXPECT_EQ(stopped, QList<WebInfoKind>{WebInfoKind::Favicon});
    EXPECT_EQ(viewed, QList<WebInfoKind>{WebInfoKind::Favicon});
    EXPECT_EQ(stopAll, 1);
    // A run that has ended takes its Stop button with it at the next refresh.
    w.IsActive = [](WebInfoKind) { return false; };
    // Refresh() is not called here either. qWaitFor() runs the event loop until the window has
    // updated itself, for 2 seconds at most.
    EXPECT_TRUE(QTest::qWaitFor([&]() { return !w.StopButton(WebInfoKind::Favicon)->isEnabled(); }, 2000));
    QTest::mouseClick(w.OptionsLink(), Qt::LeftButton);
    EXPECT_EQ(options, 1);
}

TEST_F(StatisticInfoTest, EscapeClosesAndThePlaceIsKeptInTheSettings)
{
    // The window is created on the heap because closing deletes it. The QPointer turns null at
    // that moment, which is how the test sees it.
    QPointer<StatisticsWindow> w = new StatisticsWindow(stats);
    EXPECT_EQ(w->pos(), QPoint(200, 200)); // a first start
    w->show();
    w->move(321, 234);
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&]() { return w.isNull(); }, 2000)); // closing frees the window
    // Opened once the window is gone, so it reads what closing has written. The default of 0
    // differs from both coordinates, so a missing key fails the test.
    const IniFile ini(ProgramOptions);
    EXPECT_EQ(ini.ReadInteger("STATISTICINFO", "LEFT", 0), 321);
    EXPECT_EQ(ini.ReadInteger("STATISTICINFO", "TOP", 0), 234);
    StatisticsWindow again(stats);
    // The place is restored by the constructor already, before the window is shown.
    EXPECT_EQ(again.pos(), QPoint(321, 234));
}

TEST_F(StatisticInfoTest, EveryControlOfTheTranslationTableExists)
{
    StatisticsWindow w(stats);
    // The returned list is empty when no entry of the table was left without its control.
    EXPECT_EQ(ChangeLanguage(&w), QStringList());
    EXPECT_EQ(w.windowTitle(), "Webpage statistics");
    EXPECT_EQ(w.findChild<QLabel*>("lbChecked")->text(), "Checked:");
}

TEST_F(StatisticInfoTest, FailedListHeadingsPerKind)
{
    EXPECT_EQ(UnsuccessfulHeading(WebInfoKind::Screenshot), "Failed to get screenshots");
    EXPECT_EQ(UnsuccessfulHeading(WebInfoKind::Title), "Failed to get page titles");
    EXPECT_EQ(UnsuccessfulHeading(WebInfoKind::Description), "Failed to get page description");
    EXPECT_EQ(UnsuccessfulHeading(WebInfoKind::Keywords), "Failed to get page keywords");
    EXPECT_EQ(UnsuccessfulHeading(WebInfoKind::Favicon), "Failed to get favicons");
    EXPECT_EQ(UnsuccessfulHeading(WebInfoKind::Check), "Unsuccessful checked links");
}
