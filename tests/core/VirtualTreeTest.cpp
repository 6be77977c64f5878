/*
 * Exercises CategoryTree without any view: attaching, moving, copying, streaming, deleting,
 * ordering and selecting nodes, and the signals and handlers that accompany these changes. Most
 * tests build a small tree from records made by the helpers below, change it, and compare the
 * whole tree with a list of names in which leading dashes show the depth. Others count signals
 * with QSignalSpy or install handlers that refuse, undo or record a change. The tree keeps visible
 * rows, child indexes and bookmark counts beside its structure, so these are checked after the
 * changes too.
 */
#include "model/CategoryTree.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The record is allocated for the tree, which frees it together with its node.
BookmarkRecord* folder(const QString& name)
{
    auto* r = new BookmarkRecord;
    r->SetName(name);
    r->SetFolder(true);
    return r;
}

// Leaves the folder flag unset, which is what makes the tree count the node as a link. Visibility
// is separate: a test that wants the bookmark hidden says so when adding it or afterwards.
BookmarkRecord* bookmark(const QString& name)
{
    auto* r = new BookmarkRecord;
    r->SetName(name);
    return r;
}

// Lists all nodes in tree order, hidden ones included, with one dash per level: a top-level node
// gives "a", its child "-a0", a grandchild "--a1".
QStringList names(const CategoryTree& tree)
{
    QStringList out;
    for (TreeNode* n = tree.GetFirst(); n; n = tree.GetNext(n))
        out << QString(tree.GetNodeLevel(n), '-') + NodeRecord(n)->Name();
    return out;
}

} // namespace

TEST(VirtualTree, TreeOrderAttachModesAndVisibleRows)
{
    CategoryTree tree;
    TreeNode* a = tree.AddChild(nullptr, folder("a"));
    TreeNode* b = tree.AddChild(nullptr, folder("b"));
    TreeNode* bm = tree.AddChild(a, bookmark("bm"));
    // Hiding takes the node out of the visible rows only; it keeps its place among the children,
    // as the checks on Index and VisibleChildList show.
    tree.SetVisible(bm, false);
    tree.AddChild(a, folder("a2"));
    // The three inserts cover the remaining attach modes: a0 goes before bm, which is already
    // there, and ab and c end up on either side of b.
    tree.InsertNode(a, AttachMode::amAddChildFirst, folder("a0"));
    tree.InsertNode(b, AttachMode::amInsertBefore, folder("ab"));
    tree.InsertNode(b, AttachMode::amInsertAfter, folder("c"));

    EXPECT_EQ(names(tree), QStringList({"a", "-a0", "-bm", "-a2", "ab", "b", "c"}));
    EXPECT_EQ(a->ChildCount(), 3);
    // Of the three children a0, bm and a2 only bm is hidden, so a2 has visible row 1 although its
    // child index is 2.
    ASSERT_EQ(a->VisibleChildList().size(), 2u);
    EXPECT_EQ(NodeRecord(a->VisibleChildList()[1])->Name(), "a2");
    EXPECT_EQ(bm->Index(), 1);
    // Skips the whole subtree of a and lands on ab, where GetNext would have gone to a0.
    EXPECT_EQ(tree.GetNextNoChild(a), a->NextSibling());
    EXPECT_EQ(tree.NodeById(bm->Id), bm);
}

TEST(VirtualTree, MoveRefusesItsOwnSubtreeAndReportsMoves)
{
    CategoryTree tree;
    TreeNode* a = tree.AddChild(nullptr, folder("a"));
    TreeNode* a1 = tree.AddChild(a, folder("a1"));
    TreeNode* b = tree.AddChild(nullptr, folder("b"));
    QList<TreeNode*> moved;
    tree.OnNodeMoved = [&](TreeNode* n) { moved << n; };

    // A node cannot go below its own child or below itself, since that would cut the subtree off
    // from the root. Both calls must leave the tree alone and stay out of `moved`.
    EXPECT_FALSE(tree.MoveTo(a, a1, AttachMode::amAddChildLast));
    EXPECT_FALSE(tree.MoveTo(a, a, AttachMode::amAddChildLast));
    EXPECT_TRUE(tree.MoveTo(a, b, AttachMode::amAddChildFirst));
    EXPECT_EQ(names(tree), QStringList({"b", "-a", "--a1"}));
    // The handler runs once, for the node that was moved; a1 travels along without a report of its
    // own.
    EXPECT_EQ(moved, QList<TreeNode*>({a}));
    EXPECT_EQ(a->Parent, b);
}

TEST(VirtualTree, CopyGoesThroughTheNodeStreamAndFiresCopiedOnce)
{
    CategoryTree tree;
    TreeNode* a = tree.AddChild(nullptr, folder("a"));
    TreeNode* bm = tree.AddChild(a, bookmark("bm"));
    NodeRecord(bm)->SetLink("http://x.org/");
    // Hidden state and link are set before copying so that the checks below can show that both
    // pass through the stream.
    tree.SetVisible(bm, false);
    TreeNode* target = tree.AddChild(nullptr, folder("t"));
    QList<TreeNode*> copied;
    tree.OnNodeCopied = [&](TreeNode* n) { copied << n; };

    TreeNode* copy = tree.CopyTo(a, target, AttachMode::amAddChildLast);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(names(tree), QStringList({"a", "-bm", "t", "-a", "--bm"}));
    // The copy needs a record of its own: with a shared one, an edit of either node would change
    // both and deletion would free it twice.
    EXPECT_NE(NodeRecord(copy), NodeRecord(a));
    EXPECT_EQ(NodeRecord(copy->FirstChild())->Link(), "http://x.org/");
    EXPECT_FALSE(copy->FirstChild()->Visible);
    // Only the top of the copied subtree is reported, not the bookmark below it.
    EXPECT_EQ(copied, QList<TreeNode*>({copy}));
}

TEST(VirtualTree, DamagedStreamAttachesNoHalfReadRecord)
{
    CategoryTree tree;
    TreeNode* a = tree.AddChild(nullptr, folder("a"));
    const QByteArray stream = tree.SaveSubtree({a});
    const int before = tree.TotalCount();
    // Cutting off the last three bytes leaves the only record in the stream incomplete, so no node
    // may be created from it.
    const QList<TreeNode*> made =
        tree.LoadSubtree(stream.left(stream.size() - 3), nullptr, AttachMode::amAddChildLast);
    EXPECT_TRUE(made.isEmpty());
    EXPECT_EQ(tree.TotalCount(), before);
}

TEST(VirtualTree, DeletingFreesEveryRecordAndForgetsFocusAndSelection)
{
    CategoryTree tree;
    QStringList freed;
    // The handler reads the name from the record, so the record must still be alive when
    // OnFreeNode runs.
    tree.OnFreeNode = [&](TreeNode* n) { freed << NodeRecord(n)->Name(); };
    TreeNode* a = tree.AddChild(nullptr, folder("a"));
    TreeNode* a1 = tree.AddChild(a, folder("a1"));
    tree.AddChild(a1, bookmark("x"));
    // Focus and selection are put on a1 while its parent gets deleted, because a pointer to a
    // descendant would dangle just as one to the deleted node itself.
    tree.SetFocusedNode(a1);
    tree.SetSelected(a1, true);

    tree.DeleteNode(a);
    // Children are released before their parent, from the deepest level up.
    EXPECT_EQ(freed, QStringList({"x", "a1", "a"}));
    EXPECT_EQ(tree.FocusedNode(), nullptr);
    EXPECT_EQ(tree.SelectedCount(), 0);
    EXPECT_EQ(tree.TotalCount(), 0);
    EXPECT_EQ(tree.GetFirst(), nullptr);
}

// Deleting many nodes at once leaves the same tree as deleting them one by one: each
// parent's children renumbered, visible rows and bookmark counts right, every record freed.
TEST(VirtualTree, DeletingManyNodesAtOnceKeepsIndexesRowsAndCounts)
{
    QStringList freed; // outlives the tree, whose destruction frees the rest
    CategoryTree tree;
    tree.OnFreeNode = [&](TreeNode* n) { freed << NodeRecord(n)->Name(); };
    TreeNode* a = tree.AddChild(nullptr, folder("a"));
    QList<TreeNode*> marks;
    for (int i = 0; i < 6; ++i)
        marks << tree.AddChild(a, bookmark(QStringLiteral("m%1").arg(i)), false);
    TreeNode* sub = tree.AddChild(a, folder("sub"));
    TreeNode* inner = tree.AddChild(sub, bookmark("inner"), false);
    TreeNode* kept = tree.AddChild(a, folder("kept"));
    TreeNode* b = tree.AddChild(nullptr, folder("b"));
    TreeNode* other = tree.AddChild(b, bookmark("other"), false);
    tree.SetSelected(marks[2], true);

    // The list is awkward on purpose: marks[2] occurs twice, inner is listed along with its parent
    // sub, and a null pointer and the root are mixed in. Each listed node must be freed once, and
    // the null entry and the root must have no effect.
    tree.DeleteNodes({marks[0], marks[2], marks[2], inner, sub, marks[5], other, nullptr, tree.RootNode()});
    EXPECT_EQ(freed, QStringList({"m0", "m2", "inner", "sub", "m5", "other"}));
    EXPECT_EQ(names(tree), QStringList({"a", "-m1", "-m3", "-m4", "-kept", "b"}));
    for (TreeNode* parent : {a, b})
        for (int i = 0; i < parent->ChildCount(); ++i)
            EXPECT_EQ(parent->ChildList()[size_t(i)]->Index(), i);
    // The bookmarks left below a are hidden, so kept is its only visible row, now at row 0.
    EXPECT_EQ(a->VisibleChildList(), std::vector<TreeNode*>{kept});
    // m1, m3 and m4 remain. The removed inner had counted for sub, a and the root alike, so all of
    // them must have gone down.
    EXPECT_EQ(a->SubtreeLinks(), 3);
    EXPECT_EQ(b->SubtreeLinks(), 0);
    EXPECT_EQ(tree.RootNode()->SubtreeLinks(), 3);
    EXPECT_EQ(tree.SelectedCount(), 0);
    // Twelve nodes were added and six freed, which leaves a, m1, m3, m4, kept and b.
    EXPECT_EQ(tree.TotalCount(), 6);
}

TEST(VirtualTree, UpdateBracketTurnsManyChangesIntoOneReset)
{
    CategoryTree tree;
    TreeNode* a = tree.AddChild(nullptr, folder("a"));
    QSignalSpy inserted(&tree, &CategoryTree::visibleRowsInserted);
    QSignalSpy moved(&tree, &CategoryTree::visibleRowsMoved);
    QSignalSpy aboutToReset(&tree, &CategoryTree::aboutToReset);
    QSignalSpy reset(&tree, &CategoryTree::resetDone);
    {
        // TreeUpdate works by scope: the reset is due when the outermost bracket closes, so the
        // nested block must end without one.
        TreeUpdate outer(&tree);
        {
            TreeUpdate inner(&tree);
            for (int i = 0; i < 10; ++i)
                tree.AddChild(a, folder(QString::number(i)));
            // A move inside the bracket must be swallowed like the ten inserts; otherwise a view
            // would get row changes for rows that the reset is about to replace.
            tree.MoveTo(a->FirstChild(), a, AttachMode::amAddChildLast);
        }
        EXPECT_EQ(reset.count(), 0);
    }
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(aboutToReset.count(), 1);
    EXPECT_EQ(reset.count(), 1);

    // With the bracket closed, a single insert is announced as a row again, which shows that the
    // update count went back to zero.
    tree.AddChild(a, folder("single"));
    EXPECT_EQ(inserted.count(), 1);
}

TEST(VirtualTree, ExpandingGateCanRefuse)
{
    CategoryTree tree;
    TreeNode* a = tree.AddChild(nullptr, folder("a"));
    tree.OnExpanding = [](TreeNode*) { return false; };
    tree.SetExpanded(a, true);
    EXPECT_FALSE(a->Expanded);
    // Without a handler nothing stands in the way, so the same call now expands the node.
    tree.OnExpanding = nullptr;
    tree.SetExpanded(a, true);
    EXPECT_TRUE(a->Expanded);
}

TEST(VirtualTree, MovingCanBeRefusedOrUndoneByItsHandlers)
{
    CategoryTree tree;
    TreeNode* a = tree.AddChild(nullptr, folder("a"));
    TreeNode* b = tree.AddChild(nullptr, folder("b"));
    int moved = 0;
    tree.OnNodeMoved = [&](TreeNode*) { ++moved; };
    // OnNodeMoving is asked before anything changes, so a refusal leaves the order as it was and
    // OnNodeMoved does not run.
    tree.OnNodeMoving = [](TreeNode*, TreeNode*, AttachMode) { return false; };
    EXPECT_FALSE(tree.MoveTo(a, b, AttachMode::amAddChildLast));
    EXPECT_EQ(names(tree), QStringList({"a", "b"}));
    EXPECT_EQ(moved, 0);

    // A handler that cannot keep the move puts the node back; the move then failed.
    tree.OnNodeMoving = nullptr;
    bool undoing = false;
    tree.OnNodeMoved = [&](TreeNode* n) {
        // The move back can call this handler again; the flag makes that inner call return at once
        // instead of undoing without end.
        if (undoing)
            return;
        undoing = true;
        // Before b at the top level is where a stood at first.
        tree.MoveTo(n, b, AttachMode::amInsertBefore);
        undoing = false;
    };
    // The result depends on where the node is after the handlers have run, not on the move having
    // been carried out for a moment.
    EXPECT_FALSE(tree.MoveTo(a, b, AttachMode::amAddChildLast));
    EXPECT_EQ(names(tree), QStringList({"a", "b"}));
}

TEST(VirtualTree, ACopyHandlerMayRemoveTheCopy)
{
    CategoryTree tree;
    TreeNode* a = tree.AddChild(nullptr, folder("a"));
    TreeNode* b = tree.AddChild(nullptr, folder("b"));
    tree.OnNodeCopied = [&](TreeNode* n) { tree.DeleteNode(n); };
    // The copy is already gone when CopyTo returns, so it has to answer null rather than a pointer
    // to the deleted node.
    EXPECT_EQ(tree.CopyTo(a, b, AttachMode::amAddChildLast), nullptr);
    // The same holds for a list: both loaded nodes are deleted by the handler and neither may
    // appear in the result.
    EXPECT_TRUE(
        tree.LoadSubtree(tree.SaveSubtree({a, b}), nullptr, AttachMode::amAddChildLast).isEmpty());
    EXPECT_EQ(names(tree), QStringList({"a", "b"}));
}

TEST(VirtualTree, HiddenNodesAreAddedWithoutVisibleRows)
{
    CategoryTree tree;
    TreeNode* a = tree.AddChild(nullptr, folder("a"));
    // The spy is created after a has been added, so it counts the two children only.
    QSignalSpy inserted(&tree, &CategoryTree::visibleRowsInserted);
    // Passing false hides the node from the start. Adding it visible and hiding it afterwards
    // would first announce a row that then has to be removed.
    TreeNode* hidden = tree.AddChild(a, bookmark("x"), false);
    TreeNode* shown = tree.AddChild(a, folder("y"));
    EXPECT_FALSE(hidden->Visible);
    EXPECT_EQ(inserted.count(), 1);
    ASSERT_EQ(a->VisibleChildList().size(), 1u);
    EXPECT_EQ(a->VisibleChildList()[0], shown);
    EXPECT_EQ(a->ChildCount(), 2);
}

// The announced rows follow QAbstractItemModel::beginMoveRows: the destination row counts
// the rows before the move, so a move down within one parent names the row after its
// target, and a move that leaves the visible rows as they are is not announced at all.
TEST(VirtualTree, VisibleMovesAreAnnouncedAsMovesOfOneRow)
{
    // One move on a fresh tree. `node` and `target` are keys of the `nodes` table filled in the
    // loop below, and `after` lists the visible nodes only.
    struct Case
    {
        const char* what;
        const char* node;
        const char* target;
        AttachMode mode;
        QString announced; // "source parent:row>destination parent:row", or empty
        QStringList after;
    };
    // At the top level the tree holds a, the hidden h, b and c, so the visible rows are a 0, b 1
    // and c 2. Moving a behind c is announced with destination 3, one past c's row, because a
    // still occupies row 0 at that moment. Moving c up to a needs no such shift and gives 0.
    const QList<Case> cases{
        {"down within its parent",
         "a",
         "c",
         AttachMode::amInsertAfter,
         "root:0>root:3",
         {"b", "-b1", "c", "a"}},
        {"up within its parent",
         "c",
         "a",
         AttachMode::amInsertBefore,
         "root:2>root:0",
         {"c", "a", "b", "-b1"}},
        {"down past one sibling",
         "a",
         "b",
         AttachMode::amInsertAfter,
         "root:0>root:2",
         {"b", "-b1", "a", "c"}},
        {"into another parent",
         "a",
         "b",
         AttachMode::amAddChildLast,
         "root:0>b:1",
         {"b", "-b1", "-a", "c"}},
        {"out of its parent",
         "b1",
         "a",
         AttachMode::amInsertBefore,
         "b:0>root:0",
         {"b1", "a", "b", "c"}},
        {"past a hidden sibling only",
         "a",
         "b",
         AttachMode::amInsertBefore,
         "",
         {"a", "b", "-b1", "c"}},
        {"a hidden bookmark", "h", "b", AttachMode::amAddChildFirst, "", {"a", "b", "-b1", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CategoryTree tree;
        // The table is read both ways: by name to find the nodes of a case, and by node through
        // key() to write the announcement. The root is entered so that top-level moves have a
        // parent name.
        QHash<QString, TreeNode*> nodes{{"root", tree.RootNode()}};
        nodes["a"] = tree.AddChild(nullptr, folder("a"));
        nodes["h"] = tree.AddChild(nullptr, bookmark("h"), false);
        nodes["b"] = tree.AddChild(nullptr, folder("b"));
        nodes["b1"] = tree.AddChild(nodes["b"], folder("b1"));
        nodes["c"] = tree.AddChild(nullptr, folder("c"));
        QStringList announced;
        // Listening to the signal sent before the move gives the rows as a model would pass them
        // to beginMoveRows.
        QObject::connect(
            &tree, &CategoryTree::visibleRowsAboutToBeMoved,
            [&](TreeNode* from, int fromRow, TreeNode* to, int toRow) {
                announced
                    << QString("%1:%2>%3:%4").arg(nodes.key(from)).arg(fromRow).arg(nodes.key(to)).arg(toRow);
            });
        QSignalSpy moved(&tree, &CategoryTree::visibleRowsMoved);
        QSignalSpy inserted(&tree, &CategoryTree::visibleRowsAboutToBeInserted);
        QSignalSpy removed(&tree, &CategoryTree::visibleRowsAboutToBeRemoved);

        ASSERT_TRUE(tree.MoveTo(nodes[c.node], nodes[c.target], c.mode));
        EXPECT_EQ(announced, c.announced.isEmpty() ? QStringList() : QStringList{c.announced});
        // Each announcement needs its matching end signal, and a move that was not announced must
        // not send one either.
        EXPECT_EQ(moved.count(), announced.size());
        // Reporting the move as a removal plus an insertion would leave the same rows, but a view
        // would lose what it keeps for the moved row.
        EXPECT_EQ(inserted.count() + removed.count(), 0);
        QStringList shown;
        // names() would list the hidden h as well, so the visible nodes are collected here.
        for (TreeNode* n = tree.GetFirst(); n; n = tree.GetNext(n))
            if (n->Visible)
                shown << QString(tree.GetNodeLevel(n), '-') + NodeRecord(n)->Name();
        EXPECT_EQ(shown, c.after);
    }
}

// The counts a caption shows are kept by the tree, so every structural change must keep
// them true along the whole chain of ancestors: each step is checked against a recount.
TEST(VirtualTree, BookmarkCountsFollowInsertsMovesCopiesAndDeletes)
{
    CategoryTree tree;
    // Counts the links below `node` afresh with an explicit stack. With `direct` set no child is
    // pushed, so the loop ends after the first level.
    auto recount = [](const TreeNode* node, bool direct) {
        int n = 0;
        std::vector<const TreeNode*> stack{node};
        while (!stack.empty()) {
            const TreeNode* p = stack.back();
            stack.pop_back();
            for (const TreeNode* c : p->ChildList()) {
                if (!NodeRecord(c)->Folder())
                    ++n;
                if (!direct)
                    stack.push_back(c);
            }
        }
        return n;
    };
    // GetFirst starts at the first top-level node, so the root's total is compared separately at
    // the end.
    auto consistent = [&]() {
        for (TreeNode* n = tree.GetFirst(); n; n = tree.GetNext(n))
            if (n->DirectLinks() != recount(n, true) || n->SubtreeLinks() != recount(n, false))
                return false;
        return tree.RootNode()->SubtreeLinks() == recount(tree.RootNode(), false);
    };
    TreeNode* a = tree.AddChild(nullptr, folder("a"));
    TreeNode* a1 = tree.AddChild(a, folder("a1"));
    TreeNode* b = tree.AddChild(nullptr, folder("b"));
    for (int i = 0; i < 3; ++i)
        tree.AddChild(a1, bookmark("x"), false);
    TreeNode* top = tree.AddChild(a, bookmark("y"), false);
    EXPECT_EQ(a->DirectLinks(), 1);
    // Three bookmarks in a1 and y directly in a make four; only y is a direct link of a.
    EXPECT_EQ(a->SubtreeLinks(), 4);
    ASSERT_TRUE(consistent());

    // Takes three links from one chain of ancestors to another: a drops from 4 to 1 and b rises
    // from 0 to 3, while the root's total stays the same.
    ASSERT_TRUE(tree.MoveTo(a1, b, AttachMode::amAddChildFirst));
    EXPECT_EQ(a->SubtreeLinks(), 1);
    EXPECT_EQ(b->SubtreeLinks(), 3);
    ASSERT_TRUE(consistent());
    // The copy brings three links back below a without taking any from b, so a is at 4 again.
    ASSERT_NE(tree.CopyTo(a1, a, AttachMode::amAddChildLast), nullptr);
    EXPECT_EQ(a->SubtreeLinks(), 4);
    ASSERT_TRUE(consistent());
    tree.DeleteNode(top);
    // Removing y leaves a with the three copied links, and emptying b removes the others, so the
    // root's total falls from 7 to 3.
    tree.DeleteChildren(b);
    EXPECT_EQ(b->SubtreeLinks(), 0);
    EXPECT_EQ(tree.RootNode()->SubtreeLinks(), 3);
    EXPECT_TRUE(consistent());
}

TEST(VirtualTree, ChildOrderPutsTheGivenNodesFirstAndKeepsTheRest)
{
    CategoryTree tree;
    TreeNode* f = tree.AddChild(nullptr, folder("f"));
    TreeNode* sub = tree.AddChild(f, folder("sub"));
    TreeNode* one = tree.AddChild(f, bookmark("one"), false);
    TreeNode* two = tree.AddChild(f, bookmark("two"), false);
    TreeNode* three = tree.AddChild(f, bookmark("three"), false);
    QSignalSpy resets(&tree, &CategoryTree::aboutToReset);
    // sub is not in the list, so it moves behind the listed nodes, from index 0 to index 3.
    tree.SetChildOrder(f, {three, one, two});
    EXPECT_EQ(names(tree), QStringList({"f", "-three", "-one", "-two", "-sub"}));
    EXPECT_EQ(sub->Index(), 3);
    EXPECT_EQ(f->VisibleChildList().size(), 1u);
    EXPECT_EQ(resets.count(), 0); // hidden children only: views see nothing change
}

TEST(VirtualTree, SortedSelectionIsInTreeOrder)
{
    CategoryTree tree;
    TreeNode* a = tree.AddChild(nullptr, folder("a"));
    TreeNode* a1 = tree.AddChild(a, folder("a1"));
    TreeNode* b = tree.AddChild(nullptr, folder("b"));
    // The nodes are selected against tree order, so a result in order of selection would fail the
    // check.
    for (TreeNode* n : {b, a1, a})
        tree.SetSelected(n, true);
    EXPECT_EQ(tree.GetSortedSelection(), QList<TreeNode*>({a, a1, b}));
}
