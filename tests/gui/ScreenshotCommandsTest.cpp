// The main window's "Get Screenshot" with the machine's headless Chromium rendering pages of
// a server on 127.0.0.1: the thumbnails reach the thumbnail view and the edit panel, a page
// that cannot be had is listed as failed; and what happens when no browser is there.
#include "WebInfoWindowFixture.h"

#include "model/BookmarkList.h"
#include "settings/WebPageInfo.h"
#include "ui/Main/BookmarkThumbnailView.h"
#include "ui/Main/EditPanel.h"
#include "ui/Main/SearchResultModel.h"
#include "ui/Main/ThumbnailCache.h"
#include "ui/WebInfo/StatisticsWindow.h"
#include "webinfo/ScreenshotRenderer.h"
#include "webinfo/ThumbnailFile.h"
#include "webinfo/WebInfoRunner.h"
#include "ui/Main/ResultPanel.h"
#include "ui/Main/WebInfoCommands.h"

#include <QAction>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <iostream>

namespace {

// One flat colour without a margin fills the whole page, so a single pixel of the thumbnail is
// enough to tell which page was rendered.
TestHttpResponse colouredPage(const char* colour)
{
    TestHttpResponse response;
    response.headers = {"Content-Type: text/html; charset=utf-8"};
    response.body = QByteArray("<html><body style=\"margin:0;background:") + colour + "\"></body></html>";
    return response;
}

// Allows a difference of up to 6 in each channel and ignores alpha. A red of 0xCC (204) still
// matches 198 but not 197.
bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 6 && std::abs(qGreen(a) - qGreen(b)) <= 6 &&
           std::abs(qBlue(a) - qBlue(b)) <= 6;
}

} // namespace

class ScreenshotCommandsTest : public WebInfoWindowFixture
{
protected:
    // What the thumbnail view shows for `node` once its picture is decoded.
    QImage shown(const TreeNode* node, ThumbnailCache::TState& state)
    {
        ThumbnailCache* cache = w().ListPanel().Thumbnails()->Cache();
        const QString file = ThumbnailFile(node->Record()->Link());
        // Painting the view off screen makes it ask the cache for the pictures it shows.
        w().ListPanel().Thumbnails()->grab();
        (void)QTest::qWaitFor(
            [&] {
                // Picture both asks for the file and reports its state, so calling it repeatedly
                // follows the decoding until it is no longer pending.
                cache->Picture(file, &state);
                return state != ThumbnailCache::tsPending;
            },
            5000);
        // After a timeout the state is still tsPending, so callers check the state before they use
        // the image.
        return cache->Picture(file, &state);
    }

};

TEST_F(ScreenshotCommandsTest, GetScreenshotPutsThumbnailsInTheViewsAndListsTheFailedLink)
{
    // The test needs real rendering, so it is skipped where no browser can be found.
    if (!HtmlSnapRegister())
        GTEST_SKIP() << "no Chromium-family browser on PATH";
    const struct
    {
        const char* path;
        const char* css;
        // The same colour as css, written as an opaque QRgb for comparison with pixels.
        QRgb colour;
    } pages[] = {
        {"/red", "#cc2020", 0xFFCC2020}, {"/green", "#20aa40", 0xFF20AA40}, {"/blue", "#2040cc", 0xFF2040CC}};
    QList<TreeNode*> nodes;
    for (const auto& p : pages) {
        server.route(p.path, colouredPage(p.css));
        // Skipping the slash turns "/red" into the bookmark name "red".
        nodes << site(QString::fromLatin1(p.path + 1), p.path);
    }
    TreeNode* gone = site("gone", "/gone"); // the server answers 404
    w().resize(900, 600);
    w().show();
    w().action(Command::ShowThumbnails)->trigger();
    clickInTree(sites);
    // The view has looked for the pictures before there are any.
    ThumbnailCache::TState state;
    shown(nodes[0], state);
    // The cache has now seen the file as missing, so tsReady further down also shows that a newly
    // written thumbnail replaces that answer.
    ASSERT_EQ(state, ThumbnailCache::tsMissing);
    // Every bookmark of the list is selected; the edit panel shows the first.
    w().bookmarkList->ClearSelection();
    for (TreeNode* node : nodes + QList<TreeNode*>{gone})
        w().bookmarkList->SetSelected(w().bookmarkList->IndexOfNode(node), true);
    // The focused row, not the selection, decides which bookmark the edit panel shows, and the
    // panel's picture is later compared with the first page.
    w().bookmarkList->SetFocusedIndex(w().bookmarkList->IndexOfNode(nodes[0]));
    // Makes the list's selection the one the commands work on, instead of the folder clicked in
    // the tree.
    w().Selection().Use(ViewSelection::View::List);
    w().action(Command::EditPanel)->trigger();
    ASSERT_FALSE(w().pnEdit->isHidden());
    // Connected before the command starts, so that no signal is missed.
    QSignalSpy written(&w(), &MainWindow::thumbnailWritten);
    // How long the event loop goes without a turn while pages render.
    QElapsedTimer turn;
    qint64 longestGap = 0;
    QTimer beat;
    // restart returns the milliseconds since the last beat and starts counting again. With a beat
    // due every 5 ms, a value of 40 means the event loop was held up for about that long. The
    // figure is only printed, as it depends on the machine.
    QObject::connect(&beat, &QTimer::timeout, [&] { longestGap = std::max(longestGap, turn.restart()); });
    ASSERT_TRUE(enabled("aGetScreenshot"));

    w().action(Command::GetScreenshot)->trigger();
    // While the run is active the command is off and Stop All is on; after WaitForAll the command
    // must be available again.
    EXPECT_FALSE(enabled("aGetScreenshot"));
    EXPECT_TRUE(enabled("actStopAll"));
    turn.start();
    beat.start(5);
    runner().WaitForAll();
    beat.stop();

    std::cout << "[ measure  ] longest event-loop gap while rendering: " << longestGap << " ms\n";
    EXPECT_TRUE(enabled("aGetScreenshot"));
    // Four bookmarks were selected: three pages succeed and "/gone" is counted as unsuccessful.
    // Only the three send thumbnailWritten.
    EXPECT_EQ(stats().TotalSelected(WebInfoKind::Screenshot), 4);
    EXPECT_EQ(stats().OK(WebInfoKind::Screenshot), 3);
    EXPECT_EQ(stats().Unsuccessful(WebInfoKind::Screenshot), QList<TreeNode*>{gone});
    EXPECT_EQ(written.size(), 3);
    EXPECT_FALSE(QFileInfo::exists(ThumbnailFile(gone->Record()->Link())));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(pages[i].path);
        const QString file = ThumbnailFile(nodes[i]->Record()->Link());
        // The reader takes the size from the file itself, apart from the cache and the view.
        EXPECT_EQ(QImageReader(file).size(), QSize(115, 109));
        const QImage picture = shown(nodes[i], state);
        ASSERT_EQ(state, ThumbnailCache::tsReady);
        // (57, 54) is the middle of a 115 by 109 picture, as 115 / 2 = 57 and 109 / 2 = 54.
        EXPECT_TRUE(near(picture.pixel(57, 54), pages[i].colour)) << std::hex << picture.pixel(57, 54);
    }
    const QImage panel = w().Edit().Panel()->imgEdit->pixmap().toImage();
    ASSERT_FALSE(panel.isNull());
    // The panel's pixmap may have another size than the file, so its middle is worked out from its
    // own width and height.
    EXPECT_TRUE(near(panel.pixel(panel.width() / 2, panel.height() / 2), pages[0].colour));

    // The statistics window offers the failed link, and the result view lists it.
    w().action(Command::WebInfoStatistics)->trigger();
    QPushButton* link = w().WebInfo().StatisticInfo()->UnsuccessfulLink(WebInfoKind::Screenshot);
    EXPECT_EQ(link->text(), "1  view...");
    QTest::mouseClick(link, Qt::LeftButton);
    ASSERT_EQ(w().Results().SearchResults()->rowCount(), 1);
    // The single row must be the bookmark whose page answered 404.
    EXPECT_EQ(w().Results().SearchResults()->Node(0), gone);
    w().hide();
}

TEST_F(ScreenshotCommandsTest, WithoutABrowserGetScreenshotSaysSoOnceAndGetAllRunsTheRest)
{
    TestHttpResponse page = colouredPage("#ffffff");
    server.route("/a", page);
    site("a", "/a");
    // "/b" has no route and gets a 404, which is why only one of the two checks succeeds below.
    site("b", "/b");
    QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    // With PATH leading to an empty directory no browser can be found. The variable belongs to the
    // whole process, so the old value is put back once the runs have ended and before the checks.
    qputenv("PATH", empty.path().toUtf8());
    w().WebPageSettings().SetThumbnail(true);
    w().WebPageSettings().SetCheck(true);
    clickInTree(sites);

    w().action(Command::GetScreenshot)->trigger();
    // With no browser the screenshot command starts no run at all.
    EXPECT_FALSE(runner().AnyActive());
    w().action(Command::GetAllInfo)->trigger();
    runner().WaitForAll();
    qputenv("PATH", path);

    const QString message = "No Chromium browser was found to take screenshots!";
    EXPECT_EQ(dialogs.messages, (QStringList{message, message})); // once per command
    // The screenshots are left out before anything is counted, while the link check still covers
    // both bookmarks.
    EXPECT_EQ(stats().TotalSelected(WebInfoKind::Screenshot), 0);
    EXPECT_EQ(stats().TotalSelected(WebInfoKind::Check), 2);
    EXPECT_EQ(stats().OK(WebInfoKind::Check), 1);
}
