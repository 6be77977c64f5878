// Files that cannot be opened or written, statements that fail, and a program killed in
// the middle of a bulk write.
#include "CollectionFileFixture.h"
#include "FaultyMedium.h"
#include "TreePersistenceFixture.h"

#include "common/INI.h"
#include "store/CollectionFile.h"
#include "store/sqlite/SQLiteTransaction.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace TreeFixture;

namespace {

// An unreadable file gives an empty array instead of a failure. The tests take one digest before
// the action and compare it afterwards to show that not a byte of the file changed.
QByteArray digest(const QString& fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

// Two folders with a bookmark each.
void fillSmallCollection(const QString& file)
{
    // The parent column carries the tree: 0 is the top level, and rows 2 and 4 hang under the
    // folders with ids 1 and 3. Shape therefore gives A, -a1*, B, -b1*, and the file holds 4 rows,
    // which the tests below count on.
    CreateCurrentLayoutFile(file);
    SQLiteDatabase db(file);
    InsertRow(db, {{"id", 1}, {"name", "A"}, {"folder", 1}, {"parent", 0}, {"deleted", 0}});
    InsertRow(
        db,
        {{"id", 2}, {"name", "a1"}, {"folder", 0}, {"parent", 1}, {"deleted", 0}, {"link", "http://a1/"}});
    InsertRow(db, {{"id", 3}, {"name", "B"}, {"folder", 1}, {"parent", 0}, {"deleted", 0}});
    InsertRow(
        db,
        {{"id", 4}, {"name", "b1"}, {"folder", 0}, {"parent", 3}, {"deleted", 0}, {"link", "http://b1/"}});
}

} // namespace

class CollectionFaultsTest : public TreePersistenceTest
{
};

TEST_F(CollectionFaultsTest, AFileThatIsNoDatabaseIsReportedAndLeftAlone)
{
    const QString good = path("good.pvdb");
    fillSmallCollection(good);
    // A good collection is opened first so that the empty tree expected later proves that the old
    // nodes were dropped, and not merely that nothing was loaded.
    open(good);
    ASSERT_FALSE(Shape(*tree, root()).isEmpty());

    const QString bad = path("bad.pvdb");
    writeFile("bad.pvdb", QByteArray("these are not the bytes of an SQLite database\n").repeated(100));
    const QByteArray before = digest(bad);
    ScriptedDialogs dialogs;
    open(bad);
    // ASSERT rather than EXPECT, because the next lines index errors[0] and must not run on an
    // empty list.
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(bad)) << dialogs.errors[0].toStdString();
    EXPECT_TRUE(dialogs.errors[0].contains("file is not a database"));
    EXPECT_TRUE(Shape(*tree, root()).isEmpty());
    EXPECT_EQ(NodeRecord(root())->Name(), "Bookmarks");
    EXPECT_TRUE(pv->BookmarkFileName().isEmpty());
    EXPECT_EQ(pv->Base(), nullptr);
    EXPECT_EQ(digest(bad), before);
    EXPECT_EQ(tree->FocusedNode(), root());
}

TEST_F(CollectionFaultsTest, AStoredFileThatCannotBeOpenedStartsAnEmptyCollection)
{
    const QString bad = path("stored.pvdb");
    writeFile("stored.pvdb", QByteArray(4096, 'x'));
    pv = nullptr;
    pv.reset(); // it writes "Pinvault.ini" when it goes
    // The name is written after the collection object is gone, since that object writes the same
    // ini file on its way out and could replace the entry. restart() then finds the bad name.
    IniFile(path("Pinvault.ini")).WriteString("BOOKMARK", "FILE", bad);
    // The dialogs must be scripted before restart(), because the one expected message comes while
    // the collection is being created.
    ScriptedDialogs dialogs;
    restart();
    open(pv->BookmarkFileName()); // as the main window does at start
    // Reported once, at creation; opening the (now empty) name shows nothing more.
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(bad));
    EXPECT_TRUE(pv->BookmarkFileName().isEmpty());
    EXPECT_EQ(digest(bad), QCryptographicHash::hash(QByteArray(4096, 'x'), QCryptographicHash::Sha256));
}

TEST_F(CollectionFaultsTest, ADatabaseThatCannotBeGivenTheTablesIsReportedAndLeftAlone)
{
    const QString locked = path("locked.pvdb");
    {
        // The inner scope closes this connection before the digest is taken. The file is a valid
        // database but has no DataTable, so opening it as a collection means writing to it.
        SQLiteDatabase db(locked);
        db.ExecSQL("CREATE TABLE Other (x)");
    }
    const QByteArray before = digest(locked);
    SQLiteDatabase holder(locked);
    holder.ExecSQL("BEGIN EXCLUSIVE"); // another program writes it: nothing can be added
    ScriptedDialogs dialogs;
    open(locked);
    // The lock has to last for the whole of open(). It is given up only now, and the holder's own
    // connection then confirms that no DataTable was added.
    holder.Rollback();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(locked));
    EXPECT_TRUE(pv->BookmarkFileName().isEmpty());
    EXPECT_EQ(digest(locked), before);
    EXPECT_FALSE(holder.TableExists("DataTable"));
}

class ReadOnlyCollectionTest : public CollectionFaultsTest
{
protected:
    void SetUp() override
    {
        CollectionFaultsTest::SetUp();
        file = path("readonly.pvdb");
        fillSmallCollection(file);
        // Taken after the rows are written and before the read-only connection exists, so it
        // stands for the file as each test receives it.
        before = digest(file);
        // The collection's connection may only read, as on a write-protected medium.
        pv->AdoptConnection(SQLiteDatabase(file, SQLiteDatabase::omReadOnly), file);
        // Adopting a connection is followed by an explicit load, which fills the tree with the
        // four rows. A failed ASSERT in SetUp keeps the test body from running on an empty tree.
        ASSERT_EQ(store()->ImportFromPVSQLite(file, tree.get(), root()), CategoryStore::LoadOutcome::Loaded);
    }

    QString file;
    QByteArray before;
};

TEST_F(ReadOnlyCollectionTest, TheLoadWorksAndNoWriteChangesTreeOrFile)
{
    ASSERT_EQ(Shape(*tree, root()), QStringList({"A", "-a1*", "B", "-b1*"}));
    TreeNode* a = Child(root(), "A");
    TreeNode* b = Child(root(), "B");
    TreeNode* a1 = Child(a, "a1");
    ScriptedDialogs dialogs;

    // add() puts the node into the tree, and the store is asked separately to write it. An IDIndex
    // of 0 after the refusal means that the node has no row. It is then deleted by hand, or the
    // Shape check at the end would list it.
    TreeNode* fresh = add(b, "fresh", false, "http://fresh/");
    EXPECT_FALSE(store()->InsertDataToBase(tree.get(), fresh));
    EXPECT_EQ(NodeRecord(fresh)->IDIndex(), 0);
    tree->DeleteNode(fresh);

    // A refused edit must return false and also leave the record alone, so one text, one boolean
    // and one integer field are tried and read back: the name stays a1, and hits stay 0 instead of
    // 9.
    EXPECT_FALSE(store()->EditStringOfBookmark("renamed", tree.get(), BookProperties::bpName, a1));
    EXPECT_FALSE(store()->EditBooleanOfBookmark(true, tree.get(), BookProperties::bpBold, a1));
    EXPECT_FALSE(store()->EditIntegerOfBookmark(9, tree.get(), BookProperties::bpHits, a1));
    EXPECT_EQ(NodeRecord(a1)->Name(), "a1");
    EXPECT_FALSE(NodeRecord(a1)->Bold());
    EXPECT_EQ(NodeRecord(a1)->Hits(), 0);

    EXPECT_FALSE(tree->MoveTo(a1, b, AttachMode::amAddChildLast));
    EXPECT_EQ(a1->Parent, a);
    EXPECT_FALSE(tree->MoveTo(b, a, AttachMode::amInsertBefore)); // put back in its old place
    // The count covers the whole tree, so a half-made copy left anywhere would show up, not just
    // one under b.
    const int nodes = tree->TotalCount();
    EXPECT_EQ(tree->CopyTo(a, b, AttachMode::amAddChildLast), nullptr);
    EXPECT_EQ(tree->TotalCount(), nodes);

    EXPECT_FALSE(store()->MoveToTrash(tree.get(), a));
    EXPECT_EQ(a->Parent, root());
    // The child is checked along with the folder, since moving a folder to the Trash flags what it
    // contains as well.
    EXPECT_FALSE(NodeRecord(a)->Deleted() || NodeRecord(a1)->Deleted());
    EXPECT_EQ(Shape(*tree, root()), QStringList({"A", "-a1*", "B", "-b1*"}));

    // One message says it; every later write fails the same way without another box.
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(file));
    // This is SQLite's own spelling, from "attempt to write a readonly database".
    EXPECT_TRUE(dialogs.errors[0].contains("readonly")) << dialogs.errors[0].toStdString();
    EXPECT_EQ(digest(file), before);
}

TEST_F(ReadOnlyCollectionTest, ErrorsInsideABracketAreShownOnceItCloses)
{
    ScriptedDialogs dialogs;
    {
        // While this object lives, errors are collected. The inner scope is there to destroy it,
        // so the list is empty before the closing brace and holds one message after it, although
        // two inserts failed.
        CollectionUpdate update(*pv);
        for (const char* name : {"x", "y"})
            EXPECT_FALSE(store()->InsertDataToBase(tree.get(), add(root(), name, true)));
        EXPECT_TRUE(dialogs.errors.isEmpty());
    }
    EXPECT_EQ(dialogs.errors.size(), 1);
}

namespace {

int refuseCommit(void*)
{
    return 1; // SQLite turns the COMMIT into a ROLLBACK
}

} // namespace

TEST_F(CollectionFaultsTest, ADeleteWhoseCommitIsRefusedPutsTheNodeAndItsFlagsBack)
{
    for (const char* name : {"A", "B"}) { // a first child and a last one
        SCOPED_TRACE(name);
        const QString file = path(QString(name) + ".pvdb");
        fillSmallCollection(file);
        reopen(file);
        TreeNode* doomed = Child(root(), name);
        ScriptedDialogs dialogs;
        // A commit hook belongs to one connection, so it is set after reopen() and on the handle
        // the collection uses. The updates themselves succeed and only the COMMIT fails, which is
        // the latest point at which the tree must still be put back.
        sqlite3_commit_hook(pv->Base()->Handle(), refuseCommit, nullptr);
        EXPECT_FALSE(store()->MoveToTrash(tree.get(), doomed));
        // Removed at once, since the second MoveToTrash below has to commit.
        sqlite3_commit_hook(pv->Base()->Handle(), nullptr, nullptr);
        EXPECT_EQ(dialogs.errors.size(), 1);
        EXPECT_EQ(Shape(*tree, root()), QStringList({"A", "-a1*", "B", "-b1*"}));
        EXPECT_TRUE(Shape(*tree, trash()).isEmpty());
        EXPECT_FALSE(NodeRecord(doomed)->Deleted());
        EXPECT_FALSE(NodeRecord(doomed->FirstChild())->Deleted());
        EXPECT_EQ(Count(file, "deleted <> 0"), 0);

        // Tree and file still agree: the next delete goes through and survives a restart.
        EXPECT_TRUE(store()->MoveToTrash(tree.get(), doomed));
        // Reopening rebuilds the tree from the file, so the Trash is checked by name and the old
        // node pointer is not used again.
        reopen(file);
        EXPECT_EQ(Shape(*tree, trash()).first(), QString(name));
    }
}

TEST_F(ReadOnlyCollectionTest, OptimizingIsReportedAsAFailedWriteIs)
{
    ScriptedDialogs dialogs;
    EXPECT_FALSE(pv->OptimizeDatabase());
    EXPECT_FALSE(pv->OptimizeDatabase());
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains(file));
    // The text differs from that of a refused row write, which says "readonly" without a hyphen.
    EXPECT_TRUE(dialogs.errors[0].contains("read-only")) << dialogs.errors[0].toStdString();
    EXPECT_EQ(digest(file), before);
    // A failed optimization must leave the collection connected to the same file.
    EXPECT_EQ(pv->Base()->FileName(), file);
}

// The upgrade of an older layout cannot be written on a write-protected medium; the
// rows are read as they are and the user is told once.
TEST_F(CollectionFaultsTest, AnOlderFileThatMayOnlyBeReadOpensAsItIsAndSaysSoOnce)
{
    const struct
    {
        const char* place;
        bool folder;
    } cases[] = {{"read-only file", false}, {"read-only folder", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        const QString folder = path(c.place);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + "/old.pvdb";
        // The 19-column layout is what makes the opening want to write: it lacks columns that the
        // upgrade would add. The digest is taken before the protection starts.
        CollectionFixture::CreateNineteenColumnFile(file);
        CollectionFixture::InsertOldRows(file);
        const QByteArray before = digest(file);
        FaultyMedium medium;
        if (c.folder)
            medium.ProtectFolder(folder);
        else
            medium.ProtectFile(file);
        ScriptedDialogs dialogs;
        reopen(file);
        ASSERT_EQ(Shape(*tree, root()), QStringList({"Work", "-Example*"}));
        EXPECT_EQ(pv->BookmarkFileName(), file);
        ASSERT_EQ(dialogs.errors.size(), 1);
        EXPECT_TRUE(dialogs.errors[0].contains(file)) << dialogs.errors[0].toStdString();
        EXPECT_TRUE(dialogs.errors[0].contains("read-only"));

        TreeNode* example = Child(Child(root(), "Work"), "Example");
        // These writes fail as well but show nothing new, because the message at opening already
        // told the user. The count of errors stays at 1.
        EXPECT_FALSE(store()->EditStringOfBookmark("renamed", tree.get(), BookProperties::bpName, example));
        EXPECT_FALSE(store()->InsertDataToBase(tree.get(), add(root(), "fresh", true)));
        EXPECT_EQ(NodeRecord(example)->Name(), "Example");
        EXPECT_EQ(dialogs.errors.size(), 1);
        EXPECT_EQ(digest(file), before);
        pv->SetBookmarkFileName(QString()); // the connection goes before the medium does
    }
}

TEST_F(CollectionFaultsTest, AFailingStatementKeepsWhatRanBeforeAndTheProgramGoesOn)
{
    const QString file = path("refusing.pvdb");
    CreateCurrentLayoutFile(file);
    {
        SQLiteDatabase db(file);
        // RAISE(ABORT) undoes only the statement that fired it and leaves the surrounding
        // transaction open. Rows written earlier are therefore kept or dropped by what the store
        // does, which is what this test looks at.
        db.ExecSQL("CREATE TRIGGER refuse BEFORE INSERT ON DataTable WHEN NEW.name = 'boom' "
                   "BEGIN SELECT RAISE(ABORT, 'refused by the file'); END");
    }
    open(file);
    ScriptedDialogs dialogs;
    TreeNode* boomFolder = nullptr;
    {
        CollectionUpdate update(*pv);
        EXPECT_TRUE(store()->InsertDataToBase(tree.get(), add(root(), "first", true)));
        // The row for outer goes in before boom is refused, so the store has to take it out again.
        // Only first and last remain, which makes 2 rows, and both failed nodes go back to IDIndex
        // 0.
        boomFolder = add(root(), "outer", true);
        add(boomFolder, "boom", false, "http://boom/"); // the subtree fails as a whole
        EXPECT_FALSE(store()->InsertDataToBase(tree.get(), boomFolder));
        EXPECT_TRUE(store()->InsertDataToBase(tree.get(), add(root(), "last", true)));
    }
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains("refused by the file"));
    EXPECT_EQ(NodeRecord(boomFolder)->IDIndex(), 0);
    EXPECT_EQ(NodeRecord(boomFolder->FirstChild())->IDIndex(), 0);
    EXPECT_EQ(Count(file), 2);
    EXPECT_EQ(Count(file, "name = 'outer'"), 0);

    // A whole-tree save keeps the rows written before the failure.
    const QString target = path("saveinto.pvdb");
    CreateCurrentLayoutFile(target);
    {
        SQLiteDatabase db(target);
        db.ExecSQL("CREATE TRIGGER refuse BEFORE INSERT ON DataTable WHEN NEW.name = 'boom' "
                   "BEGIN SELECT RAISE(ABORT, 'refused by the file'); END");
    }
    // Unlike the subtree insert above, the save stops at the failing row and keeps the earlier
    // ones: first and outer are there, boom is refused, and last is never reached.
    EXPECT_FALSE(store()->ExportTable(tree.get(), root(), QString(), target));
    EXPECT_EQ(Count(target, "name = 'first'"), 1);
    EXPECT_EQ(Count(target, "name = 'outer'"), 1);
    EXPECT_EQ(Count(target, "name = 'last'"), 0);
    EXPECT_EQ(dialogs.errors.size(), 2);
}

namespace {

// Counted down before it is compared with 0. A start of 1 kills at the first row and 250 at the
// 250th, while 0 goes straight to -1 and the hook does not fire the kill.
int killAfterRows = 0;

// SQLite calls this for each row inserted, updated or deleted on the hooked connection. SIGKILL
// cannot be caught, so no destructor, rollback or commit runs afterwards, as in a real crash.
void killOnRow(void*, int, const char*, const char*, sqlite3_int64)
{
    if (--killAfterRows == 0)
        ::kill(::getpid(), SIGKILL);
}

// Runs `work` in a child process with a collection object of its own on `file`; the
// child is killed once `rows` rows have been written. True when it died that way.
template <typename Work> bool killedDuring(const QString& file, int rows, Work work)
{
    // The child opens its own connection because an SQLite connection must not be used across a
    // fork. The counter it sets is its own copy, and the parent's stays untouched.
    const pid_t pid = ::fork();
    if (pid == 0) {
        CategoryTree tree;
        BookmarkCollection collection(&tree);
        collection.OpenPVBookmarks(&tree, file);
        killAfterRows = rows;
        // If the work returns without being killed, the child leaves through _exit, skipping the
        // parent's test cleanup. The result is then false, and the caller's ASSERT_TRUE reports
        // it.
        work(tree, collection, killOnRow);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Makes one folder plus the given number of bookmarks, so 500 bookmarks are 501 nodes. The callers
// reach the folder as the parent's last child.
void addFolderOf(CategoryTree& tree, TreeNode* parent, int bookmarks)
{
    TreeNode* folder = tree.AddChild(parent, NewRecord("Bulk", true));
    for (int i = 0; i < bookmarks; ++i)
        tree.AddChild(folder, NewRecord(QString("b%1").arg(i), false, QString("http://b%1/").arg(i)), false);
}

} // namespace

TEST_F(CollectionFaultsTest, AKilledBulkWriteLeavesAllOrNoneOfItsRows)
{
    const QString file = path("killed.pvdb");
    fillSmallCollection(file);

    // Killed half way through storing a pasted folder of 500 bookmarks.
    ASSERT_TRUE(killedDuring(file, 250, [](CategoryTree& tree, BookmarkCollection& collection, auto hook) {
        addFolderOf(tree, collection.RootNode(), 500);
        sqlite3_update_hook(collection.Base()->Handle(), hook, nullptr);
        collection.Store()->InsertDataToBase(&tree, collection.RootNode()->LastChild());
    }));
    // Opening the file again lets SQLite discard the unfinished transaction, so none of the rows
    // written before the kill remain.
    reopen(file);
    EXPECT_EQ(Shape(*tree, root()), QStringList({"A", "-a1*", "B", "-b1*"}));
    EXPECT_EQ(Count(file), 4);

    // Killed while a folder goes into the Trash.
    ASSERT_TRUE(killedDuring(file, 1, [](CategoryTree& tree, BookmarkCollection& collection, auto hook) {
        sqlite3_update_hook(collection.Base()->Handle(), hook, nullptr);
        collection.Store()->MoveToTrash(&tree, collection.RootNode()->FirstChild());
    }));
    reopen(file);
    EXPECT_EQ(Shape(*tree, root()), QStringList({"A", "-a1*", "B", "-b1*"}));

    // Killed after the bracket closed: everything is there.
    ASSERT_TRUE(killedDuring(file, 0, [](CategoryTree& tree, BookmarkCollection& collection, auto) {
        addFolderOf(tree, collection.RootNode(), 50);
        {
            // The inner scope closes the bracket before the kill, so the rows are committed by
            // then: one folder and 50 bookmarks give the 51 added below.
            CollectionUpdate update(collection);
            collection.Store()->InsertDataToBase(&tree, collection.RootNode()->LastChild());
        }
        ::kill(::getpid(), SIGKILL);
    }));
    reopen(file);
    EXPECT_EQ(Count(file), 4 + 51);

    // Killed half way through saving the collection into a new file.
    const QString saved = path("saved.pvdb");
    ASSERT_TRUE(killedDuring(file, 20, [&saved](CategoryTree& tree, BookmarkCollection& collection, auto hook) {
        SQLiteDatabase created = CreateCollectionFile(saved);
        // The hook is set after the tables were created, so they survive, and it stays with the
        // handle when the connection is moved into the collection. The source now has 55 rows, so
        // a kill at the 20th falls inside the save and leaves none.
        sqlite3_update_hook(created.Handle(), hook, nullptr);
        collection.AdoptConnection(std::move(created), saved);
        collection.Store()->ExportTable(&tree, collection.RootNode(), QString(), saved);
    }));
    reopen(saved);
    EXPECT_TRUE(Shape(*tree, root()).isEmpty());
    EXPECT_EQ(Count(saved), 0);
}
