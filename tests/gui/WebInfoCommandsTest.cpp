// The main window's "Get info" commands against a real HTTP server on 127.0.0.1: what a
// run stores and the list shows, what the statistics count, "Get all" and its switches,
// stopping, closing during a run, and failed links whose nodes are deleted.
#include "WebInfoWindowFixture.h"

#include "model/BookmarkList.h"
#include "search/NodeDeletion.h"
#include "store/BookmarkCollection.h"
#include "settings/WebPageInfo.h"
#include "ui/Main/EditPanel.h"
#include "ui/WebInfo/StatisticsWindow.h"
#include "webinfo/WebInfoRunner.h"
#include "webinfo/WebInfoRuns.h"
#include "ui/Main/WebInfoCommands.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

// Runs the window's web-info commands on bookmarks whose links lead to a local test server, and
// checks the outcome in the list, the file, the statistics and the server's count of requests. A
// test sets the routes, adds bookmarks under "Sites", selects what the command should work on and
// triggers it. The downloads run on threads of their own, so results are complete only after
// WaitForAll, or after closing or destroying the window, which wait too. Delayed answers keep a
// run going long enough to be interrupted.
TestHttpResponse titled(const QByteArray& title, int delayMs = 0)
{
    TestHttpResponse response;
    response.headers = {"Content-Type: text/html; charset=utf-8"};
    response.body = "<html><head><title>" + title + "</title></head><body></body></html>";
    response.delayMs = delayMs;
    return response;
}

// A 404 without a page: the check and title runs below both count such a link as failed.
TestHttpResponse missing()
{
    TestHttpResponse response;
    response.status = 404;
    return response;
}

} // namespace

class WebInfoCommandsTest : public WebInfoWindowFixture
{
protected:
    // The list item mirroring `node`.
    const BookmarkRecord* listed(const TreeNode* node) const
    {
        // A node that isn't in the list has a negative row and gives null. The tests dereference
        // the result directly, so its folder has to be listed first, as clickInTree does.
        const int row = w().bookmarkList->IndexOfNode(node);
        return row >= 0 ? w().bookmarkList->listItem(row)->Data.get() : nullptr;
    }

    // One column of the row named `name` in the file.
    QString stored(const QString& name, const QString& column) const
    {
        // Opens its own read-only connection, so it sees what has been written to the file and not
        // what the window holds.
        SQLiteDatabase db(fileName, SQLiteDatabase::omReadOnly);
        // A column name can't be bound as a parameter, so it is put into the text; the value is
        // bound. Only the first matching row is read, so a test needs a distinct name for each
        // bookmark it looks up.
        SQLiteStatement row = db.Prepare("SELECT " + column + " FROM DataTable WHERE name = ?1");
        row.BindText(1, name);
        return row.Step() ? row.AsText(0) : QString();
    }

};

TEST_F(WebInfoCommandsTest, CheckStoresTheCodesTheListShowsThemAndTheStatisticsCount)
{
    server.route("/a", titled("A"));
    server.route("/b", titled("B"));
    server.route("/gone", missing());
    TreeNode* a = site("a", "/a");
    TreeNode* b = site("b", "/b");
    TreeNode* gone = site("gone", "/gone");
    w().WebPageSettings().SetShowReportEnd(true);
    QList<WebInfoKind> viewed;
    QObject::connect(&w().WebInfo(), &WebInfoCommands::failedListRequested,
                     [&](WebInfoKind kind) { viewed << kind; });
    clickInTree(sites);

    w().action(Command::CheckLinks)->trigger();
    runner().WaitForAll();

    EXPECT_EQ(listed(a)->CheckCode(), 1);
    EXPECT_EQ(listed(b)->CheckCode(), 1);
    EXPECT_EQ(listed(gone)->CheckCode(), 0);
    // A missing row would give an empty string, so "0" shows that the failure itself was stored.
    EXPECT_EQ(stored("gone", "checkcode"), "0");
    EXPECT_EQ(stats().TotalSelected(WebInfoKind::Check), 3);
    EXPECT_EQ(stats().OK(WebInfoKind::Check), 2);
    EXPECT_EQ(stats().Unsuccessful(WebInfoKind::Check), QList<TreeNode*>{gone});
    // The end of the run opened the window, which offers the failed link.
    ASSERT_NE(w().WebInfo().StatisticInfo(), nullptr);
    QPushButton* link = w().WebInfo().StatisticInfo()->UnsuccessfulLink(WebInfoKind::Check);
    EXPECT_EQ(link->text(), "1  view...");
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(viewed, QList<WebInfoKind>{WebInfoKind::Check});
}

TEST_F(WebInfoCommandsTest, GetTitleRenamesTheBookmarksSelectedInTheList)
{
    server.route("/a", titled("  Page A  "));
    server.route("/b", titled("Page B"));
    TreeNode* a = site("a", "/a");
    site("b", "/b");
    w().WebPageSettings().SetShowReportStart(true);
    clickInTree(sites);
    // Narrows the run to one bookmark: clickInTree left the folder selected, and a run on it would
    // take "b" as well. Use(List) makes the command go by the list's selection and not the tree's.
    w().bookmarkList->ClearSelection();
    w().bookmarkList->SetSelected(w().bookmarkList->IndexOfNode(a), true);
    w().bookmarkList->SetFocusedIndex(w().bookmarkList->IndexOfNode(a));
    w().Selection().Use(ViewSelection::View::List);
    // The panel is opened before the run so that the check after it shows the panel following the
    // new name.
    w().action(Command::EditPanel)->trigger();
    ASSERT_EQ(w().Edit().Panel()->edName->text(), "a");

    w().action(Command::GetTitle)->trigger();
    EXPECT_NE(w().WebInfo().StatisticInfo(), nullptr); // opened as the run started
    runner().WaitForAll();

    EXPECT_EQ(NodeRecord(a)->Name(), "Page A");
    EXPECT_EQ(listed(a)->Name(), "Page A");
    EXPECT_EQ(w().Edit().Panel()->edName->text(), "Page A");
    EXPECT_TRUE(StoredLinks().contains("Page A"));
    EXPECT_NE(find(w(), "b"), nullptr); // not selected, not asked for
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(stats().TotalSelected(WebInfoKind::Title), 1);
    EXPECT_EQ(stats().OK(WebInfoKind::Title), 1);
}

TEST_F(WebInfoCommandsTest, GetAllStartsTheKindsSwitchedOn)
{
    server.route("/a", titled("A"));
    site("a", "/a");
    struct Case
    {
        const char* what;
        QList<WebInfoKind> on;
    };
    const Case cases[] = {
        {"every switch off", {}},
        {"titles and checks", {WebInfoKind::Title, WebInfoKind::Check}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w().WebInfo().ClearUnsuccessfulList();
        // Sets every kind and not just those wanted, since the switches of the case before would
        // otherwise stay.
        for (WebInfoKind kind : kWebInfoKinds)
            setSwitch(kind, c.on.contains(kind));
        clickInTree(sites);
        w().action(Command::GetAllInfo)->trigger();
        runner().WaitForAll();
        for (WebInfoKind kind : kWebInfoKinds)
            EXPECT_EQ(stats().TotalSelected(kind), c.on.contains(kind) ? 1 : 0) << int(kind);
    }
    // The first case asks for nothing and the second makes one request for each of its two kinds:
    // 0 + 2.
    EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(WebInfoCommandsTest, NothingSelectedStartsNothing)
{
    server.route("/a", titled("A"));
    site("a", "/a");
    // With the report switched on, a window would give away a run that started in spite of the
    // empty selection.
    w().WebPageSettings().SetShowReportStart(true);
    w().categoryTree->ClearSelection();
    w().Selection().Use(ViewSelection::View::Tree);
    w().action(Command::CheckLinks)->trigger();
    EXPECT_FALSE(runner().AnyActive());
    EXPECT_EQ(w().WebInfo().StatisticInfo(), nullptr);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(WebInfoCommandsTest, StopAllEndsTheWalkAndTheActionsFollowTheRuns)
{
    for (int i = 0; i < 20; ++i) {
        const QByteArray path = "/slow" + QByteArray::number(i);
        server.route(path, titled("Slow", 150));
        site(QStringLiteral("slow%1").arg(i), path);
    }
    clickInTree(sites);
    EXPECT_TRUE(enabled("actGetAll"));
    EXPECT_FALSE(enabled("actStopAll"));
    EXPECT_TRUE(enabled("aGetScreenshot"));

    w().action(Command::GetTitle)->trigger();
    EXPECT_TRUE(enabled("actStopAll"));
    // The running kind is locked, and so is "Get all"; another kind, such as keywords, may still
    // start beside it.
    EXPECT_FALSE(enabled("aGetTitle"));
    EXPECT_FALSE(enabled("actGetAll"));
    EXPECT_TRUE(enabled("aGetKeywords"));
    // Waits until the server has been reached: a stop before that could leave nothing finished,
    // and the count below would be 0.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !server.requests().isEmpty(); }, 5000));
    w().action(Command::StopAllInfo)->trigger();
    runner().WaitForAll();

    const int done = stats().OK(WebInfoKind::Title) + int(stats().Unsuccessful(WebInfoKind::Title).size());
    EXPECT_GT(done, 0); // downloads under way finish and are stored
    EXPECT_LT(done, 20);
    EXPECT_LT(server.requests().size(), 20);
    EXPECT_TRUE(ThreadsIsClosed());
    EXPECT_TRUE(enabled("aGetTitle"));
    EXPECT_FALSE(enabled("actStopAll"));
}

TEST_F(WebInfoCommandsTest, ClosingDuringARunEndsEveryThreadAndOpensNoStatistics)
{
    for (int i = 0; i < 12; ++i) {
        const QByteArray path = "/slow" + QByteArray::number(i);
        server.route(path, titled("Slow", 100));
        site(QStringLiteral("slow%1").arg(i), path);
    }
    // Switched on because a run that ends normally would then open the window, so the null pointer
    // below shows that closing holds it back.
    w().WebPageSettings().SetShowReportEnd(true);
    clickInTree(sites);
    w().action(Command::CheckLinks)->trigger();
    w().action(Command::GetDescription)->trigger();
    ASSERT_TRUE(runner().AnyActive());

    w().action(Command::Exit)->trigger();

    EXPECT_TRUE(ThreadsIsClosed());
    EXPECT_FALSE(runner().AnyActive());
    EXPECT_EQ(w().WebInfo().StatisticInfo(), nullptr);
    EXPECT_TRUE(w().WebPageSettings().GetShowReportEnd()); // restored after the wait
    // 12 links for two kinds make 24 requests if both runs go to their end; fewer means that
    // closing cut them short.
    EXPECT_LT(server.requests().size(), 24);
}

TEST_F(WebInfoCommandsTest, DestroyingTheWindowDuringARunWaitsForItsThreads)
{
    for (int i = 0; i < 8; ++i) {
        const QByteArray path = "/slow" + QByteArray::number(i);
        server.route(path, titled("Slow", 100));
        site(QStringLiteral("slow%1").arg(i), path);
    }
    w().WebPageSettings().SetShowReportEnd(true);
    clickInTree(sites);
    w().action(Command::GetKeywords)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !server.requests().isEmpty(); }, 5000));

    // Destroyed directly, without the Exit command. w() must not be used from here on, while
    // ThreadsIsClosed() needs no window. The reset in TearDown then finds a null pointer and does
    // nothing.
    window.reset();

    EXPECT_TRUE(ThreadsIsClosed());
}

TEST_F(WebInfoCommandsTest, DeletingAFailedBookmarkTakesItOffTheFailedLists)
{
    server.route("/gone", missing());
    TreeNode* gone = site("gone", "/gone");
    TreeNode* kept = site("kept", "/gone");
    clickInTree(sites);
    w().action(Command::CheckLinks)->trigger();
    runner().WaitForAll();
    w().action(Command::GetTitle)->trigger();
    runner().WaitForAll();
    for (WebInfoKind kind : {WebInfoKind::Check, WebInfoKind::Title}) {
        ASSERT_EQ(stats().Unsuccessful(kind).size(), 2);
        ASSERT_TRUE(stats().Unsuccessful(kind).contains(gone));
    }
    w().action(Command::WebInfoStatistics)->trigger();
    ASSERT_NE(w().WebInfo().StatisticInfo(), nullptr);

    // The failed lists hold plain node pointers, so a node's entries have to go when it is
    // deleted.
    ASSERT_TRUE(DeleteNodesForGood(w().categoryTree, w().Collection().Store(), {gone}));

    EXPECT_EQ(stats().Unsuccessful(WebInfoKind::Check), QList<TreeNode*>{kept});
    EXPECT_EQ(stats().Unsuccessful(WebInfoKind::Title), QList<TreeNode*>{kept});
    w().WebInfo().StatisticInfo()->Refresh();
    EXPECT_EQ(w().WebInfo().StatisticInfo()->UnsuccessfulLink(WebInfoKind::Check)->text(), "1  view...");
}

TEST_F(WebInfoCommandsTest, NewEmptiesTheFailedListsAndCounters)
{
    server.route("/gone", missing());
    site("gone", "/gone");
    clickInTree(sites);
    w().action(Command::CheckLinks)->trigger();
    runner().WaitForAll();
    ASSERT_EQ(stats().TotalSelected(WebInfoKind::Check), 1);

    // The failed entries point at nodes of the collection being replaced, so none may stay behind.
    w().action(Command::NewCollection)->trigger();

    EXPECT_EQ(stats().TotalSelected(WebInfoKind::Check), 0);
    EXPECT_TRUE(stats().Unsuccessful(WebInfoKind::Check).isEmpty());
}
