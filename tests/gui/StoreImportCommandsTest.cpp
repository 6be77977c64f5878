// The window's imports of browser stores, driven through their actions.
#include "CategoryTreeFixture.h"
#include "ChromiumBookmarks.h"
#include "FirefoxPlaces.h"
#include "ScriptedDialogs.h"

#include "browsers/BrowserSet.h"
#include "browsers/FirefoxBrowser.h"
#include "browsers/InternetExplorerBrowser.h"
#include "ui/Main/BrowserCommands.h"

#include <QAction>
#include <QDir>

class StoreImportCommandsTest : public CategoryTreeFixture
{
protected:
    // Opens the fixture's collection file through the menu action. The file choice is queued
    // before the trigger because the dialog is answered while the action runs. Calling it a second
    // time loads the file again, which the tests use to check what was stored.
    void open(MainWindow& w, ScriptedDialogs& dialogs)
    {
        dialogs.pickFile(fileName);
        w.action(Command::OpenCollection)->trigger();
    }

    // A folder of Internet shortcuts: News/n.url and top.url.
    QString favourites(const QString& name)
    {
        // The file name without its extension becomes the bookmark's name, so n.url arrives as
        // "n".
        writeFile(name + "/News/n.url", "[InternetShortcut]\r\nURL=http://news.example/\r\n");
        writeFile(name + "/top.url", "[InternetShortcut]\r\nURL=http://top.example/\r\n");
        return path(name);
    }
};

TEST_F(StoreImportCommandsTest, FavoritesFolderImportsIntoAFolderOfItsNameAndAgainAddsNothing)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    MainWindow w;
    open(w, dialogs);
    const QString folder = favourites("Links");
    for (int i = 0; i < 2; ++i) {
        // Each trigger uses up one scripted answer, so the folder is queued anew in both rounds.
        // The second round finds "Links" filled and must leave it as it is.
        dialogs.pickFolder(folder);
        w.action(Command::ImportURIExplorer)->trigger();
    }
    // One dash stands for one level: "--n" lies in News, which lies in Links. The first four
    // entries come from the created collection.
    const QStringList expected{"Work", "-In folder", "Top", "Blank", "Links", "-News", "--n", "-top"};
    EXPECT_EQ(collection(w), expected);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();

    // Cancelled, or given what is no folder: nothing happens.
    dialogs.pickFolder(QString());
    w.action(Command::ImportURIExplorer)->trigger();
    dialogs.pickFolder(path("missing"));
    w.action(Command::ImportURIExplorer)->trigger();
    EXPECT_EQ(collection(w), expected);

    // What was imported is in the file.
    open(w, dialogs);
    EXPECT_EQ(collection(w), expected);
}

TEST_F(StoreImportCommandsTest, ABrowserEntryImportsItsStoreIntoAFolderNamedLikeTheEntry)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    MainWindow w;
    open(w, dialogs);
    // Entry 1 is Internet Explorer. The last argument chooses between the installed browser
    // (false) and the portable one (true), which have separate stores and separate actions.
    QAction* installed = w.Commands().BrowserAction(BrowserCommand::Import, 1, false);
    QAction* portable = w.Commands().BrowserAction(BrowserCommand::Import, 1, true);
    ASSERT_TRUE(installed && portable);
    // The enabled state is worked out from the store paths on this call, so it is repeated after
    // the path has changed.
    w.Browsing().UpdateActions();
    EXPECT_FALSE(portable->isEnabled()); // no store yet

    w.Browsers().IExplorer()->Bookmarks().Portable().SetPath(favourites("Stick") + '/');
    w.Browsing().UpdateActions();
    EXPECT_TRUE(portable->isEnabled());
    // Only the portable path was set, so the entry of the installed browser stays disabled.
    EXPECT_FALSE(installed->isEnabled());
    portable->trigger();
    // The listing leaves out the folder itself, so its direct children carry no dash.
    EXPECT_EQ(subtree(w, find(w, "Internet Explorer PORTABLE")), QStringList({"News", "-n", "top"}));
    EXPECT_TRUE(NodeRecord(find(w, "Internet Explorer PORTABLE"))->Bold());
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
}

TEST_F(StoreImportCommandsTest, AFileOfTheWrongKindEndsInAMessageAndAnEmptyFolder)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    MainWindow w;
    open(w, dialogs);
    // An Opera text file of old, offered by the Opera command: no JSON reader takes it.
    writeFile("opera6.adr", "Opera Hotlist version 2.0\n\n#URL\n\tNAME=A\n\tURL=http://a.example/\n");
    dialogs.pickFile(path("opera6.adr"));
    w.action(Command::ImportADROpera)->trigger();
    // An assertion that ends the test, since the next line reads the first message.
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains("opera6.adr")) << dialogs.errors[0].toStdString();
    // The folder is named after the file without its extension. It is created although reading
    // fails, and stays empty.
    EXPECT_EQ(subtree(w, find(w, "opera6")), QStringList());

    writeFile("places.sqlite", "not a database at all");
    dialogs.pickFile(path("places.sqlite"));
    w.action(Command::ImportSQLiteFirefox)->trigger();
    // The messages add up over the test: one from the Opera file and one from this one.
    EXPECT_EQ(dialogs.errors.size(), 2);
}

TEST_F(StoreImportCommandsTest, FirefoxAndChromeStoresImportFromTheirEntriesAndCommands)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    MainWindow w;
    open(w, dialogs);
    QDir().mkpath(path("profile"));
    {
        // The block ends the life of the database writer before the import opens the same file.
        FirefoxPlaces places(path("profile/places.sqlite"));
        places.addBookmark(FirefoxPlaces::Toolbar, "Wiki", "http://wiki.example/");
        // Firefox ties a tag to the address and not to the bookmark, so the import has to join the
        // two for "Wiki" to arrive with "docs".
        places.addTag("http://wiki.example/", "docs");
    }
    w.Browsers().Firefox()->Bookmarks().Installed().SetPath(path("profile/places.sqlite"));
    w.Browsing().UpdateActions();
    w.Commands().BrowserAction(BrowserCommand::Import, 2, false)->trigger();
    TreeNode* firefox = find(w, "Firefox");
    ASSERT_TRUE(firefox);
    // The three standard folders appear even when empty, and the tag adds no folder of its own.
    EXPECT_EQ(subtree(w, firefox), QStringList({"Bookmarks Menu", "Bookmarks Toolbar", "-Wiki", "Other Bookmarks"}));
    EXPECT_EQ(NodeRecord(find(w, "Wiki"))->Tag(), "docs");
    // The record carries 0 and not the entry's number, which is 2.
    EXPECT_EQ(NodeRecord(find(w, "Wiki"))->BrowserID(), 0);

    ChromiumBookmarks chromium;
    // The first list fills the bookmarks bar and the second, empty one the other bookmarks, whose
    // folder is imported all the same. The file has no extension, so the target folder is called
    // "Bookmarks".
    writeFile("Chrome/Bookmarks", chromium.File({chromium.Url("Mail", "http://mail.example/")}, {}));
    dialogs.pickFile(path("Chrome/Bookmarks"));
    w.action(Command::ImportJSONChrome)->trigger();
    EXPECT_EQ(subtree(w, find(w, "Bookmarks")), QStringList({"Lesezeichenleiste", "-Mail", "Weitere Lesezeichen"}));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();

    // Both are in the file.
    open(w, dialogs);
    // The folders and the bookmark count alike: three folders and Wiki here, two folders and Mail
    // below.
    EXPECT_EQ(subtree(w, find(w, "Firefox")).size(), 4);
    EXPECT_EQ(subtree(w, find(w, "Bookmarks")).size(), 3);
}
