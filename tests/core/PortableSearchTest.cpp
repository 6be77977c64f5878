/*
 * Lays out small folder trees on a pretend drive, walks them for browser executables and bookmark
 * stores, and checks which candidates each browser ends up with. Files are made with put(),
 * search() walks the drive and apply() turns the result into the candidate lists held by the
 * browser set. Some tests skip the walk and hand a made-up result straight to the list builders,
 * to pin their rules on duplicates and sub-folders. The drive path and the cancel flag belong to
 * the fixture, so a test can change either before or during a walk.
 */
#include "FakeBrowsers.h"
#include "TempProgramDirectory.h"

#include "browsers/BrowserObject.h"
#include "browsers/BrowserSet.h"
#include "browsers/ChromeBrowser.h"
#include "browsers/FirefoxBrowser.h"
#include "browsers/InternetExplorerBrowser.h"
#include "browsers/OperaBrowser.h"
#include "browsers/PortableSearch.h"
#include "model/CategoryTree.h"

#include <QDir>
#include <QFile>

// The four browsers of the registry on a machine of the test's own, and a drive of
// portable programs in a temporary folder.
class PortableSearchTest : public TempProgramDirectory
{
protected:
    // The base class goes first because the folders made here lie in its temporary directory.
    // TearDown undoes the steps in reverse order.
    void SetUp() override
    {
        TempProgramDirectory::SetUp();
        machine = std::make_unique<FakeBrowsers>(dir.path() + "/machine");
        usb = dir.path() + "/usb";
        QDir().mkpath(usb);
        browsers = std::make_unique<BrowserSet>(&tree);
    }
    void TearDown() override
    {
        browsers.reset();
        machine.reset();
        TempProgramDirectory::TearDown();
    }

    // A file on the drive; with `executable` it carries the execute bit.
    QString put(const QString& name, bool executable = false) const
    {
        const QString file = usb + '/' + name;
        FakeBrowsers::Write(file, "x");
        // setPermissions replaces the whole set, so a file made without `executable` has no
        // execute bit, whatever the defaults of the system are.
        QFileDevice::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        QFile::setPermissions(file, permissions);
        return file;
    }

    // The walk gets the fixture's own flag, so a progress callback can set `cancel` while the walk
    // is running.
    PortableSearchResult search(const std::function<void(int)>& progress = {}) const
    {
        return SearchPortableFolder(usb, PortableSearchPatterns(*browsers), cancel, progress);
    }

    // Puts the walk's result into every browser's candidate lists, as the dialog does.
    void apply(const PortableSearchResult& found) const
    {
        // Ids start at 1, as 0 stands for no browser, and Count() itself is already past the last
        // one.
        for (int id = 1; id < BrowserRegistry::Count(); ++id) {
            CreateBrowsersPathList(*browsers, found, id);
            CreateBookmarksPathList(*browsers, found, id);
        }
    }

    std::unique_ptr<FakeBrowsers> machine;
    // Declared before `browsers`, which holds its address, so that it is destroyed after it.
    CategoryTree tree;
    std::unique_ptr<BrowserSet> browsers;
    QString usb;
    std::atomic<bool> cancel{false};
};

TEST_F(PortableSearchTest, KeywordsNameTheExecutablesOfEachBrowser)
{
    // Ids are 1 Internet Explorer, 2 Firefox, 3 Opera and 4 Chrome. The paths need not exist, as
    // only their text is judged. Two rules are at work: a keyword followed by ".exe" may stand
    // anywhere in the path in any letter case, while names without ".exe" are judged by the file
    // name alone. So "/d/firefox/firefox.exe.bak" matches, but "/d/firefox/run-mozilla.sh" does
    // not, although its folder is called firefox.
    const struct
    {
        int id;
        const char* path;
        bool found;
    } cases[] = {
        {2, "/d/PortableApps/FirefoxPortable/FirefoxPortable.exe", true},
        {2, "/d/PortableApps/FirefoxPortable/App/Firefox/firefox.exe", true},
        {2, "/d/Tools/MyFirefox.EXE", true},     // a substring of the whole path
        {2, "/d/firefox/helper.exe", false},     // the keyword must come right before ".exe"
        {2, "/d/firefox/firefox.exe.bak", true}, // ... anywhere in the path
        {2, "/d/linux/firefox-bin", true},
        {2, "/d/linux/FirefoxPortable.AppImage", true},
        {2, "/d/linux/start-firefox.sh", true},
        {2, "/d/linux/firefox", true},
        {2, "/d/firefox/run-mozilla.sh", false}, // the name, not the folder, is looked at
        {2, "/d/firefox/firefox.desktop", false},
        {2, "/d/chrome.exe", false},
        {3, "/d/Opera/opera", true},
        {3, "/d/OperaPortable.exe", true},
        {4, "/opt/google/chrome/chrome", true},
        {4, "/d/GoogleChromePortable.exe", true},
        {4, "/d/chrome/chrome-sandbox", false},
        {1, "/d/Internet Explorer/IEXPLORE.EXE", true},
        {1, "/d/ie8.exe", true},
        {1, "/d/ie10.exe", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FoundKeyword(BrowserKeywords(c.id), QString::fromUtf8(c.path)), c.found)
            << c.id << " " << c.path;
    // Ids on either side of the valid range give an empty keyword list, not an error.
    EXPECT_TRUE(BrowserKeywords(0).empty());
    EXPECT_TRUE(BrowserKeywords(5).empty());
}

// A drive prepared for the other system: its ".exe" files are found without execute bit.
TEST_F(PortableSearchTest, AWalkListsEachBrowsersExecutablesAndStores)
{
    const QString ffLauncher = put("PortableApps/FirefoxPortable/FirefoxPortable.exe");
    const QString ffInner = put("PortableApps/FirefoxPortable/App/Firefox/firefox.exe");
    const QString places = put("PortableApps/FirefoxPortable/Data/profile/places.sqlite");
    const QString myFirefox = put("Tools/myfirefox.exe");
    const QString chromeLauncher = put("PortableApps/GoogleChromePortable/GoogleChromePortable.exe");
    const QString chromeStore = put("PortableApps/GoogleChromePortable/Data/profile/Default/Bookmarks");
    // Not expected in any list: an executable lying directly in the searched folder is passed
    // over, whereas a store in the same place counts.
    put("opera.exe");                            // directly in the searched folder
    const QString looseStore = put("Bookmarks"); // so is this store, which is found
    // Two folders with shortcuts, one inside the other. Sub holds two of them but may appear only
    // once.
    put("Favorites/a.url");
    put("Favorites/Sub/b.url");
    put("Favorites/Sub/c.URL");
    put("Favorites/notes.txt");

    const PortableSearchResult found = search();
    EXPECT_FALSE(found.Cancelled);
    // A leftover entry, planted to show that the lists are replaced and not added to.
    browsers->Firefox()->browser().Portable().BrowsersList() = {"/stale/firefox.exe"};
    apply(found);

    // The order is part of the result: the files of a folder come before its sub-folders, and a
    // sub-folder is finished before its next sibling starts. That puts the launcher before the
    // inner firefox.exe, and both before Tools.
    EXPECT_EQ(browsers->Firefox()->browser().Portable().BrowsersList(),
              QStringList({ffLauncher, ffInner, myFirefox}));
    EXPECT_EQ(browsers->Firefox()->Bookmarks().Portable().BookmarksList(), QStringList({places}));
    // Executables and stores are counted together: three programs and one places.sqlite.
    EXPECT_EQ(PortableCandidateCount(*browsers, 2), 4);
    EXPECT_TRUE(browsers->Opera()->browser().Portable().BrowsersList().isEmpty());
    // Opera and Chrome look for the same store name.
    EXPECT_EQ(browsers->Opera()->Bookmarks().Portable().BookmarksList(),
              QStringList({looseStore, chromeStore}));
    EXPECT_EQ(browsers->Chrome()->Bookmarks().Portable().BookmarksList(),
              QStringList({looseStore, chromeStore}));
    EXPECT_EQ(browsers->Chrome()->browser().Portable().BrowsersList(), QStringList({chromeLauncher}));
    // Internet Explorer's store is a folder of shortcuts, listed once.
    EXPECT_EQ(browsers->IExplorer()->Bookmarks().Portable().BookmarksList(),
              QStringList({usb + "/Favorites/", usb + "/Favorites/Sub/"}));
    EXPECT_TRUE(browsers->IExplorer()->browser().Portable().BrowsersList().isEmpty());
    // No executable, but two folders of shortcuts.
    EXPECT_EQ(PortableCandidateCount(*browsers, 1), 2);
}

// This system's launchers need the execute bit; the same names without it are data.
TEST_F(PortableSearchTest, LaunchersWithoutExtensionNeedTheExecuteBit)
{
    const QString bin = put("linux/firefox/firefox-bin", true);
    const QString plain = put("linux/firefox/firefox", true);
    // Executable, yet not listed, because its name lacks the keyword and the folder name does not
    // help.
    put("linux/firefox/run-mozilla.sh", true);
    const QString image = put("linux/FirefoxPortable.AppImage", true);
    put("linux/copies/firefox-bin");
    put("linux/copies/FirefoxPortable.AppImage");
    const QString chrome = put("linux/chrome/chrome", true);
    const QString opera = put("linux/opera/opera", true);
    put("firefox", true); // directly in the searched folder

    apply(search());
    // The image lies one level higher and so comes first; within linux/firefox the names are
    // sorted, "firefox" before "firefox-bin".
    EXPECT_EQ(browsers->Firefox()->browser().Portable().BrowsersList(), QStringList({image, plain, bin}));
    EXPECT_EQ(browsers->Chrome()->browser().Portable().BrowsersList(), QStringList({chrome}));
    EXPECT_EQ(browsers->Opera()->browser().Portable().BrowsersList(), QStringList({opera}));
}

TEST_F(PortableSearchTest, FavoritesFoldersReplaceTheirSubFoldersFoundBeforeThem)
{
    // Each shortcut contributes its folder. A folder that arrives removes the sub-folders already
    // listed, but one listed earlier does not keep its sub-folders out. So "/f/a.url" then
    // "/f/s/b.url" gives both folders, while the reverse order leaves only "/f/". In the last case
    // "/F/s/" stays, since it does not begin with "/f/" as written. Blanks around a path are
    // dropped.
    const struct
    {
        QStringList shortcuts;
        QStringList stores;
    } cases[] = {
        {{"/f/a.url", "/f/s/b.url"}, {"/f/", "/f/s/"}},
        {{"/f/s/b.url", "/f/a.url"}, {"/f/"}},
        {{"/f/a.url", "/f/b.url", " /g/c.url "}, {"/f/", "/g/"}},
        {{"/F/s/b.url", "/f/a.url"}, {"/F/s/", "/f/"}}, // folder names are compared as written
    };
    for (const auto& c : cases) {
        PortableSearchResult found;
        found.Browsers.append({1, {}, c.shortcuts});
        // The same browser set serves all cases, so each call must also clear what the case before
        // it left.
        CreateBookmarksPathList(*browsers, found, 1);
        EXPECT_EQ(browsers->IExplorer()->Bookmarks().Portable().BookmarksList(), c.stores)
            << c.shortcuts.join(',').toStdString();
    }
}

TEST_F(PortableSearchTest, StoresAreListedOnceRegardlessOfLetterCase)
{
    PortableSearchResult found;
    // The second entry differs from the first only in its leading blank and letter case, so it is
    // dropped and the first spelling stays. Favorites folders, by contrast, are compared by exact
    // letters.
    found.Browsers.append({2, {}, {"/a/places.sqlite", " /A/Places.sqlite", "/b/places.sqlite"}});
    browsers->Firefox()->Bookmarks().Portable().BookmarksList() = {"/old/places.sqlite"};
    CreateBookmarksPathList(*browsers, found, 2);
    EXPECT_EQ(browsers->Firefox()->Bookmarks().Portable().BookmarksList(),
              QStringList({"/a/places.sqlite", "/b/places.sqlite"}));
    // A walk that had nothing to say about a browser leaves it without candidates.
    CreateBookmarksPathList(*browsers, PortableSearchResult{}, 2);
    EXPECT_TRUE(browsers->Firefox()->Bookmarks().Portable().BookmarksList().isEmpty());
}

TEST_F(PortableSearchTest, ALinkBackUpTheTreeIsWalkedOnce)
{
    const QString store = put("a/b/c/places.sqlite");
    // The first link leads from a/b/loop back up to a and would make the walk endless if it were
    // followed blindly. The second gives a/b/c another name, a/again.
    ASSERT_TRUE(QFile::link(usb + "/a", usb + "/a/b/loop"));
    ASSERT_TRUE(QFile::link(usb + "/a/b/c", usb + "/a/again"));
    const PortableSearchResult found = search();
    EXPECT_EQ(found.Folders, 4); // the drive, a, b, c
    ASSERT_NE(found.Of(2), nullptr);
    EXPECT_EQ(found.Of(2)->Stores.size(), 1);
    // Only the end of the path is checked, because folder c can be reached under either name and
    // the walk may take it by the link.
    EXPECT_TRUE(found.Of(2)->Stores.value(0).endsWith("/places.sqlite"));
}

TEST_F(PortableSearchTest, CancelStopsTheWalkEarly)
{
    put("one/places.sqlite");
    put("two/places.sqlite");
    int reported = 0;
    // The callback runs once the first folder has been counted, and setting the flag there keeps
    // the walk out of "one" and "two". Browser 2 still has its entry in the result, only with no
    // stores.
    const PortableSearchResult found = search([&](int folders) {
        reported = folders;
        cancel = true;
    });
    EXPECT_TRUE(found.Cancelled);
    EXPECT_EQ(found.Folders, 1);
    EXPECT_EQ(reported, 1);
    EXPECT_TRUE(found.Of(2)->Stores.isEmpty());

    // The flag stays set until someone clears it; without this line the second walk would be
    // cancelled too.
    cancel = false;
    const PortableSearchResult whole = search();
    EXPECT_FALSE(whole.Cancelled);
    // The drive itself, "one" and "two".
    EXPECT_EQ(whole.Folders, 3);
    EXPECT_EQ(whole.Of(2)->Stores, QStringList({usb + "/one/places.sqlite", usb + "/two/places.sqlite"}));
}

TEST_F(PortableSearchTest, AMissingFolderFindsNothing)
{
    usb += "/gone";
    const PortableSearchResult found = search();
    EXPECT_EQ(found.Folders, 0);
    // Each browser has an entry even when nothing was found, so Of(id) can be used without a check
    // for ids 1 to 4.
    EXPECT_EQ(found.Browsers.size(), 4);
    for (const PortableCandidates& candidates : found.Browsers)
        EXPECT_TRUE(candidates.Executables.isEmpty() && candidates.Stores.isEmpty()) << candidates.ID;
}

// A picked store is read again into the portable node of that browser only.
TEST_F(PortableSearchTest, ImportByIndexRereadsThatStoreOfThatBrowser)
{
    const QString store = put("Data/places.sqlite");
    // SetPath only picks the store. The node's record takes the path over on import, which is why
    // Chrome's record is still empty after the import for Firefox.
    browsers->Firefox()->Bookmarks().Portable().SetPath(store);
    browsers->Chrome()->Bookmarks().Portable().SetPath(usb + "/Bookmarks");
    ImportBookmarksByIndexAndPortable(*browsers, 2, true);
    EXPECT_EQ(NodeRecord(browsers->Firefox()->PortableNode())->Path(), store);
    EXPECT_EQ(NodeRecord(browsers->Chrome()->PortableNode())->Path(), "");
    ImportBookmarksByIndexAndPortable(*browsers, 7, true); // no browser: nothing happens
    ImportBookmarksByIndexAndPortable(*browsers, 4, true);
    EXPECT_EQ(NodeRecord(browsers->Chrome()->PortableNode())->Path(), usb + "/Bookmarks");
}
