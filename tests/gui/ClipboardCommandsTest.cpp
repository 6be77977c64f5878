// The main window and the system clipboard: links copied anywhere captured into the
// Clipboard folder, "Copy" and "Paste" of folders between two windows, and what other
// programs drop on the tree, all through the real clipboard and real drag data.
#include "CategoryTreeFixture.h"
#include "LocalHttpServer.h"
#include "ScriptedDialogs.h"

#include "model/BookmarkList.h"
#include "ui/Main/BookmarkListModel.h"
#include "ui/Main/MainMenus.h"
#include "ui/Main/SearchBar.h"
#include "store/CollectionFile.h"
#include "browsers/LegacyBookmarkFile.h"
#include "webinfo/WebInfoRunner.h"
#include "ui/Main/WebInfoCommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStringEncoder>
#include <QTest>
#include <QToolBar>
#include <QUrl>

#include <memory>

namespace {

// A page with nothing but a title, which is what the program is expected to read to name a link.
TestHttpResponse titled(const QByteArray& title)
{
    TestHttpResponse response;
    response.headers = {"Content-Type: text/html; charset=utf-8"};
    response.body = "<html><head><title>" + title + "</title></head><body></body></html>";
    return response;
}

// "text/x-moz-url" as Firefox puts it: UTF-16 lines of link and title.
QByteArray MozUrl(const QString& text)
{
    // Without the WriteBom flag the encoder writes UTF-16 in the machine's own byte order and no
    // byte order mark, so "a\nb" becomes six bytes.
    QStringEncoder encode(QStringConverter::Utf16);
    return encode(text);
}

} // namespace

// Helpers for tests that drive real windows through the system clipboard and through drag events
// sent by hand. The rows they compare come either from the tree in memory or straight from the
// collection file.
class ClipboardCommandsTest : public CategoryTreeFixture
{
protected:
    // The clipboard belongs to the whole program, not to a window, so what one test leaves there
    // would still be there when the next one starts.
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        CategoryTreeFixture::TearDown();
    }

    static void open(MainWindow& w, ScriptedDialogs& dialogs, const QString& file)
    {
        // The answer must be waiting before the command runs, because the command asks for the
        // file while trigger() is still on the stack.
        dialogs.pickFile(file);
        w.action(Command::OpenCollection)->trigger();
    }

    // A click on the Clipboard folder's check box.
    static void switchCapture(MainWindow& w, bool on)
    {
        // A failed ASSERT returns from this helper only. The test is marked as failed but its body
        // goes on after the call.
        ASSERT_TRUE(w.TreePane().Model()->setData(index(w, w.Collection().clipboardCapture()),
                                              on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
    }

    static QStringList captured(const MainWindow& w)
    {
        QStringList links;
        for (const TreeNode* n : w.Collection().clipboardCapture()->ChildList())
            links << NodeRecord(n)->Link();
        return links;
    }

    // The tree has the keyboard with `node` current and alone selected.
    static void selectInTree(MainWindow& w, TreeNode* node)
    {
        // Focus matters because Copy and Paste also serve edit boxes. In tests that never show the
        // window, setFocus() still makes the view the window's focusWidget().
        w.TreePane().View()->setFocus();
        w.TreePane().View()->setCurrentIndex(index(w, node));
        w.TreePane().View()->selectionModel()->select(index(w, node), QItemSelectionModel::ClearAndSelect);
        QCoreApplication::processEvents(); // the action states follow, as after a click
    }

    static bool enabled(MainWindow& w, const char* action)
    {
        Q_EMIT w.Menus().pmCategory->aboutToShow(); // what opening the context menu does
        return w.Commands().Named(QString::fromLatin1(action))->isEnabled();
    }

    // The rows below the row named `top` in `file`, depth first: one "-" per level, then
    // the name, the link and whether the row is a folder, deleted, and has a login.
    static QStringList storedSubtree(const QString& file, const QString& top)
    {
        // Read-only, since a window may still have the same file open when the rows are read.
        SQLiteDatabase db(file, SQLiteDatabase::omReadOnly);
        // Only the first match is used and no order is given, so `top` should be a name that
        // occurs once in the file.
        SQLiteStatement first = db.Prepare("SELECT id FROM DataTable WHERE name = ?1");
        first.BindText(1, top);
        if (!first.Step())
            return {"missing " + top};
        QStringList out;
        // A stack of rows whose children are still to be read. The children of one row are written
        // together, and the child pushed last is expanded first. For Work holding Sub (with
        // "deep") and "In folder", the rows come as Sub, In folder, -deep. The top row itself is
        // not listed, so its children have no dash.
        std::vector<std::pair<qint64, int>> pending{{first.AsInt64(0), 0}};
        while (!pending.empty()) {
            // Copied, not bound by reference: pop_back destroys the element on the next line.
            const auto [id, depth] = pending.back();
            pending.pop_back();
            // Sorted by name so that two files with different ids give the same list for the same
            // subtree.
            SQLiteStatement rows = db.Prepare("SELECT id, name, link, folder, deleted, ifnull(login, '') "
                                               "FROM DataTable WHERE parent = ?1 ORDER BY name DESC");
            rows.BindInt64(1, id);
            while (rows.Step()) {
                // The three digits stand for folder, deleted and login: a bookmark with a login
                // ends in "|001", a folder without one in "|100".
                out << QString(depth, '-') + rows.AsText(1) + '|' + rows.AsText(2) + '|' +
                           QString::number(rows.AsInt64(3) != 0) + QString::number(rows.AsInt64(4) != 0) +
                           QString::number(!rows.AsText(5).isEmpty());
                pending.emplace_back(rows.AsInt64(0), depth + 1);
            }
        }
        return out;
    }

    // Drags `data` from another program onto `target` and drops it there; true when the
    // view took the drop.
    static bool dropOn(MainWindow& w, const QMimeData& data, TreeNode* target)
    {
        // An item view receives its drag events through the viewport, and visualRect() is in
        // viewport coordinates. The target needs a valid row, so showAll comes before a drop.
        QWidget* viewport = w.TreePane().View()->viewport();
        const QRect row = w.TreePane().View()->visualRect(index(w, target));
        EXPECT_TRUE(row.isValid());
        const QPoint at = row.center();
        // The event is ignored before it is sent, so an accepted event afterwards means that the
        // view took it. Enter, move and drop events share the base QDropEvent, so one function
        // sends all three.
        const auto send = [&](QDropEvent&& event) {
            event.setDropAction(Qt::CopyAction);
            event.ignore();
            QApplication::sendEvent(viewport, &event);
            return event.isAccepted();
        };
        send(QDragEnterEvent(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier));
        // As in a real drag, the answer to the last move decides: if the view refuses it, no drop
        // is sent and the result is false.
        bool accepted = send(QDragMoveEvent(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier));
        if (accepted)
            accepted = send(QDropEvent(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier));
        // Sent after a drop as well as after a refusal, so the view keeps no drag state for the
        // next call.
        QDragLeaveEvent leave;
        QApplication::sendEvent(viewport, &leave);
        return accepted;
    }

    // Lists as sets: the order of siblings read back from the file is the loader's.
    static QStringList sorted(QStringList names)
    {
        // Duplicates stay in the list, so an item added twice still fails a comparison. The dashes
        // keep the depth, but which parent a row had is lost; tests that need it check Parent
        // separately.
        names.sort();
        return names;
    }

    static void showAll(MainWindow& w)
    {
        // Gives the rows below the root a place in the viewport, which dropOn needs to find its
        // target.
        w.resize(900, 900);
        w.show();
        w.categoryTree->SetExpanded(w.Collection().RootNode(), true);
    }
};

TEST_F(ClipboardCommandsTest, ACopiedSentenceGivesItsLinkOnceNamedAfterThePageAndItStays)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    LocalHttpServer server;
    server.route("/page", titled("The Page"));
    {
        MainWindow w;
        open(w, dialogs, fileName);
        switchCapture(w, true);
        QClipboard* clipboard = QGuiApplication::clipboard();

        // The assertion follows without any event processing, so the link must be in the folder by
        // the time setText returns.
        clipboard->setText("Read this: " + server.url("/page") + " and tell me.");

        ASSERT_EQ(captured(w), QStringList{server.url("/page")});
        TreeNode* node = w.Collection().clipboardCapture()->FirstChild();
        EXPECT_FALSE(node->Visible);
        EXPECT_EQ(NodeRecord(node)->BrowserID(), 100);
        // The title comes over HTTP, so events must run until the answer has arrived and the node
        // has been renamed, for ten seconds at the longest.
        EXPECT_TRUE(QTest::qWaitFor([&] { return NodeRecord(node)->Name() == "The Page"; }, 10000));

        // The same link again, in other letters, and texts that hold no link.
        clipboard->setText(server.url("/PAGE"));
        // The path /OTHER is new, so this text is not left out as a repetition: a link written
        // wholly in capitals is not taken as one. The next text holds "httpd.conf", which has a
        // dot like a host name but is no link either.
        clipboard->setText(server.url("/other").toUpper());
        clipboard->setText("Edit httpd.conf first");
        EXPECT_EQ(captured(w), QStringList{server.url("/page")});
        w.WebInfo().Runner()->WaitForAll();
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.waitUntilIdle(100); }, 5000));
        // One request in all: the repeated copies did not make the program fetch the page again.
        EXPECT_EQ(server.requests().size(), 1);
        // Closing is what writes the links to disk, so it must happen before the second window is
        // made.
        EXPECT_TRUE(w.close());
    }

    // The next run has the link, named, and capture still on.
    MainWindow again;
    EXPECT_EQ(captured(again), QStringList{server.url("/page")});
    EXPECT_EQ(NodeRecord(again.Collection().clipboardCapture()->FirstChild())->Name(), "The Page");
    EXPECT_EQ(again.Collection().clipboardCapture()->fCheckState, TreeNode::csCheckedNormal);
    // Repetitions are recognised against links read back from disk too, not only against those
    // captured in this run.
    QGuiApplication::clipboard()->setText(server.url("/PAGE") + " again");
    EXPECT_EQ(captured(again), QStringList{server.url("/page")});
}

TEST_F(ClipboardCommandsTest, SecretsAreNeverCapturedNorAnythingWhileCaptureIsOff)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    LocalHttpServer server;
    MainWindow w;
    open(w, dialogs, fileName);
    switchCapture(w, true);
    QClipboard* clipboard = QGuiApplication::clipboard();

    // A password manager's copy.
    auto* secret = new QMimeData;
    // The text is a link that would be captured but for the hint set on the next line.
    secret->setText(server.url("/manager"));
    secret->setData("x-kde-passwordManagerHint", "secret");
    // The clipboard takes ownership of the data, so nothing here deletes it.
    clipboard->setMimeData(secret);
    // The program's own copy of a password and of a login.
    TreeNode* top = find(w, "Top");
    // Password and login are given the form of links on purpose. Ordinary words would never be
    // captured, and the test would pass without proving anything.
    w.Collection().Store()->EditStringOfBookmark(server.url("/password"), w.categoryTree,
                                             BookProperties::bpPassword, top);
    w.Collection().Store()->EditStringOfBookmark(server.url("/login"), w.categoryTree, BookProperties::bpLogin,
                                             top);
    // The two commands act on the bookmark selected in the list, so the root's content is listed,
    // the row of Top selected and focused, and the list named as the view in use.
    w.TreePane().View()->setCurrentIndex(index(w, w.Collection().RootNode()));
    w.ShowFocusedFolder();
    const int row = w.bookmarkList->IndexOfNode(top);
    ASSERT_GE(row, 0);
    w.bookmarkList->SetSelected(row, true);
    w.bookmarkList->SetFocusedIndex(row);
    w.Selection().Use(ViewSelection::View::List);
    // The password is copied first and the login second, so the clipboard ends with the login; the
    // check after the loop shows that the commands really ran.
    for (const char* action : {"aPassToClipboard", "aLoginToClipboard"}) {
        ASSERT_TRUE(enabled(w, action)) << action;
        w.Commands().Named(QString::fromLatin1(action))->trigger();
    }
    EXPECT_EQ(clipboard->text(), server.url("/login"));
    EXPECT_TRUE(captured(w).isEmpty());

    // Switched off, then on again.
    switchCapture(w, false);
    clipboard->setText(server.url("/off"));
    EXPECT_TRUE(captured(w).isEmpty());
    // The clipboard still holds the /off link at this moment. The later result has only /on, so
    // switching capture on takes nothing that was copied before.
    switchCapture(w, true);
    selectInTree(w, w.Collection().clipboardCapture());
    clipboard->setText(server.url("/on"));
    EXPECT_EQ(captured(w), QStringList{server.url("/on")});
    ASSERT_EQ(w.bookmarkList->Count(), 1) << "the listed Clipboard folder shows the new link";
    EXPECT_EQ(w.bookmarkList->Node(0), w.Collection().clipboardCapture()->FirstChild());
    // Capturing /on starts a fetch of its page. The test waits for it, so that no request is under
    // way when the window and the server are destroyed.
    w.WebInfo().Runner()->WaitForAll();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !server.requests().isEmpty() && server.waitUntilIdle(100); }, 5000));
}

TEST_F(ClipboardCommandsTest, AFolderCopiedInOneWindowIsPastedWholeInAnother)
{
    CreateCollection();
    const QString second = path("second.pvdb");
    CreateCollectionFile(second);
    ScriptedDialogs dialogs;
    {
        // The first window is gone before the paste, so what is pasted can only come from the
        // clipboard, not from the tree it was copied from.
        MainWindow a;
        open(a, dialogs, fileName);
        TreeNode* work = find(a, "Work");
        TreeNode* sub = folder(a, work, "Sub");
        bookmark(a, sub, "deep");
        // The login is there to be left out: the copy in the second file is expected without it.
        a.Collection().Store()->EditStringOfBookmark("me", a.categoryTree, BookProperties::bpLogin,
                                                 find(a, "In folder"));
        selectInTree(a, work);
        ASSERT_TRUE(enabled(a, "aCopy"));
        a.action(Command::Copy)->trigger();
    }
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("application/x-pinvault-nodes"));

    MainWindow b;
    open(b, dialogs, second);
    selectInTree(b, b.Collection().TrashNode());
    EXPECT_FALSE(enabled(b, "aPaste")) << "the Trash takes no paste";
    selectInTree(b, b.Collection().RootNode());
    ASSERT_TRUE(enabled(b, "aPaste"));
    b.action(Command::Paste)->trigger();

    const QStringList pasted = sorted({"Work", "-Sub", "--deep", "-In folder"});
    // The second collection starts without nodes of its own, so these four rows are all there is.
    EXPECT_EQ(sorted(collection(b)), pasted);
    EXPECT_EQ(NodeRecord(find(b, "deep")->Parent)->Name(), "Sub");
    EXPECT_FALSE(find(b, "In folder")->Visible);
    EXPECT_FALSE(find(b, "deep")->Visible);
    EXPECT_TRUE(find(b, "Sub")->Visible);
    // The file holds the same subtree, without the login.
    QStringList expected = storedSubtree(fileName, "Work");
    expected.replaceInStrings("|001", "|000");
    EXPECT_EQ(storedSubtree(second, "Work"), expected);
    EXPECT_TRUE(expected.contains("In folder|http://a.example/|000"));
    open(b, dialogs, second);
    EXPECT_EQ(sorted(collection(b)), pasted);

    // Plain text replaces the nodes on the clipboard. The root is selected again, where Paste was
    // enabled a moment ago, so only the content can make the difference.
    QGuiApplication::clipboard()->setText("plain text");
    selectInTree(b, b.Collection().RootNode());
    EXPECT_FALSE(enabled(b, "aPaste")) << "no nodes on the clipboard";
}

TEST_F(ClipboardCommandsTest, ACopyOfATrashFolderPastedIntoTheCollectionStaysOutOfTheTrash)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    MainWindow w;
    open(w, dialogs, fileName);
    // Old is a folder in the Trash that holds "Trashed in folder".
    selectInTree(w, find(w, "Old"));
    w.action(Command::Copy)->trigger();
    selectInTree(w, find(w, "Work"));
    w.action(Command::Paste)->trigger();

    const QStringList work = sorted({"In folder", "Old", "-Trashed in folder"});
    EXPECT_EQ(sorted(subtree(w, find(w, "Work"))), work);
    // The tree in memory cannot show how the pasted rows were stored, so the file is read again.
    // The Trash must still hold the originals: this was a copy, not a move.
    open(w, dialogs, fileName);
    EXPECT_EQ(sorted(subtree(w, find(w, "Work"))), work);
    EXPECT_EQ(sorted(subtree(w, w.Collection().TrashNode())), sorted({"Old", "-Trashed in folder", "Trashed"}));
}

TEST_F(ClipboardCommandsTest, EditBoxesCopyAndPasteTheirText)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    MainWindow w;
    showAll(w);
    open(w, dialogs, fileName);
    QLineEdit* edit = w.SearchBox().cbSearchText->lineEdit();
    // The tool bar has to be visible before its box can take the keyboard.
    w.tbSearchText->show();
    edit->setText("copied words");
    w.SearchBox().cbSearchText->setFocus(); // the box hands the keys to its line edit
    ASSERT_TRUE(w.focusWidget() == w.SearchBox().cbSearchText || w.focusWidget() == edit);
    edit->selectAll();
    // Lets the action states follow the change of focus and selection before they are asked for.
    QCoreApplication::processEvents();
    ASSERT_TRUE(enabled(w, "aCopy"));
    w.action(Command::Copy)->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "copied words");
    // The box is emptied so that the text can only come back through Paste. These are the same two
    // commands that copy and paste folders when the tree has the keyboard.
    edit->clear();
    w.action(Command::Paste)->trigger();
    EXPECT_EQ(edit->text(), "copied words");
}

TEST_F(ClipboardCommandsTest, ALinkDraggedFromABrowserBecomesABookmarkNamedAfterThePage)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    MainWindow w;
    showAll(w);
    open(w, dialogs, fileName);
    TreeNode* work = find(w, "Work");

    // The same link in four formats. Only text/x-moz-url has the title on a line of its own, and
    // that is where the name is expected to come from.
    QMimeData firefox;
    firefox.setData("text/x-moz-url", MozUrl("https://news.example/story\nThe Story"));
    firefox.setData("text/uri-list", "https://news.example/story\r\n");
    firefox.setData("text/html", "<a href=\"https://news.example/story\">The Story</a>");
    firefox.setText("https://news.example/story");
    EXPECT_TRUE(dropOn(w, firefox, work));
    QMimeData chromium;
    chromium.setData("text/uri-list", "https://chromium.example/\r\n");
    chromium.setData("text/html", "<a href=\"https://chromium.example/\">Chromium</a>");
    chromium.setText("https://chromium.example/");
    EXPECT_TRUE(dropOn(w, chromium, work));
    QMimeData htmlOnly;
    htmlOnly.setHtml("<a href=\"https://html.example/\">HTML</a>");
    // The result of the drop is not checked; what counts is that no node is added, which the list
    // below shows.
    dropOn(w, htmlOnly, work);

    // A later drop goes above an earlier one. The link without a title line comes first and has an
    // empty name, although its HTML contains the word Chromium.
    EXPECT_EQ(subtree(w, work), QStringList({"", "The Story", "In folder"}));
    EXPECT_FALSE(find(w, "The Story")->Visible);
    open(w, dialogs, fileName);
    EXPECT_EQ(sorted(subtree(w, find(w, "Work"))), sorted({"", "The Story", "In folder"}));
    EXPECT_EQ(NodeRecord(find(w, "The Story"))->Link(), "https://news.example/story");
}

TEST_F(ClipboardCommandsTest, DroppedFilesBecomeWhatTheyHoldUpToAFileOfAnotherKind)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    MainWindow w;
    showAll(w);
    open(w, dialogs, fileName);
    const QString drops = path("drops/");
    writeFile("drops/Shortcut.url", "[InternetShortcut]\r\nURL=http://s.example/\r\n");
    writeFile("drops/Site.desktop", "[Desktop Entry]\nType=Link\nName=Site\nURL=http://d.example/\n");
    writeFile("drops/Saved.html", "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
                                  "<DT><A HREF=\"http://h.example/\">From HTML</A>\n</DL><p>\n");
    writeFile("drops/Folder/Inside.url", "[InternetShortcut]\r\nURL=http://f.example/\r\n");
    QDir().mkpath(drops);
    // Writes the content of Old to a file in the program's own bookmark format, which is then
    // dropped like the others.
    ASSERT_TRUE(CreateOldBookmarkFile(w.categoryTree, find(w, "Old"), drops + "Kept.pvpb"));
    // A kind of file the drop cannot turn into nodes. It stands before Later.url to show that
    // reading ends there: what came before is kept, what comes after is not read.
    writeFile("drops/picture.png", "\x89PNG\r\n");
    writeFile("drops/Later.url", "[InternetShortcut]\r\nURL=http://l.example/\r\n");
    QList<QUrl> urls;
    for (const char* name :
         {"Shortcut.url", "Site.desktop", "Saved.html", "Kept.pvpb", "Folder", "picture.png", "Later.url"})
        urls << QUrl::fromLocalFile(drops + name);
    QMimeData files;
    files.setUrls(urls);
    TreeNode* work = find(w, "Work");

    EXPECT_TRUE(dropOn(w, files, work));

    // The order is that of the dropped list, above what Work already held. A file with several
    // bookmarks becomes a folder named after the file, so the content of Old appears under Kept.
    // Neither "picture" nor "Later" is there.
    const QStringList expected{"Shortcut",           "Site",   "Saved",   "-From HTML", "Kept",
                               "-Trashed in folder", "Folder", "-Inside", "In folder"};
    EXPECT_EQ(subtree(w, work), expected);
    open(w, dialogs, fileName);
    EXPECT_EQ(sorted(subtree(w, find(w, "Work"))), sorted(expected));
    EXPECT_EQ(NodeRecord(find(w, "From HTML")->Parent)->Name(), "Saved");
    EXPECT_EQ(NodeRecord(find(w, "Inside")->Parent)->Name(), "Folder");
}

TEST_F(ClipboardCommandsTest, TheBookmarkListTakesNothingFromOtherPrograms)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    MainWindow w;
    showAll(w);
    open(w, dialogs, fileName);
    w.TreePane().View()->setCurrentIndex(index(w, w.Collection().RootNode()));
    w.ShowFocusedFolder();
    ASSERT_GT(w.bookmarkList->Count(), 0);
    // The tree makes a bookmark from this same format, so a refusal here is the list's own.
    QMimeData firefox;
    firefox.setData("text/x-moz-url", MozUrl("https://news.example/story\nThe Story"));
    QWidget* viewport = w.ListPanel().View()->viewport();
    const QPoint at = w.ListPanel().View()->visualRect(w.ListPanel().View()->model()->index(0, 0)).center();

    QDragEnterEvent enter(at, Qt::CopyAction, &firefox, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &firefox, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    // Unlike dropOn, this sends the drop even though the move was refused, so the list's handling
    // of the drop itself is tested too.
    QDropEvent drop(at, Qt::CopyAction, &firefox, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);

    EXPECT_FALSE(move.isAccepted());
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(find(w, "The Story"), nullptr);
}

TEST_F(ClipboardCommandsTest, ATreeDragFromAnotherCopyOfTheProgramAddsItsNodesAndMovesNothingHere)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    MainWindow w;
    showAll(w);
    open(w, dialogs, fileName);
    TreeNode* dest = folder(w, w.Collection().RootNode(), "Dest");
    TreeNode* work = find(w, "Work");
    // What the other copy's drag offers: its marker, naming its own model, and its nodes.
    QMimeData other;
    {
        // mimeData() hands over a new object that the caller must delete, hence the unique_ptr.
        const std::unique_ptr<QMimeData> own(w.TreePane().Model()->mimeData({index(w, work)}));
        other.setData(CategoryTreeModel::TreeNodesMimeType(), "1:other model");
        other.setData("application/x-pinvault-nodes", own->data("application/x-pinvault-nodes"));
        EXPECT_TRUE(w.TreePane().Model()->IsOwnDrag(own.get()));
        EXPECT_FALSE(w.TreePane().Model()->IsOwnDrag(&other));
    }
    // Work is selected so that a drop mistaken for a drag of this window would have something to
    // move. The target then gets a copy while Work keeps its parent.
    selectInTree(w, work);

    EXPECT_TRUE(dropOn(w, other, dest));

    EXPECT_EQ(subtree(w, dest), QStringList({"Work", "-In folder"}));
    EXPECT_EQ(work->Parent, w.Collection().RootNode()) << "the selection here stays where it is";
    open(w, dialogs, fileName);
    EXPECT_EQ(subtree(w, find(w, "Dest")), QStringList({"Work", "-In folder"}));
}

TEST_F(ClipboardCommandsTest, AListDragFromAnotherCopyOfTheProgramMovesNothingHere)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    MainWindow w;
    showAll(w);
    open(w, dialogs, fileName);
    TreeNode* dest = folder(w, w.Collection().RootNode(), "Dest");
    TreeNode* work = find(w, "Work");
    selectInTree(w, work);
    ASSERT_GT(w.bookmarkList->Count(), 0);
    // The selected item is the bait: if the marker were taken for this window's own, this item
    // would move into Dest.
    w.bookmarkList->SetSelected(0, true);
    TreeNode* listed = w.bookmarkList->Node(0);

    const std::unique_ptr<QMimeData> own(w.ListPanel().Model()->mimeData({w.ListPanel().Model()->index(0, 0)}));
    QMimeData other;
    // Only the marker is offered, with no node data beside it as in the tree drag above, so there
    // is nothing to add and the drop must be refused.
    other.setData(BookmarkListModel::ListItemsMimeType(), "1:other list");
    EXPECT_TRUE(w.ListPanel().Model()->IsOwnDrag(own.get()));
    EXPECT_FALSE(w.ListPanel().Model()->IsOwnDrag(&other));

    EXPECT_FALSE(dropOn(w, other, dest));
    EXPECT_EQ(listed->Parent, work) << "the item selected here stays where it is";
}

