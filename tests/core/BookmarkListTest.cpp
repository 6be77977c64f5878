// The list component's bulk edits: deleting a selection in one sweep, moving a set of
// items to an insert place and reordering, with focus and selection kept on their items.
#include "model/BookmarkList.h"
#include "model/CategoryTree.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// A list of items named "a", "b", ... in that order.
void fill(BookmarkList& list, const QString& names)
{
    for (QChar c : names) {
        BookmarkRecord r;
        r.SetName(QString(c));
        list.Add(r, nullptr);
    }
}

QString names(const BookmarkList& list)
{
    QString out;
    for (int i = 0; i < list.Count(); ++i)
        out += list.Item(i)->Name();
    return out;
}

} // namespace

TEST(BookmarkListTest, DeleteItemsRemovesTheGivenItemsInOneResetAndKeepsFocusOnItsItem)
{
    BookmarkList list(9);
    fill(list, "abcdef");
    list.SetFocusedIndex(4); // "e"
    list.SetSelected(1, true);
    list.SetSelected(5, true);
    QSignalSpy resets(&list, &BookmarkList::resetDone);
    QSignalSpy removals(&list, &BookmarkList::itemsRemoved);
    list.DeleteItems({5, 1, 3, 1, 99, -1});
    EXPECT_EQ(names(list), "ace");
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(removals.count(), 0);
    EXPECT_EQ(list.Item(list.FocusedIndex())->Name(), "e");
    EXPECT_TRUE(list.SelectedIndexes().isEmpty());

    list.DeleteItems({2});
    EXPECT_EQ(list.FocusedIndex(), -1);
}

TEST(BookmarkListTest, MoveItemsPutsTheSetInFrontOfTheInsertPlaceInListOrder)
{
    const struct
    {
        QList<int> moving;
        int insertBefore;
        const char* expected;
        int first;
    } cases[] = {
        {{4, 1}, 0, "beacdf", 0}, // to the front, in list order whatever the given order
        {{0, 1}, 6, "cdefab", 4}, // to the end
        {{0, 1}, 4, "cdabef", 2}, // down: the place counts the items staying before it
        {{4}, 2, "abecdf", 2},    // up
        {{2}, 3, "abcdef", 2},    // onto its own place
    };
    for (const auto& c : cases) {
        BookmarkList list(9);
        fill(list, "abcdef");
        for (int i : c.moving)
            list.SetSelected(i, true);
        list.SetFocusedIndex(c.moving.first());
        const QString focused = list.Item(c.moving.first())->Name();
        EXPECT_EQ(list.MoveItems(c.moving, c.insertBefore), c.first) << c.expected;
        EXPECT_EQ(names(list), c.expected);
        EXPECT_EQ(list.Item(list.FocusedIndex())->Name(), focused) << c.expected;
        EXPECT_EQ(list.SelectedIndexes().size(), c.moving.size()) << c.expected;
    }
}

TEST(BookmarkListTest, ReorderRefusesWhatIsNotAPermutation)
{
    BookmarkList list(9);
    fill(list, "abc");
    list.Reorder({2, 2, 0});
    list.Reorder({0, 1});
    list.Reorder({0, 1, 3});
    EXPECT_EQ(names(list), "abc");
    list.Reorder({2, 0, 1});
    EXPECT_EQ(names(list), "cab");
}

// An item refers to its node by id: once the node is freed, the item has no node, even
// when a new node takes the freed node's memory.
TEST(BookmarkListTest, AnItemWhoseNodeIsGoneHasNoNode)
{
    CategoryTree tree;
    BookmarkList list(9);
    list.SetTree(&tree);
    auto* record = new BookmarkRecord;
    record->SetName("page");
    TreeNode* node = tree.AddChild(nullptr, record, false);
    list.Add(*record, node);
    EXPECT_EQ(list.Node(0), node);
    EXPECT_EQ(list.IndexOfNode(node), 0);
    tree.DeleteNode(node);
    EXPECT_EQ(list.Node(0), nullptr);
    TreeNode* next = tree.AddChild(nullptr, new BookmarkRecord, false);
    EXPECT_EQ(list.Node(0), nullptr);
    EXPECT_EQ(list.IndexOfNode(next), -1);
}
