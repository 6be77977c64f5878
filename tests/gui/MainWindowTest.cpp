/*
 * Tests the main window as a whole: its first state, its menus and commands, toolbar and skins,
 * closing, the tray, help and the activity display. Each test starts in a temporary program
 * directory, and files that the window should find at start are written before it is built.
 * Commands are triggered through their actions, while dialogs and launched programs are caught by
 * handlers that record them. Settings are followed through a close into the ini file and, where a
 * restart matters, into a second window.
 */
#include "ScriptedDialogs.h"
#include "TempProgramDirectory.h"

#include "browsers/BrowserSet.h"
#include "browsers/DefaultBrowser.h"
#include "common/Globals.h"
#include "common/INI.h"
#include "model/CategoryTree.h"
#include "platform/Shell.h"
#include "store/BookmarkCollection.h"
#include "ui/Main/CategoryTreeModel.h"
#include "ui/Main/StatusActivityPanel.h"
#include "ui/Main/BookmarkListPanel.h"
#include "ui/Main/CategoryTreePane.h"
#include "ui/Main/CollectionWidget.h"
#include "ui/Main/EditCommands.h"
#include "MainWindowParts.h"
#include "ui/Main/ResultPanel.h"
#include "ui/Main/StatusPanels.h"
#include "ui/Main/TrayIcon.h"
#include "ui/Main/WebInfoCommands.h"
#include "webinfo/WebInfoRuns.h"

#include <QAction>
#include <QActionGroup>
#include <QSet>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QTreeView>

#include <algorithm>

class MainWindowTest : public TempProgramDirectory
{
protected:
    void TearDown() override
    {
        // Closing to the tray and the skin are globals that single tests change, so they go back
        // to their defaults for the tests that follow.
        CLOSETOTRAY = false;
        SkinName = "Pinvault";
        TempProgramDirectory::TearDown();
    }

    // Lists the tree's rows from top to bottom, one dash for each level, as in "Monitoring",
    // "-Clipboard". It walks the model, so rows below a collapsed folder are listed as well.
    QStringList visibleTree(const MainWindow& w)
    {
        QStringList out;
        const auto* model = w.TreePane().Model();
        // A std::function, because the walk calls itself by name, which a lambda held in an auto
        // variable cannot do.
        std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int level) {
            for (int r = 0; r < model->rowCount(parent); ++r) {
                const QModelIndex i = model->index(r, 0, parent);
                out << QString(level, '-') + i.data().toString();
                walk(i, level + 1);
            }
        };
        // An invalid index stands for the invisible parent of the top rows.
        walk({}, 0);
        return out;
    }
};

TEST_F(MainWindowTest, StartsWithCaptionRootAndSpecialFoldersInOrder)
{
    MainWindow w;
    EXPECT_EQ(w.windowTitle(), QString("Pinvault ") + PINVAULT_VERSION);
    // The browser sections follow the collection's top level.
    EXPECT_EQ(visibleTree(w),
              QStringList({"Bookmarks", "Favorites", "Monitoring", "-Clipboard", "Reports", "-Most visited",
                           "-Dead links", "Search result", "Trash", "", "Internet Explorer", "-Installed",
                           "-Portable", "Firefox", "-Installed", "-Portable", "Opera", "-Installed", "-Portable",
                           "Chrome", "-Installed", "-Portable"}));
    // The focus is checked twice, in the category tree's own record and in the view, because the
    // two are kept separately.
    EXPECT_EQ(w.categoryTree->FocusedNode(), w.Collection().RootNode());
    EXPECT_EQ(w.TreePane().View()->currentIndex().data().toString(), "Bookmarks");
    // Nothing in the test creates these folders; the start has to.
    for (const char* folder : {"BACKUP", "Favicon", "Thumbnails", "Tag", "Skin"})
        EXPECT_TRUE(QFileInfo(path(folder)).isDir()) << folder;
}

// Many desktops name Chromium their default browser: the window starts there and takes
// Chrome's entry of its browser list for it.
TEST_F(MainWindowTest, StartsOnADesktopWhoseDefaultBrowserIsChromium)
{
    const QString home = qEnvironmentVariable("HOME");
    ASSERT_TRUE(QDir().mkpath(home + "/.local/share/applications"));
    // The desktop's list of defaults names an entry file only; the entry itself must lie in the
    // applications folder to be found by that name.
    writeFile(home + "/.config/mimeapps.list", "[Default Applications]\nx-scheme-handler/http=chromium.desktop\n");
    writeFile(home + "/.local/share/applications/chromium.desktop",
              "[Desktop Entry]\nType=Application\nName=Chromium\nExec=/usr/bin/chromium %U\n");
    MainWindow w;
    ASSERT_NE(w.Browsers().Default(), nullptr);
    // The browser list has no Chromium of its own, so the name must be that of Chrome's entry.
    EXPECT_EQ(w.Browsers().Default()->desktopBrowser().Name(), "Chrome");
}

TEST_F(MainWindowTest, CloseWritesTheCollectionIniAndTheNextStartRestoresIt)
{
    {
        MainWindow w;
        TreeNode* clipboard = w.Collection().clipboardCapture();
        const QModelIndex index = w.TreePane().Model()->indexFromNode(clipboard);
        // Sets the check state through the model, the way a click on the box would.
        ASSERT_TRUE(w.TreePane().Model()->setData(index, Qt::Checked, Qt::CheckStateRole));
        // Goes through the view, so the next line also tests that the category tree follows the
        // view's current row.
        w.TreePane().View()->setCurrentIndex(w.TreePane().Model()->indexFromNode(w.Collection().TrashNode()));
        EXPECT_EQ(w.categoryTree->FocusedNode(), w.Collection().TrashNode());
        EXPECT_TRUE(w.close());
    }
    IniFile ini(path("Pinvault.ini"));
    // The path of a category ends each part with a backslash, and a special folder at the top
    // level has no "Bookmarks" before it.
    EXPECT_EQ(ini.ReadString("PROGRAM", "SELECTED", ""), "Trash\\");
    EXPECT_EQ(ini.ReadString("CAPTURE", "CLIPBOARD", ""), "1");
    EXPECT_EQ(ini.ReadString("PATH", "USERELATIVE", ""), "0");
    // Only the presence of these keys is asked for; their values are left open here.
    EXPECT_TRUE(ini.ValueExists("PATH", "RELATIVEPATH"));
    EXPECT_TRUE(ini.ValueExists("BOOKMARK", "FILE"));

    // A second window in the same directory stands for the next start; it must find both the
    // ticked box and the focused folder.
    MainWindow again;
    const QModelIndex clipboard = again.TreePane().Model()->indexFromNode(again.Collection().clipboardCapture());
    EXPECT_EQ(clipboard.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(again.categoryTree->FocusedNode(), again.Collection().TrashNode());
}

TEST_F(MainWindowTest, AStaleStoredCategoryFocusesTheRoot)
{
    // A new collection has no such folder, so the path leads nowhere and the focus must settle on
    // the root instead of on nothing.
    IniFile(path("Pinvault.ini")).WriteString("PROGRAM", "SELECTED", "Bookmarks\\Gone\\");
    MainWindow w;
    EXPECT_EQ(w.categoryTree->FocusedNode(), w.Collection().RootNode());
}

TEST_F(MainWindowTest, DamagedIniFileStillStarts)
{
    // The length is given because the second byte is zero: without it the array would end there
    // and the damaged text behind it would never reach the file.
    writeFile("Pinvault.ini", QByteArray("\xFF\x00garbage[[[\n=\n[PROGRAM\nSELECTED", 30));
    MainWindow w;
    EXPECT_EQ(w.categoryTree->FocusedNode(), w.Collection().RootNode());
}

TEST_F(MainWindowTest, MenusCarryTheDocumentedActionsWithTheirCaptionsAndKeys)
{
    MainWindow w;
    const struct
    {
        const char* name;
        const char* caption;
        const char* shortcut;
    } actions[] = {{"aOpen", "Open...", "Ctrl+O"},
                   {"aFind", "Find", "Ctrl+F"},
                   {"aFindSelected", "Find selected", "F3"},
                   {"aGoToBookmarkPos", "Go to bookmark position", "F4"},
                   {"aFindDuplicates", "Duplicates", "Ctrl+D"},
                   {"actThumbnail", "Thumbnails", "Ctrl+T"},
                   {"aZoomExtraLarge", "Extra large", "Ctrl+Shift+3"},
                   {"actZoomSmall", "Small", "Ctrl+Shift+0"},
                   {"miTagImageManager", "Tags", "F6"},
                   {"actGetAll", "Get all", "Ctrl+Shift+G"},
                   {"aRunFavorite", "Run Favorites", "Ctrl+Alt+F"},
                   {"aHelp", "Help", "F1"},
                   {"aRefresh", "Refresh", "F5"},
                   {"pmiAddNewBookmark", "Bookmark", "Ins"},
                   {"pmiAddNewFolder", "Folder", "Ctrl+Ins"},
                   {"aCopy", "Copy", "Ctrl+C"}};
    for (const auto& a : actions) {
        QAction* action = w.Commands().Named(QString::fromLatin1(a.name));
        // An ASSERT with the name, since the lines below use the pointer and the table does not
        // show which row failed.
        ASSERT_NE(action, nullptr) << a.name;
        EXPECT_EQ(action->text(), a.caption);
        // Both sides are compared as key sequences, so the spelling of a key in the table does not
        // have to match the one in the program.
        EXPECT_EQ(action->shortcut(), QKeySequence(a.shortcut)) << a.name;
    }
    EXPECT_TRUE(w.action(Command::About)->isEnabled());
    EXPECT_TRUE(w.action(Command::Exit)->isEnabled());

    QStringList menus;
    // The order counts too: the list is compared as a whole, from left to right.
    for (QAction* a : w.menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, QStringList({"File", "Edit", "Search", "View", "Tools", "Help"}));
}

// Every row of the command table is an action of the window under its design name, and
// each one does something when triggered ("Skin" opens its menu of skins instead;
// "Synchronize" has no command and stays disabled).
TEST_F(MainWindowTest, EveryCommandOfTheTableIsNamedAndHandled)
{
    MainWindow w;
    // Only the handlers of the window and of its components (the objects it owns that are
    // no widget, action or group, and the components that are widgets or live beside
    // their widgets) count: menus, buttons and groups listen too.
    QList<QObject*> handlers{&w, &w.Results(), &w.Centre(), &w.ListPanel(), &w.TreePane(), &w.Edit()};
    // children() gives direct children only, so an object deeper down counts only if the list
    // above names it.
    for (QObject* child : w.children())
        if (!child->isWidgetType() && !qobject_cast<QAction*>(child) && !qobject_cast<QActionGroup*>(child))
            handlers << child;
    const auto handled = [&](QAction* action) {
        // disconnect returns true when there was a connection to cut, which makes it a test for a
        // handler. It also removes that connection, so each action can be asked once, and this
        // window is of no use for triggering commands afterwards.
        return std::any_of(handlers.cbegin(), handlers.cend(), [action](QObject* handler) {
            return QObject::disconnect(action, &QAction::triggered, handler, nullptr);
        });
    };
    QSet<QString> names;
    for (const CommandRow& row : CommandTable()) {
        QAction* action = w.action(row.Id);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->objectName(), row.ObjectName);
        EXPECT_EQ(w.Commands().Named(QString::fromLatin1(row.ObjectName)), action);
        names << action->objectName();
        // The two exceptions are checked for what they do instead: one must carry a menu, the
        // other must be disabled.
        if (row.Id == Command::Skin)
            EXPECT_NE(action->menu(), nullptr);
        else if (row.Id == Command::SyncToolbarVisible)
            EXPECT_FALSE(action->isEnabled());
        else
            EXPECT_TRUE(handled(action)) << row.ObjectName;
    }
    // A set drops repeated names, so its size matches the number of commands only if each has a
    // name of its own and a row in the table.
    EXPECT_EQ(names.size(), qsizetype(Command::Count));
}

TEST_F(MainWindowTest, ToolbarSizesAndTheSkinMenu)
{
    // Four folders, of which the menu must show two: names such as "__history" and ".hidden" are
    // no skins.
    QDir().mkpath(path("Skin/Blue/48x48"));
    QDir().mkpath(path("Skin/Pinvault"));
    QDir().mkpath(path("Skin/__history"));
    QDir().mkpath(path("Skin/.hidden"));
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    // The picture lies in a folder named after its size, and 48 is the icon size of the medium
    // toolbar chosen below.
    ASSERT_TRUE(image.save(path("Skin/Blue/48x48/open.ico"), "ICO"));
    writeFile("Skin/Blue/48x48/save.ico", "not a picture");

    MainWindow w;
    QStringList skins;
    for (QAction* a : w.Menu("miSkin")->actions())
        skins << a->text();
    // The default skin comes first although "Blue" sorts before it.
    EXPECT_EQ(skins, QStringList({"Pinvault", "Blue"}));
    EXPECT_TRUE(w.Menu("miSkin")->actions().first()->isChecked());
    EXPECT_EQ(w.tbMain->iconSize(), QSize(75, 75));

    // Blue has pictures for 48 pixels only, so the toolbar is set to that size before the skin is
    // changed.
    w.action(Command::MediumToolbar)->trigger();
    EXPECT_EQ(w.ToolbarSize(), 2);
    EXPECT_EQ(w.tbMain->iconSize(), QSize(48, 48));
    // Kept from before the change of skin, to show that the icon was really replaced.
    const qint64 defaultOpen = w.action(Command::OpenCollection)->icon().pixmap(48).toImage().cacheKey();
    w.Menu("miSkin")->actions().last()->trigger();
    EXPECT_EQ(SkinName, "Blue");
    const QImage open = w.action(Command::OpenCollection)->icon().pixmap(48).toImage();
    EXPECT_NE(open.cacheKey(), defaultOpen);
    // The skin's picture is filled with one colour, so a single pixel from the middle is enough to
    // recognise it.
    EXPECT_EQ(QColor(open.pixel(24, 24)), QColor(Qt::blue));
    EXPECT_FALSE(w.action(Command::SaveCollectionAs)->icon().isNull()); // a broken picture keeps the default

    w.action(Command::SmallToolbar)->trigger();
    EXPECT_EQ(w.tbMain->iconSize(), QSize(16, 16));
    // At the small size the skin command is off, and it comes back with the large one below.
    EXPECT_FALSE(w.action(Command::Skin)->isEnabled());
    w.action(Command::HideToolbar)->trigger();
    EXPECT_TRUE(w.tbMain->isHidden());
    w.action(Command::LargeToolbar)->trigger();
    EXPECT_FALSE(w.tbMain->isHidden());
    EXPECT_TRUE(w.action(Command::Skin)->isEnabled());

    w.action(Command::ShowToolbarCaptions)->trigger();
    EXPECT_EQ(w.tbMain->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    // A second trigger takes the captions away again, so the action works as a switch.
    w.action(Command::ShowToolbarCaptions)->trigger();
    EXPECT_EQ(w.tbMain->toolButtonStyle(), Qt::ToolButtonIconOnly);
}

TEST_F(MainWindowTest, CloseToTrayHidesButExitCloses)
{
    MainWindow w;
    w.show();
    CLOSETOTRAY = true;
    // close() returns false because the window refuses to close and hides instead. Nothing is
    // saved at that point, as the absent ini file shows.
    EXPECT_FALSE(w.close());
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(QFile::exists(path("Pinvault.ini")));

    w.show();
    // The flag for the tray is still set here, so Exit has to get past it and go through the close
    // that writes the settings.
    w.action(Command::Exit)->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(QFile::exists(path("Pinvault.ini")));
}

TEST_F(MainWindowTest, TrayClickHidesAnActiveWindowAndShowsAHiddenOne)
{
    MainWindow w;
    w.show();
    w.activateWindow();
    w.Tray().fToTray = true; // the click on the tray icon took the activation away
    w.Tray().ToggleFromTray();
    EXPECT_FALSE(w.isVisible());
    // The window is hidden now, so the same call takes the other way and shows it.
    w.Tray().ToggleFromTray();
    EXPECT_TRUE(w.isVisible());
}

TEST_F(MainWindowTest, AboutShowsNameAndVersion)
{
    MainWindow w;
    QStringList texts;
    QString title;
    // The texts are copied while the dialog is being run, since it need not exist any longer once
    // the action returns.
    w.Modal().ExecDialog = [&](QDialog* dialog) {
        title = dialog->windowTitle();
        for (QLabel* label : dialog->findChildren<QLabel*>())
            texts << label->text();
        return int(QDialog::Accepted);
    };
    w.action(Command::About)->trigger();
    EXPECT_EQ(title, "About");
    EXPECT_TRUE(texts.contains("Pinvault"));
    // The version must be the label right after "version:". If both were absent, this would
    // compare 0 with -1 and still fail.
    EXPECT_EQ(texts.indexOf("version:") + 1, texts.indexOf(PINVAULT_VERSION));
}

TEST_F(MainWindowTest, UnwritableSettingsAtCloseAreReportedAndClosingGoesOn)
{
    // Declared before the window, so it is still there for a message that comes up while the
    // window closes or is destroyed.
    ScriptedDialogs dialogs;
    MainWindow w;
    // A folder in the file's place cannot be replaced, whoever runs the tests.
    QDir().mkpath(path("Pinvault.ini"));
    // The failed save must not keep the window open, so close() still returns true and the user
    // gets one message.
    EXPECT_TRUE(w.close());
    EXPECT_EQ(dialogs.messages, QStringList({"Program options not saved"}));
}

TEST_F(MainWindowTest, HelpOpensTheLocalPagesElseTheSupportPage)
{
    QStringList started;
    // Takes the place of the real launcher until the end of the test, so no browser opens.
    // Returning true reports each start as a success.
    Shell::ScopedLauncher launcher([&](const QString& program, const QStringList& args) {
        started << program + ' ' + args.join(' ');
        return true;
    });
    MainWindow w;
    w.action(Command::Help)->trigger();
    ASSERT_EQ(started.size(), 1);
    // Each record begins with the program that was started, so only the end of it, the page, is
    // compared.
    EXPECT_TRUE(started[0].endsWith("https://pinvault.example/support")) << started[0].toStdString();

    // Written after the window was built, so the command has to read the address when it is
    // triggered.
    IniFile(ProgramOptions).WriteString("LINKS", "HOMEPAGE", "https://example.org/home");
    w.action(Command::WebPage)->trigger();
    // value() gives an empty string if nothing was started, so the test fails here instead of
    // reading past the end.
    EXPECT_TRUE(started.value(1).endsWith("https://example.org/home"));

    writeFile("Help/index.html", "<html></html>");
    // The same command as at the beginning now prefers the local page, so the choice is made anew
    // at each trigger.
    w.action(Command::Help)->trigger();
    EXPECT_TRUE(started.value(2).endsWith(path("Help/index.html"))) << started.value(2).toStdString();
}

TEST_F(MainWindowTest, StatusBarAnimatesWhileWebInformationRuns)
{
    MainWindow w;
    EXPECT_FALSE(w.Status().activityTimer.isActive());
    WebInfoRuns& runs = WebInfoRuns::Instance();
    // The handle has to go back to RunFinished. The runs are counted in one object for the whole
    // program, so a run left open would still be active in the next test.
    const int handle = runs.RunStarted([] {});
    EXPECT_TRUE(w.Status().activityTimer.isActive());
    EXPECT_EQ(w.Status().activityTimer.interval(), 150);
    // The frames are advanced by hand. No events are processed here, so the timer cannot add a
    // step and the frame numbers are exact.
    w.Status().AdvanceActivityFrame();
    w.Status().AdvanceActivityFrame();
    EXPECT_EQ(w.Status().sbActivity->Frame(), 2);
    EXPECT_EQ(w.Status().sbActivity->Text(), "Get webpage info");
    // Six more steps after the two above make 8, which wraps round to frame 0.
    for (int i = 0; i < 6; ++i)
        w.Status().AdvanceActivityFrame();
    EXPECT_EQ(w.Status().sbActivity->Frame(), 0); // frames 0 to 7 in turn
    // The last run has ended, so the timer must stop and the text must go with it.
    runs.RunFinished(handle);
    EXPECT_FALSE(w.Status().activityTimer.isActive());
    EXPECT_EQ(w.Status().sbActivity->Text(), "");
}
