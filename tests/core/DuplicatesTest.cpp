// Duplicate links: the groups, the copies to check and their deletion for good.
#include "SearchTreeFixture.h"
#include "TreePersistenceFixture.h"

#include "search/BookmarkSearch.h"
#include "search/Duplicates.h"
#include "search/NodeDeletion.h"

#include <gtest/gtest.h>

using namespace TreeFixture;

namespace {

// Flattens each group to its node names and keeps the order of the groups and of the nodes within
// them, so a single comparison checks grouping and order together.
QList<QStringList> groupNames(const QList<QList<TreeNode*>>& groups)
{
    QList<QStringList> out;
    for (const auto& g : groups)
        out << SearchTree::names(g);
    return out;
}

} // namespace

TEST(DuplicatesTest, CaseAndATrailingSlashMakeOneGroupAndEachBookmarkComesOnce)
{
    SearchTree t;
    TreeNode* sub = t.folder(t.root, "Sub");
    t.link(t.root, "a1", "http://a.example");
    t.link(t.root, "b1", "http://b.example/x");
    // Two empty links in different folders must not pair up: neither "empty1" nor "empty2" appears
    // in the expected groups.
    t.link(t.root, "empty1", "");
    t.link(sub, "a2", "HTTP://A.example/");
    t.link(sub, "a3", "http://a.example/");
    t.link(sub, "single", "http://single.example/");
    t.link(sub, "empty2", "");
    // The Trash and the browser tree are searched as well, so b2 joins b1 and a4 joins the first
    // group.
    t.link(t.trash, "b2", "http://B.example/X/");
    t.link(t.browser, "a4", "http://a.EXAMPLE");
    // Tree order: Sub's bookmarks come before the root's own, as Sub is its first child.
    BookmarkSearch search(&t.tree);
    const auto groups = search.GetDuplicates();
    EXPECT_EQ(groupNames(groups), QList<QStringList>({{"a2", "a3", "a1", "a4"}, {"b1", "b2"}}));
    // The first node of each group is left out: a2, a3, a1, a4 gives a3, a1, a4, and b1, b2 gives
    // b2 alone.
    EXPECT_EQ(SearchTree::names(CheckCopies(groups)), QStringList({"a3", "a1", "a4", "b2"}));
    EXPECT_TRUE(CheckCopies({}).isEmpty());
}

// Starts each test with the collection already saved to a file, so nodes inserted later have rows
// there that a deletion can remove.
class DuplicatesDeleteTest : public TreePersistenceTest
{
protected:
    void SetUp() override
    {
        TreePersistenceTest::SetUp();
        file = path("dups.pvdb");
        ASSERT_TRUE(store()->SaveCollectionAs(tree.get(), file));
    }
    // Puts the node in the tree first and then writes its row, so memory and file agree. A failed
    // insert marks the test as failed but still returns the node.
    TreeNode* stored(TreeNode* parent, const QString& name, bool folder, const QString& link = {})
    {
        TreeNode* n = add(parent, name, folder, link);
        EXPECT_TRUE(store()->InsertDataToBase(tree.get(), n));
        return n;
    }
    QString file;
};

TEST_F(DuplicatesDeleteTest, CheckedCopiesLeaveTheFileForGoodAndTheFirstOfEachLinkStays)
{
    TreeNode* work = stored(root(), "Work", true);
    // Being inside "Work", this one comes before the root's own bookmarks in tree order, which
    // makes it the one that stays.
    stored(work, "first", false, "http://x.example");
    stored(root(), "copy", false, "http://X.example/");
    stored(root(), "other", false, "http://y.example/");
    stored(root(), "copy of other", false, "http://y.example");
    stored(root(), "alone", false, "http://z.example/");
    // Counted after the last insert, so any later difference is due to the deletion alone.
    const int rows = Count(file);

    BookmarkSearch search(tree.get());
    const QList<TreeNode*> copies = CheckCopies(search.GetDuplicates());
    ASSERT_EQ(SearchTree::names(copies), QStringList({"copy", "copy of other"}));
    EXPECT_EQ(DeleteDuplicatesForGood(*pv, copies), 2);
    EXPECT_EQ(Count(file), rows - 2);
    // An empty Trash shows that the copies were removed and not just moved there.
    EXPECT_TRUE(Shape(*tree, trash()).isEmpty());

    // Loads the tree from the file again, so the checks below see what was stored and not what
    // memory still held.
    reopen(file);
    EXPECT_EQ(Shape(*tree, root()), QStringList({"Work", "-first*", "other*", "alone*"}));
    EXPECT_TRUE(Shape(*tree, trash()).isEmpty());
    BookmarkSearch again(tree.get());
    EXPECT_TRUE(again.GetDuplicates().isEmpty());
}

TEST_F(DuplicatesDeleteTest, AFileThatRefusesKeepsEveryNodeAndItsMarks)
{
    stored(root(), "first", false, "http://x.example/");
    TreeNode* copy = stored(root(), "copy", false, "http://x.example/");
    const int rows = Count(file);
    {
        SQLiteDatabase db(file);
        // The trigger aborts each row deletion on DataTable. The block closes this connection
        // before the store works on the file.
        db.ExecSQL("CREATE TRIGGER refuse BEFORE DELETE ON DataTable BEGIN SELECT RAISE(ABORT, 'no'); END");
    }
    ScriptedDialogs dialogs;
    EXPECT_FALSE(DeleteNodesForGood(tree.get(), store(), {copy}));
    EXPECT_EQ(Count(file), rows);
    EXPECT_EQ(Shape(*tree, root()), QStringList({"first*", "copy*"}));
    // Record and row must agree that nothing was deleted; a half-done deletion would show in one
    // of them.
    EXPECT_FALSE(NodeRecord(copy)->Deleted());
    EXPECT_EQ(Cell(file, NodeRecord(copy)->IDIndex(), "deleted").toLongLong(), 0);
    EXPECT_FALSE(dialogs.errors.isEmpty()); // the refusal was reported
}
