// Firefox places files: what the section and an import show of them, the roots and tags of
// current and old files, a store Firefox is writing through its WAL, and damaged files.
#include "FakeBrowsers.h"
#include "FirefoxPlaces.h"
#include "TreePersistenceFixture.h"

#include "browsers/FirefoxBrowser.h"
#include "browsers/FirefoxStore.h"
#include "common/Globals.h"
#include "model/TreeHelpers.h"
#include "platform/ProcessFolder.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace TreeFixture;

namespace {

// One line per node below `top` in tree order: "-" per level, the name, then for a folder
// its comment and for a bookmark "*", link, tag and comment.
QStringList Lines(const CategoryTree& tree, TreeNode* top)
{
    // An empty comment or tag still gets its bar, so a bare folder reads "Work|" and a bookmark
    // always has four fields.
    QStringList out;
    // Levels count from the tree's root. Taking off the level of `top` and one more gives its
    // direct children no dash and a grandchild one.
    const int base = tree.GetNodeLevel(top);
    // The first node after the whole subtree. When `top` is the last branch there is no such node,
    // so the loops also stop when `n` runs out.
    TreeNode* end = tree.GetNextNoChild(top);
    for (TreeNode* n = tree.GetNext(top); n && n != end; n = tree.GetNext(n)) {
        const BookmarkRecord* r = NodeRecord(n);
        const QString name = QString(tree.GetNodeLevel(n) - base - 1, '-') + r->Name();
        out << (r->Folder() ? QStringList{name, r->Comment()}
                            : QStringList{name + '*', r->Link(), r->Tag(), r->Comment()})
                   .join('|');
    }
    return out;
}

// Records below `top` that break the rule of a read with `id`: browser id, editability.
int RecordsNotOf(const CategoryTree& tree, TreeNode* top, int id)
{
    // With id 2 a record counts as wrong if it has another browser id or can be edited; with id 0
    // it counts if it cannot be edited. A record that breaks both halves counts once.
    int wrong = 0;
    TreeNode* end = tree.GetNextNoChild(top);
    for (TreeNode* n = tree.GetNext(top); n && n != end; n = tree.GetNext(n))
        if (NodeRecord(n)->BrowserID() != id || NodeRecord(n)->Editable() != (id == 0))
            ++wrong;
    return wrong;
}

class FirefoxStoreTest : public TreePersistenceTest
{
protected:
    // Adds a folder on each call, so a test that reads several files gives each one its own
    // target.
    TreeNode* section() { return add(root(), QStringLiteral("Firefox"), true); }
    QString places() const { return path(QStringLiteral("places.sqlite")); }
    QStringList filesIn(const QString& folder) const
    {
        // Subfolders are not listed, and a folder that does not exist also gives an empty list. An
        // empty result therefore means only that no file lies directly in `folder`.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
};

} // namespace

// The totals include the three root folders: Menu, Toolbar and Other Bookmarks plus "Work" make 4
// folders. The bookmark below Mobile appears neither in the totals nor in the tree, which leaves 4
// bookmarks.
TEST_F(FirefoxStoreTest, FoldersBookmarksTagsAndDescriptionsOfACurrentFile)
{
    qint64 work = 0, docs = 0, news = 0;
    {
        // The writer lives in its own block so that it is gone before the file is read below.
        FirefoxPlaces f(places());
        work = f.addFolder(FirefoxPlaces::Menu, QStringLiteral("Work"));
        docs = f.addBookmark(work, QStringLiteral("Docs"), QStringLiteral("https://docs.example/"));
        // A separator gives no node, so "Say" directly follows "Work" in the expected lines and is
        // the last child of the menu.
        f.addSeparator(FirefoxPlaces::Menu);
        // The title holds characters written as "#$" and four hex digits. They come back decoded:
        // 0022 is a double quote and 0021 an exclamation mark, which gives: Say "hi!
        news = f.addBookmark(FirefoxPlaces::Menu, QStringLiteral("Say #$0022hi#$0021"),
                             QStringLiteral("https://news.example/"));
        f.addBookmark(FirefoxPlaces::Toolbar, QStringLiteral("Daily"),
                      QStringLiteral("https://daily.example/"));
        // The same link as "Docs" but in another folder. Both are kept, since a repeated link is
        // dropped only within one folder.
        f.addBookmark(FirefoxPlaces::Unfiled, QStringLiteral("Docs again"),
                      QStringLiteral("https://docs.example/"));
        f.addBookmark(FirefoxPlaces::Mobile, QStringLiteral("Phone"),
                      QStringLiteral("https://phone.example/"));
        // Tags belong to a link, not to one bookmark, so "manual" shows on both bookmarks of
        // docs.example. The two tags of news.example come out in the order they were added, "news
        // daily", not sorted.
        f.addTag(QStringLiteral("https://news.example/"), QStringLiteral("news"))
            .addTag(QStringLiteral("https://docs.example/"), QStringLiteral("manual"))
            .addTag(QStringLiteral("https://news.example/"), QStringLiteral("daily"));
        f.addDescription(work, QStringLiteral("the job")).addDescription(docs, QStringLiteral("how to"));
    }
    TreeNode* node = section();
    const ImportResult result = LoadSQLite(tree.get(), node, places(), 2);

    EXPECT_EQ(result.Error, "");
    EXPECT_EQ(result.Folders, 4);
    EXPECT_EQ(result.Bookmarks, 4);
    EXPECT_EQ(Lines(*tree, node),
              QStringList({"Bookmarks Menu|", "-Work|the job", "--Docs*|https://docs.example/|manual|how to",
                           "-Say \"hi!*|https://news.example/|news daily|", "Bookmarks Toolbar|",
                           "-Daily*|https://daily.example/||", "Other Bookmarks|",
                           "-Docs again*|https://docs.example/|manual|"}));
    EXPECT_EQ(RecordsNotOf(*tree, node, 2), 0);
    const std::vector<TreeNode*>& tops = node->ChildList();
    ASSERT_EQ(tops.size(), 3u);
    // Path() carries the row id of the entry in the places file as text, for roots, folders and
    // bookmarks alike.
    EXPECT_EQ(NodeRecord(tops[0])->Path(), QString::number(FirefoxPlaces::Menu));
    EXPECT_EQ(NodeRecord(Child(tops[0], QStringLiteral("Work")))->Path(), QString::number(work));
    EXPECT_EQ(NodeRecord(tops[0]->ChildList().back())->Path(), QString::number(news));
    EXPECT_TRUE(NodeRecord(tops[1])->Toolbar());
    EXPECT_FALSE(NodeRecord(tops[1])->OtherBookmarks());
    EXPECT_TRUE(NodeRecord(tops[2])->OtherBookmarks());
    EXPECT_FALSE(NodeRecord(tops[0])->Toolbar() || NodeRecord(tops[0])->OtherBookmarks());
    for (TreeNode* top : tops)
        EXPECT_TRUE(top->Expanded);
}

// What is left out here is dropped silently, except for the repeated link, which is counted. The
// roots stay in the tree even when nothing is below them.
TEST_F(FirefoxStoreTest, HeadlinesSmartBookmarksAndRepeatedLinksAreLeftOut)
{
    {
        FirefoxPlaces f(places());
        // The folder goes with its whole content, so one bookmark lies directly in it and another
        // one level deeper in "Inside".
        const qint64 feed = f.addFolder(FirefoxPlaces::Toolbar, QStringLiteral("Latest Headlines"));
        f.addBookmark(f.addFolder(feed, QStringLiteral("Inside")), QStringLiteral("deep"),
                      QStringLiteral("https://deep.example/"));
        f.addBookmark(feed, QStringLiteral("item"), QStringLiteral("https://feed.example/1"));
        // A link that starts with "place:" is a query that Firefox runs, not a page to open.
        f.addBookmark(FirefoxPlaces::Toolbar, QStringLiteral("Most Visited"),
                      QStringLiteral("place:sort=8&maxResults=10"));
        f.addBookmark(FirefoxPlaces::Toolbar, QStringLiteral("Site"),
                      QStringLiteral("https://site.example/"));
        // Differs from "Site" only in its name and in the case of the link. The first one read
        // stays and this one makes Duplicates 1.
        f.addBookmark(FirefoxPlaces::Toolbar, QStringLiteral("Site twice"),
                      QStringLiteral("HTTPS://SITE.example/"));
    }
    TreeNode* node = section();
    const ImportResult result = LoadSQLite(tree.get(), node, places(), 2);
    EXPECT_EQ(result.Duplicates, 1);
    EXPECT_EQ(Lines(*tree, node), QStringList({"Bookmarks Menu|", "Bookmarks Toolbar|",
                                               "-Site*|https://site.example/||", "Other Bookmarks|"}));
}

TEST_F(FirefoxStoreTest, FilesWithoutGuidsFindRootsAndTagsByTitle)
{
    {
        FirefoxPlaces f(places(), FirefoxPlaces::Legacy);
        // Other Bookmarks is filled before the menu, yet the menu comes first in the result: the
        // order of the roots does not depend on the order of the rows added here.
        const qint64 work = f.addFolder(FirefoxPlaces::Unfiled, QStringLiteral("Work"));
        f.addBookmark(work, QStringLiteral("Docs"), QStringLiteral("https://docs.example/"));
        f.addBookmark(FirefoxPlaces::Menu, QStringLiteral("Docs"), QStringLiteral("https://docs.example/"));
        f.addTag(QStringLiteral("https://docs.example/"), QStringLiteral("manual"));
    }
    TreeNode* node = section();
    EXPECT_EQ(LoadSQLite(tree.get(), node, places(), 2).Error, "");
    EXPECT_EQ(Lines(*tree, node),
              QStringList({"Bookmarks Menu|", "-Docs*|https://docs.example/|manual|", "Bookmarks Toolbar|",
                           "Other Bookmarks|", "-Work|", "--Docs*|https://docs.example/|manual|"}));
}

TEST_F(FirefoxStoreTest, ImportingTwiceIntoTheCollectionAddsNothingNew)
{
    {
        FirefoxPlaces f(places());
        const qint64 work = f.addFolder(FirefoxPlaces::Menu, QStringLiteral("Work"));
        f.addBookmark(work, QStringLiteral("Docs"), QStringLiteral("https://docs.example/"));
        f.addBookmark(FirefoxPlaces::Toolbar, QStringLiteral("Daily"),
                      QStringLiteral("https://daily.example/"));
        f.addTag(QStringLiteral("https://daily.example/"), QStringLiteral("news"));
    }
    const QString collection = path(QStringLiteral("c.pvdb"));
    // The still empty tree is saved and opened as a collection first, so that the imports below
    // are written to a file and can be read back at the end.
    ASSERT_TRUE(store()->SaveCollectionAs(tree.get(), collection));
    open(collection);
    // Both runs do the same steps. The transaction is declared first and so ends last, after the
    // import has returned its result. The second run has to find the "places" folder of the first,
    // or the tree would show two of them.
    auto import = [&] {
        CollectionUpdate transaction(*pv);
        TreeNode* target =
            CreateFolderForImport(tree.get(), store(), QStringLiteral("places"), root(), true, true, false, 0);
        // Browser id 0 makes the records ordinary editable entries of the collection, unlike the
        // read-only ones of a browser section.
        return LoadFirefoxStore(tree.get(), target, places(), QString(), 0);
    };
    const ImportResult first = import();
    EXPECT_EQ(first.Error, "");
    // Menu, Work, Toolbar and Other Bookmarks. The target folder "places" is not part of the
    // count.
    EXPECT_EQ(first.Folders, 4);
    EXPECT_EQ(first.Bookmarks, 2);
    const ImportResult second = import();
    EXPECT_EQ(second.Folders, 0);
    EXPECT_EQ(second.Bookmarks, 0);
    EXPECT_EQ(second.Duplicates, 2);
    EXPECT_EQ(filesIn(BackupFolder), QStringList());

    const QStringList expected{"places|",
                               "-Bookmarks Menu|",
                               "--Work|",
                               "---Docs*|https://docs.example/||",
                               "-Bookmarks Toolbar|",
                               "--Daily*|https://daily.example/|news|",
                               "-Other Bookmarks|"};
    EXPECT_EQ(Lines(*tree, root()), expected);
    EXPECT_EQ(RecordsNotOf(*tree, root(), 0), 0);
    // Five folders, now with "places", and two bookmarks.
    EXPECT_EQ(Count(collection), 7);
    // Reading the file again shows that the rows and their order were stored and do not just exist
    // in memory.
    reopen(collection);
    EXPECT_EQ(Lines(*tree, root()), expected);
}

TEST_F(FirefoxStoreTest, AStoreFirefoxIsWritingIsReadWithItsWalFromACopy)
{
    const QString copies = BackupFolder + FirefoxBrowser::PCDir;
    // This connection stays open to the end of the test. When the last connection closes, SQLite
    // moves the WAL into the main file and deletes it, and there would be nothing left to test.
    FirefoxPlaces live(places());
    live.addBookmark(FirefoxPlaces::Menu, QStringLiteral("Early"), QStringLiteral("https://early.example/"));
    // "Early" is written before the switch and so is in the main file. With automatic checkpoints
    // off, "Late" stays in the WAL alone.
    live.Db().ExecSQL(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0"));
    live.addBookmark(FirefoxPlaces::Menu, QStringLiteral("Late"), QStringLiteral("https://late.example/"));
    const QByteArray mainBefore = readFile(QStringLiteral("places.sqlite"));
    const QByteArray walBefore = readFile(QStringLiteral("places.sqlite-wal"));
    // Without content in the WAL the comparison below would prove nothing.
    ASSERT_FALSE(walBefore.isEmpty());

    // The main file alone does not have the late row yet.
    writeFile(QStringLiteral("main-only.sqlite"), mainBefore);
    // The copy has another name, so SQLite finds no WAL that belongs to it.
    TreeNode* mainOnly = section();
    LoadSQLite(tree.get(), mainOnly, path(QStringLiteral("main-only.sqlite")), 2);
    // Reading below the first root, the menu, gives its bookmarks no dash.
    EXPECT_EQ(Lines(*tree, mainOnly->FirstChild()), QStringList({"Early*|https://early.example/||"}));

    EXPECT_TRUE(IsFirefoxPlaces(places()));
    TreeNode* node = section();
    EXPECT_EQ(LoadFirefoxStore(tree.get(), node, places(), FirefoxBrowser::PCDir, 2).Error, "");
    EXPECT_EQ(Lines(*tree, node->FirstChild()),
              QStringList({"Early*|https://early.example/||", "Late*|https://late.example/||"}));
    // Opening the live files directly could checkpoint or otherwise change them. Equal bytes show
    // that the read left Firefox's own files alone.
    EXPECT_EQ(readFile(QStringLiteral("places.sqlite")), mainBefore);
    EXPECT_EQ(readFile(QStringLiteral("places.sqlite-wal")), walBefore);
    EXPECT_EQ(filesIn(copies), QStringList());
}

// Each bad file has to fail in three ways: the load reports an error, the target stays without
// children even if some rows were readable, and the file is not recognised as a places file.
TEST_F(FirefoxStoreTest, DamagedFilesGiveAnErrorAndNothingElse)
{
    {
        FirefoxPlaces f(path(QStringLiteral("whole.sqlite")));
        // One transaction for the 2000 rows; otherwise each insert would be a commit of its own.
        f.Db().BeginTransaction();
        const qint64 folder = f.addFolder(FirefoxPlaces::Menu, QStringLiteral("Many"));
        // Enough rows to spread over many pages, so that cutting the file in half below loses real
        // data while its header stays intact.
        for (int i = 0; i < 2000; ++i)
            f.addBookmark(folder, QStringLiteral("Bookmark %1").arg(i),
                          QStringLiteral("https://e.example/%1").arg(i));
        f.Db().Commit();
    }
    const QByteArray whole = readFile(QStringLiteral("whole.sqlite"));
    writeFile(QStringLiteral("truncated.sqlite"), whole.left(whole.size() / 2));
    writeFile(QStringLiteral("text.sqlite"), "These are not the bookmarks you are looking for.\n");
    // SQLite accepts a file of zero bytes as a database without tables, so this one fails for its
    // missing tables, not when it is opened.
    writeFile(QStringLiteral("empty.sqlite"), "");
    SQLiteDatabase(path(QStringLiteral("other.sqlite")))
        .ExecSQL(QStringLiteral("CREATE TABLE moz_other (x)"));
    // Has one table with a familiar name, but no guid column and no moz_places.
    SQLiteDatabase(path(QStringLiteral("half.sqlite")))
        .ExecSQL(
            QStringLiteral("CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type, fk, parent, title)"));
    // Tables whose values are computed: each row read would be as large as they say.
    {
        SQLiteDatabase computed(path(QStringLiteral("computed.sqlite")));
        computed.ExecSQL(QStringLiteral(
            "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT AS (zeroblob(20000000)));"
            "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER, parent INTEGER, "
            "title TEXT, guid TEXT);"
            "INSERT INTO moz_bookmarks VALUES (1, 2, NULL, 0, '', 'root________'),"
            "(2, 2, NULL, 1, 'menu', 'menu________'), (3, 1, 1, 2, 'big', 'bookmark____')"));
    }
    // The last name is never created, which covers a path without a file.
    for (const char* file : {"truncated.sqlite", "text.sqlite", "empty.sqlite", "other.sqlite", "half.sqlite",
                             "computed.sqlite", "missing.sqlite"}) {
        SCOPED_TRACE(file);
        TreeNode* node = section();
        EXPECT_NE(LoadFirefoxStore(tree.get(), node, path(file), QString(), 2).Error, "");
        EXPECT_EQ(node->ChildCount(), 0);
        EXPECT_FALSE(IsFirefoxPlaces(path(file)));
    }
    // The counterpart to the loop: the undamaged file is recognised, so the refusals above are not
    // just the answer to everything.
    EXPECT_TRUE(IsFirefoxPlaces(path(QStringLiteral("whole.sqlite"))));
    EXPECT_EQ(filesIn(BackupFolder), QStringList());
}

// The load has to end without an error and still deliver what hangs below the menu, each folder
// once.
TEST_F(FirefoxStoreTest, AFolderCycleOfADamagedFileEnds)
{
    {
        FirefoxPlaces f(places());
        const qint64 a = f.addFolder(FirefoxPlaces::Menu, QStringLiteral("A"));
        const qint64 b = f.addFolder(a, QStringLiteral("B"));
        f.addBookmark(b, QStringLiteral("in B"), QStringLiteral("https://b.example/"));
        // Makes B the parent of the menu, which closes the ring menu, A, B, menu. The walk starts
        // at the menu, takes A, B and the bookmark, and does not enter the menu a second time. The
        // statement is declared after `f`, so it is released before the database closes.
        SQLiteStatement q =
            f.Db().Prepare(QStringLiteral("UPDATE moz_bookmarks SET parent = ?1 WHERE id = ?2"));
        q.BindInt64(1, b).BindInt64(2, FirefoxPlaces::Menu).Execute();
    }
    TreeNode* node = section();
    EXPECT_EQ(LoadSQLite(tree.get(), node, places(), 2).Error, "");
    EXPECT_EQ(Lines(*tree, node->FirstChild()), QStringList({"A|", "-B|", "--in B*|https://b.example/||"}));
}

// Runs a whole FirefoxBrowser against a made-up machine inside the temporary directory. A test
// prepares the stores first and creates `firefox` afterwards, because its constructor already
// reads the installed store.
class FirefoxSectionTest : public TempProgramDirectory
{
protected:
    void SetUp() override
    {
        TempProgramDirectory::SetUp();
        machine = std::make_unique<FakeBrowsers>(dir.path() + "/machine");
    }
    void TearDown() override
    {
        // The reverse of the order of creation: the browser goes before the machine it reads from,
        // and both before the directory is removed.
        firefox.reset();
        machine.reset();
        TempProgramDirectory::TearDown();
    }
    static void makeStore(const QString& file, const QString& title)
    {
        // A profile from AddFirefoxProfile already has a stub at this path that is no database, so
        // it has to go before a real store can be created there.
        QFile::remove(file);
        QDir().mkpath(QFileInfo(file).path());
        FirefoxPlaces(file).addBookmark(FirefoxPlaces::Toolbar, title, "https://" + title + ".example/");
    }
    // A plain file where the copy folder should be, so no copy can be made there.
    static void blockFolder(const QString& name)
    {
        // A folder of that name would prevent the file from being written.
        QDir(BackupFolder + name).removeRecursively();
        FakeBrowsers::Write(BackupFolder + name, "in the way");
    }
    static QStringList toolbarOf(TreeNode* node)
    {
        // Collects the children of every root, not only the toolbar's. Stores from makeStore have
        // entries in the toolbar alone, so anything extra would show up as a difference.
        QStringList names;
        for (TreeNode* top : node->ChildList())
            for (TreeNode* n : top->ChildList())
                names << NodeRecord(n)->Name();
        return names;
    }

    std::unique_ptr<FakeBrowsers> machine;
    // Declared before `firefox`, which keeps a pointer to it, so the tree also outlives the
    // browser when the fixture is destroyed.
    CategoryTree tree;
    std::unique_ptr<FirefoxBrowser> firefox;
};

TEST_F(FirefoxSectionTest, EachStoreIsReadThroughACopyInItsOwnFolder)
{
    const QString profile = machine->AddFirefoxProfile(QDir::homePath());
    makeStore(profile + "/places.sqlite", "installed");
    firefox = std::make_unique<FirefoxBrowser>(&tree);
    EXPECT_EQ(toolbarOf(firefox->InstallNode()), QStringList{"installed"});
    BookmarkRecord* first = NodeRecord(firefox->InstallNode()->FirstChild());
    EXPECT_EQ(first->Name(), "Bookmarks Menu");
    EXPECT_EQ(first->BrowserID(), 2);
    EXPECT_FALSE(first->Editable());

    const QString portable = path("usb/FirefoxPortable/Data/profile/places.sqlite");
    makeStore(portable, "portable");
    firefox->Bookmarks().Portable().SetPath(portable);
    firefox->ImportPortableBookmarks();
    EXPECT_EQ(toolbarOf(firefox->PortableNode()), QStringList{"portable"});
    for (const QString& folder : {FirefoxBrowser::PCDir, FirefoxBrowser::PortableDir})
        EXPECT_EQ(QDir(BackupFolder + folder).entryList(QDir::Files), QStringList()) << folder.toStdString();

    // With no place for its copy, the portable store cannot be read. Its section is emptied
    // instead of keeping the bookmark from the import before, and the installed store is not
    // affected.
    blockFolder(FirefoxBrowser::PortableDir);
    firefox->ImportAllBookmarks();
    EXPECT_EQ(toolbarOf(firefox->InstallNode()), QStringList{"installed"});
    EXPECT_EQ(firefox->PortableNode()->ChildCount(), 0);

    // The same the other way round. The blocking file of the portable folder is removed first, so
    // that copies can be made there again.
    blockFolder(FirefoxBrowser::PCDir);
    QFile::remove(BackupFolder + FirefoxBrowser::PortableDir);
    firefox->ImportAllBookmarks();
    EXPECT_EQ(firefox->InstallNode()->ChildCount(), 0);
    EXPECT_EQ(toolbarOf(firefox->PortableNode()), QStringList{"portable"});
}

TEST_F(FirefoxSectionTest, AStoreThatIsNoDatabaseLeavesTheSectionEmpty)
{
    machine->AddFirefoxProfile(QDir::homePath()); // its places.sqlite is a stub of 15 bytes
    firefox = std::make_unique<FirefoxBrowser>(&tree);
    EXPECT_EQ(firefox->InstallNode()->ChildCount(), 0);
    EXPECT_EQ(QDir(BackupFolder + FirefoxBrowser::PCDir).entryList(QDir::Files), QStringList());
}

// A program killed while it reads a store leaves the copy of the browser's history in a
// folder the next start recognises by its name and removes.
TEST_F(FirefoxStoreTest, ACopyLeftByAKilledReadGoesAtTheNextStart)
{
    {
        FirefoxPlaces f(places());
        f.Db().BeginTransaction();
        // There have to be enough rows for the progress callback to run at least once before the
        // load ends. Otherwise the child exits normally and the check of its status fails.
        for (int i = 0; i < 4100; ++i)
            f.addBookmark(FirefoxPlaces::Menu, QStringLiteral("B%1").arg(i),
                          QStringLiteral("https://b%1.example/").arg(i));
        f.Db().Commit();
    }
    const QString copies = BackupFolder + FirefoxBrowser::PCDir;
    const pid_t pid = ::fork();
    // The child works on its own copy of the tree and must not return into the test runner. It
    // ends by SIGKILL, which leaves no chance to clean up, or by _exit.
    if (pid == 0) {
        LoadFirefoxStore(tree.get(), section(), places(), FirefoxBrowser::PCDir, 2,
                         [](int, int) { ::kill(::getpid(), SIGKILL); });
        ::_exit(0);
    }
    // Waiting also reaps the child. Until then its process id would still exist, and the copy
    // would not yet be that of a finished process.
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const QStringList left = QDir(copies).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(left.size(), 1);
    // The folder name contains the id of the process that made it, here the child's and not that
    // of this test.
    EXPECT_TRUE(left[0].startsWith(QStringLiteral("places-copy-%1-").arg(pid))) << left[0].toStdString();
    EXPECT_EQ(filesIn(copies + '/' + left[0]).size(), 1);

    // Two folders that have to survive: one of this process, which is still running, and one that
    // has the prefix but no process id after it.
    const ProcessFolder running(copies, QStringLiteral("places-copy"));
    QDir().mkpath(copies + QStringLiteral("/places-copy-kept"));
    RemoveStaleStoreCopies();
    // The list is sorted by name, and the digit of the process id comes before the "k" of "kept".
    EXPECT_EQ(QDir(copies).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({QFileInfo(running.Path()).fileName(), QStringLiteral("places-copy-kept")}));
}
