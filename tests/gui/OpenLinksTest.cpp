/*
 * Drives the main window over a prepared bookmark collection and checks what opening a link does:
 * which program gets which arguments, what is counted in the database and which browser actions
 * are on. Fake browsers and ini files are in place before a test builds its MainWindow; then
 * open() loads the collection and clickInList() selects a bookmark as a user would. Results are
 * read back from the start logs of the fake browsers, from the SQLite file through a second
 * connection, and from the window's live objects. Two tests put a recorder in place of the process
 * launch and see the arguments without running a program.
 */
#include "CategoryTreeFixture.h"
#include "FakeBrowsers.h"
#include "ScriptedDialogs.h"

#include "browsers/BrowserSet.h"
#include "browsers/DefaultBrowser.h"
#include "browsers/FirefoxBrowser.h"
#include "browsers/OperaBrowser.h"
#include "common/INI.h"
#include "model/BookmarkList.h"
#include "platform/Shell.h"
#include "store/sqlite/SQLiteStatement.h"
#include "ui/Main/BrowserCommands.h"
#include "ui/Main/CategoryTreeDelegate.h"
#include "ui/Main/MainMenus.h"
#include "ui/ImageLists.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>

// Links open in fake browsers: scripts on a PATH of the test's own that write down their
// argument lists; the desktop's default browser is named by the temporary HOME.
class OpenLinksTest : public CategoryTreeFixture
{
protected:
    // The base fixture comes first, since the paths below are built from its dir. The ini files
    // have to be written here because each test creates its MainWindow afterwards and expects
    // these values in it.
    void SetUp() override
    {
        CategoryTreeFixture::SetUp();
        CreateCollection();
        machine = std::make_unique<FakeBrowsers>(dir.path() + "/machine");
        firefox = machine->AddBrowser("firefox");
        // This entry makes Firefox the desktop's default browser, which the tests rely on wherever
        // a bookmark has no browser of its own.
        machine->SetDefaultBrowser(QDir::homePath(), "firefox.desktop", "firefox %u");
        operaPortable = machine->AddBrowser("opera-portable");
        // The quotes keep "my p" together: it has to reach the browser as a single argument after
        // -P, not as two.
        writeFile("Firefox.ini", "[PARAMETER]\nINSTALLED=--new-tab -P \"my p\"\n");
        // Only the portable side of Opera gets a program and a parameter. The installed side has
        // no executable, which the "open with" test depends on.
        writeFile("Opera.ini", "[PATH]\nRelativePathExe=" + operaPortable.toUtf8() +
                                   "\n[PARAMETER]\nPORTABLE=--private\n");
    }
    // The fakes live in a folder below dir, so they are released before the base fixture ends.
    void TearDown() override
    {
        machine.reset();
        CategoryTreeFixture::TearDown();
    }

    // The answer for the file dialog is queued before the action is triggered, because the dialog
    // asks for it while trigger() is still running.
    void open(MainWindow& w)
    {
        dialogs.pickFile(fileName);
        w.action(Command::OpenCollection)->trigger();
        w.show();
    }

    // What a click on a bookmark in the list does, after a click on its folder.
    static void clickInList(MainWindow& w, TreeNode* node)
    {
        w.TreePane().View()->setCurrentIndex(index(w, node->Parent));
        w.ShowFocusedFolder();
        // The row is only known after ShowFocusedFolder() has filled the list with the parent's
        // content. A failed ASSERT leaves this helper alone; the calling test goes on.
        const int row = w.bookmarkList->IndexOfNode(node);
        ASSERT_GE(row, 0);
        // Clearing first leaves exactly one bookmark selected. A test that needs two has to add
        // the second after this call.
        w.bookmarkList->ClearSelection();
        w.bookmarkList->SetSelected(row, true);
        w.bookmarkList->SetFocusedIndex(row);
        w.ListPanel().View()->setFocus();
        // Names the list as the view whose selection counts. The menu signal after it brings the
        // enabled and checked states of the browser actions up to date, as opening the menu would,
        // so tests can read them right away.
        w.Selection().Use(ViewSelection::View::List);
        Q_EMIT w.Menus().pmCategory->aboutToShow();
    }

    // The starts of `browser` once `count` have been written down (the browser runs on its
    // own; the wait is generous and only ends early).
    QStringList startsOf(const QString& browser, int count) const
    {
        // At least `count` starts are awaited, so a surplus start already logged also comes back
        // and breaks the caller's comparison. On a timeout the failure is noted and the shorter
        // list is still returned, which shows what did arrive.
        if (!QTest::qWaitFor([&]() { return machine->Starts(browser).size() >= count; }, 30000))
            ADD_FAILURE() << "fewer than " << count << " starts of " << browser.toStdString();
        return machine->Starts(browser);
    }

    // Reads through its own read-only connection, so a value counts only once it is in the file. A
    // name without a row gives a null string, and toInt() on that is 0, the same as for an empty
    // column.
    QString stored(const QString& name, const QString& column) const
    {
        SQLiteDatabase db(fileName, SQLiteDatabase::omReadOnly);
        // The column name is joined into the statement because SQL can bind values but not
        // identifiers; the bookmark's name is bound.
        SQLiteStatement row = db.Prepare("SELECT " + column + " FROM DataTable WHERE name = ?1");
        row.BindText(1, name);
        return row.Step() ? row.AsText(0) : QString();
    }

    ScriptedDialogs dialogs;
    std::unique_ptr<FakeBrowsers> machine;
    QString firefox, operaPortable;
};

TEST_F(OpenLinksTest, EnterOpensTheLinkInTheDefaultBrowserAsOneArgumentAndCountsTheVisit)
{
    MainWindow w;
    open(w);
    ASSERT_NE(w.Browsers().Default(), nullptr);
    // Id 2 is Firefox, found through the desktop entry written in SetUp.
    EXPECT_EQ(w.Browsers().Default()->ID(), 2);
    TreeNode* node = find(w, "In folder");
    clickInList(w, node);
    QTest::keyClick(w.ListPanel().View(), Qt::Key_Return);

    // The log joins the arguments of one start with '|'. So "-P|my p" shows that the quoted value
    // from Firefox.ini stayed whole, and the link stands first as an argument of its own.
    EXPECT_EQ(startsOf("firefox", 1), QStringList({"http://a.example/|--new-tab|-P|my p"}));
    EXPECT_EQ(NodeRecord(node)->Hits(), 1);
    EXPECT_EQ(stored("In folder", "hits"), "1");
    // An empty or missing value converts to 0.0, so anything else proves that the visit time was
    // written.
    EXPECT_NE(stored("In folder", "lastvisit").toDouble(), 0.0);
    EXPECT_EQ(stored("Top", "hits").toInt(), 0);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(OpenLinksTest, SetBrowserBindsEachSelectedBookmarkAndItOpensWithThatSide)
{
    MainWindow w;
    open(w);
    TreeNode* top = find(w, "Top");
    TreeNode* blank = find(w, "Blank");
    clickInList(w, blank);
    clickInList(w, top);
    // The second clickInList() dropped "Blank" from the selection, so it is added again here. Now
    // two bookmarks are selected and "Top" has the focus.
    w.bookmarkList->SetSelected(w.bookmarkList->IndexOfNode(blank), true);
    // The id and the portable flag together choose the action: 3 with true is portable Opera, 3
    // with false the installed one.
    QAction* operaPortableAction = w.Commands().BrowserAction(BrowserCommand::SetBrowser, 3, true);
    ASSERT_NE(operaPortableAction, nullptr);
    EXPECT_EQ(operaPortableAction->text(), "Opera PORTABLE");
    ASSERT_TRUE(operaPortableAction->isEnabled());
    operaPortableAction->trigger();
    EXPECT_EQ(stored("Top", "imageindex"), "3");
    EXPECT_NE(stored("Top", "portablebrowser").toInt(), 0);
    EXPECT_FALSE(operaPortableAction->isChecked()); // checked marks one bookmark only
    // Each selected item shows its own bookmark, bound.
    for (TreeNode* n : {top, blank}) {
        // The row is looked up again and its name compared with the node's record, so a binding
        // that landed on a neighbouring row would be noticed.
        const BookmarkRecord* item = w.bookmarkList->Item(w.bookmarkList->IndexOfNode(n));
        EXPECT_EQ(item->Name(), NodeRecord(n)->Name());
        EXPECT_EQ(item->ImageIndex(), 3);
        EXPECT_EQ(stored(item->Name(), "imageindex"), "3");
    }
    // With "Blank" deselected only "Top" is left, and the menu signal has to be sent again for the
    // check mark to follow. The installed action of the same id must stay unchecked: a matching id
    // is not enough without the matching side.
    w.bookmarkList->SetSelected(w.bookmarkList->IndexOfNode(blank), false);
    Q_EMIT w.Menus().pmCategory->aboutToShow();
    EXPECT_TRUE(operaPortableAction->isChecked());
    EXPECT_FALSE(w.Commands().BrowserAction(BrowserCommand::SetBrowser, 3, false)->isChecked());

    w.Browsing().OpenSelected(ViewSelection::View::List);
    // Opera reads every argument that starts with '-' as a switch: the link comes after "--".
    EXPECT_EQ(startsOf("opera-portable", 1),
              QStringList({"--private|--|https://b.example/path?q=1&r=%C3%A4"}));

    // Unbinding writes -1 as the browser and clears the portable flag with it. No menu signal
    // follows, so the check mark must come from the trigger itself.
    w.action(Command::DefaultBrowser)->trigger();
    EXPECT_EQ(stored("Top", "imageindex"), "-1");
    EXPECT_EQ(stored("Top", "portablebrowser").toInt(), 0);
    EXPECT_TRUE(w.action(Command::DefaultBrowser)->isChecked());
}

TEST_F(OpenLinksTest, SetBrowserIsOffForFoldersAndBrowserSections)
{
    MainWindow w;
    open(w);
    w.TreePane().View()->setCurrentIndex(index(w, find(w, "Work")));
    w.ShowFocusedFolder();
    w.Selection().Use(ViewSelection::View::Tree);
    Q_EMIT w.Menus().pmCategory->aboutToShow();
    EXPECT_FALSE(w.Commands().BrowserAction(BrowserCommand::SetBrowser, 2, false)->isEnabled());
    EXPECT_FALSE(w.action(Command::DefaultBrowser)->isEnabled());

    auto* record = new BookmarkRecord;
    record->SetName("From Firefox");
    record->SetLink("http://f.example/");
    record->SetBrowserID(2);
    // The bookmark goes below Firefox's installed section and not into the collection's own
    // folders. Its action is off although the id matches, but it stays visible, unlike an entry
    // that does not apply at all.
    TreeNode* read = AddNodeToVT(w.categoryTree, w.Browsers().Firefox()->InstallNode(), record);
    clickInList(w, read);
    EXPECT_FALSE(w.Commands().BrowserAction(BrowserCommand::SetBrowser, 2, false)->isEnabled());
    EXPECT_TRUE(w.Commands().BrowserAction(BrowserCommand::SetBrowser, 2, false)->isVisible());
}

TEST_F(OpenLinksTest, OpenWithOnAFolderOpensItsOwnBookmarksOnly)
{
    MainWindow w;
    open(w);
    TreeNode* work = find(w, "Work");
    // "deeper" lies one level further down. If opening a folder went into its subfolders, the log
    // would hold a start more than the two compared at the end.
    bookmark(w, folder(w, work, "Inner"), "deeper");
    w.TreePane().View()->setCurrentIndex(index(w, work));
    w.ShowFocusedFolder();
    w.Selection().Use(ViewSelection::View::Tree);
    Q_EMIT w.Menus().pmCategory->aboutToShow();
    EXPECT_FALSE(w.Commands().BrowserAction(BrowserCommand::OpenWith, 3, false)->isEnabled()); // Opera has no installed executable here
    ASSERT_TRUE(w.Commands().BrowserAction(BrowserCommand::OpenWith, 2, false)->isEnabled());
    w.Commands().BrowserAction(BrowserCommand::OpenWith, 2, false)->trigger();
    // Then the "Top" bookmark through the list: its start is written after the first.
    clickInList(w, find(w, "Top"));
    w.Commands().BrowserAction(BrowserCommand::OpenWith, 2, false)->trigger();
    EXPECT_EQ(startsOf("firefox", 2), QStringList({"http://a.example/|--new-tab|-P|my p",
                                                   "https://b.example/path?q=1&r=%C3%A4|--new-tab|-P|my p"}));
}

TEST_F(OpenLinksTest, NothingStartsOrCountsWithoutABrowserOrForALinkThatReadsAsAnOption)
{
    QStringList started;
    // Stands in for the process launch as long as it lives, and returning true reports each start
    // as successful. The list is declared before it because the lambda refers to it.
    Shell::ScopedLauncher recorder([&](const QString& program, const QStringList& args) {
        started << program + ' ' + args.join(' ');
        return true;
    });
    MainWindow w;
    open(w);
    TreeNode* option = bookmark(w, find(w, "Work"), "option");
    // The link is set in the record and in the store, so both agree whichever of them is read when
    // the bookmark is opened.
    NodeRecord(option)->SetLink("--remote-debugging-port=9222");
    w.Collection().Store()->EditStringOfBookmark("--remote-debugging-port=9222", w.categoryTree,
                                             BookProperties::bpLink, option);
    clickInList(w, option);
    QTest::keyClick(w.ListPanel().View(), Qt::Key_Return);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains("--remote-debugging-port=9222"));
    EXPECT_TRUE(dialogs.messages[0].contains("http, https, ftp, file"));

    // The program disappears after the window has loaded its browsers, so its absence has to be
    // noticed at the moment of opening.
    QFile::remove(firefox);
    QStringList shown;
    // Notes the dialog's name and answers Rejected without running it; a real modal dialog would
    // wait for input for ever.
    w.Modal().ExecDialog = [&](QDialog* dialog) {
        shown << dialog->objectName();
        return int(QDialog::Rejected);
    };
    clickInList(w, find(w, "In folder"));
    QTest::keyClick(w.ListPanel().View(), Qt::Key_Return);
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(dialogs.messages[1], "Browser not found!");
    // Then the options dialog, where the browser paths are set.
    EXPECT_EQ(shown, QStringList{"fOptions"});
    // Covers both attempts, the refused link and the missing browser. Neither may count as a
    // visit, since nothing was started.
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(stored("In folder", "hits").toInt(), 0);
    EXPECT_EQ(NodeRecord(option)->Hits(), 0);
}

TEST_F(OpenLinksTest, RunFavoritesOpensEachFavoriteWithItsOwnBrowser)
{
    QStringList started;
    Shell::ScopedLauncher recorder([&](const QString& program, const QStringList& args) {
        started << program + ' ' + args.join(' ');
        return true;
    });
    MainWindow w;
    open(w);
    for (const char* name : {"In folder", "Top"})
        w.Collection().Store()->EditBooleanOfBookmark(true, w.categoryTree, BookProperties::bpFavorite,
                                                  find(w, name));
    // "Top" is bound to portable Opera by two separate values, the id 3 and the portable flag,
    // while "In folder" keeps no browser of its own and falls back to the default.
    w.Collection().Store()->EditIntegerOfBookmark(3, w.categoryTree, BookProperties::bpImageIndex,
                                              find(w, "Top"));
    w.Collection().Store()->EditBooleanOfBookmark(true, w.categoryTree, BookProperties::bpPortableBrowser,
                                              find(w, "Top"));
    w.action(Command::RunFavorites)->trigger();
    // A favourite without a browser of its own takes the default browser's program alone.
    EXPECT_EQ(started, QStringList({firefox + " http://a.example/",
                                    operaPortable + " --private -- https://b.example/path?q=1&r=%C3%A4"}));
}

TEST_F(OpenLinksTest, BrowserSectionsFollowTheirCheckBoxesAndKeepThemInTheirSettings)
{
    {
        // The window lives in an inner scope, so it is gone before Firefox.ini is read and the
        // checks see what was left on disk.
        MainWindow w;
        open(w);
        TreeNode* installed = w.Browsers().Firefox()->InstallNode();
        ASSERT_NE(installed, nullptr);
        EXPECT_EQ(NodeRecord(installed->Parent)->Name(), "Firefox");
        EXPECT_EQ(installed->Parent->Parent, w.categoryTree->RootNode());
        w.TreePane().Model()->setData(index(w, installed), Qt::Unchecked, Qt::CheckStateRole);
        EXPECT_FALSE(w.Browsers().Firefox()->UseInstalled());

        w.TreePane().View()->setCurrentIndex(index(w, w.Browsers().Firefox()->PortableNode()));
        w.ShowFocusedFolder();
        w.TreePane().View()->setFocus();
        w.Selection().Use(ViewSelection::View::Tree);
        Q_EMIT w.Menus().pmCategory->aboutToShow();
        EXPECT_TRUE(w.action(Command::Refresh)->isVisible());
        EXPECT_TRUE(w.Menu("pmBrowserStore")->menuAction()->isVisible());

        // Three candidates go in, one of which does not exist. The submenu must leave that one
        // out, and it shows Firefox before Opera although the list had them the other way round.
        w.Browsers().Firefox()->browser().Portable().BrowsersList() = {operaPortable, dir.path() + "/gone",
                                                                       firefox};
        QMenu menu;
        ASSERT_TRUE(w.Browsing().FillStoreMenu(w.Browsers().Firefox()->PortableNode(), &menu));
        // The submenu is taken by position, so an entry added at the top of the store menu would
        // shift this index.
        QMenu* browsers = menu.actions()[1]->menu();
        ASSERT_NE(browsers, nullptr);
        QStringList listed;
        for (QAction* a : browsers->actions())
            listed << a->text();
        EXPECT_EQ(listed, QStringList({firefox, operaPortable}));
        browsers->actions()[0]->trigger();
        EXPECT_EQ(w.Browsers().Firefox()->browser().Portable().Path(), firefox);
    }
    const IniFile ini(path("Firefox.ini"));
    EXPECT_EQ(ini.ReadString("INSTALLED", "USE", ""), "0");
    EXPECT_EQ(ini.ReadString("PORTABLE", "USE", ""), "1");
    EXPECT_EQ(ini.ReadString("SYSTEM_BROWSER", "PATH", ""), firefox);
}

// "Export HTML" offers each browser's section whose store is there, and writes that
// section alone.
TEST_F(OpenLinksTest, ABrowserSectionIsExportedWhenItsStoreIsThere)
{
    // The store has to exist before the export menu is about to show, because that is when the
    // actions are switched on or off. A bare "{}" is enough for it to count as there; Chrome gets
    // no file and stays off.
    QDir().mkpath(QDir::homePath() + "/.config/opera");
    QFile store(QDir::homePath() + "/.config/opera/Bookmarks");
    ASSERT_TRUE(store.open(QIODevice::WriteOnly));
    store.write("{}");
    store.close();
    MainWindow w;
    open(w);
    QAction* opera = w.Commands().BrowserAction(BrowserCommand::ExportToHtml, 3, false);
    QAction* chrome = w.Commands().BrowserAction(BrowserCommand::ExportToHtml, 4, false);
    ASSERT_NE(opera, nullptr);
    ASSERT_NE(chrome, nullptr);
    EXPECT_TRUE(w.Menu("miExportHTML")->actions().contains(opera));
    // Each browser's actions carry its picture, as the set-browser buttons show it.
    for (const char* name : {"aExportToHtml3", "aOpenWith3P", "aSetBrowser3"})
        EXPECT_EQ(w.Commands().Named(QString::fromLatin1(name))->icon().cacheKey(),
                  ImageLists::Icon(ImageLists::iml_browsers, 3).cacheKey())
            << name;
    Q_EMIT w.Menu("miExportHTML")->aboutToShow();
    EXPECT_TRUE(opera->isEnabled());
    EXPECT_FALSE(chrome->isEnabled());

    const QString out = path("opera.html");
    dialogs.pickFile(out);
    opera->trigger();
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(
        text.contains("<DT><H3>" + NodeRecord(w.Browsers().Opera()->InstallNode())->Name() + "</H3>"));
    EXPECT_FALSE(text.contains("Portable")); // the node alone, not the siblings after it
    EXPECT_FALSE(text.contains("Favorites"));
}

// The store nodes of a browser's section carry a "..." button that opens their menu;
// folders have none.
TEST_F(OpenLinksTest, TheStoreNodesHaveAButtonThatOpensTheirMenu)
{
    MainWindow w;
    open(w);
    w.resize(900, 700);
    QStringList shown;
    // Collects the captions instead of opening the menu, which would block. The list only grows,
    // so the folder, which must add nothing, is clicked before the browser's node.
    w.Modal().ExecMenu = [&shown](QMenu* menu, const QPoint&) {
        for (const QAction* a : menu->actions())
            shown << a->text();
    };
    auto clickButton = [&w](TreeNode* node) {
        const QModelIndex row = index(w, node);
        // visualRect() gives an empty rectangle for a row inside a collapsed parent, so the row is
        // expanded and scrolled into view before the button's place is worked out.
        w.TreePane().View()->expand(row.parent());
        w.TreePane().View()->scrollTo(row);
        // The rectangle is computed for folders as well. The click on "Work" therefore hits the
        // very spot where a store node has its button.
        const QRect button = CategoryTreeDelegate::ButtonRect(w.TreePane().View()->visualRect(row));
        QTest::mouseClick(w.TreePane().View()->viewport(), Qt::LeftButton, {}, button.center());
    };
    clickButton(find(w, "Work"));
    EXPECT_TRUE(shown.isEmpty());
    clickButton(w.Browsers().Firefox()->InstallNode());
    EXPECT_FALSE(shown.isEmpty());
}
