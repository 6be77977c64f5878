#include "model/VirtualTree.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

TMBookmarks* folder(const QString& name)
{
    auto* r = new TMBookmarks;
    r->SetName(name);
    r->SetFolder(true);
    return r;
}

TMBookmarks* bookmark(const QString& name)
{
    auto* r = new TMBookmarks;
    r->SetName(name);
    return r;
}

QStringList names(const TVirtualTree& tree)
{
    QStringList out;
    for (TVirtualNode* n = tree.GetFirst(); n; n = tree.GetNext(n))
        out << QString(tree.GetNodeLevel(n), '-') + NodeRecord(n)->Name();
    return out;
}

} // namespace

TEST(VirtualTree, TreeOrderAttachModesAndVisibleRows)
{
    TVirtualTree tree;
    TVirtualNode* a = tree.AddChild(nullptr, folder("a"));
    TVirtualNode* b = tree.AddChild(nullptr, folder("b"));
    TVirtualNode* bm = tree.AddChild(a, bookmark("bm"));
    tree.SetVisible(bm, false);
    tree.AddChild(a, folder("a2"));
    tree.InsertNode(a, TVTNodeAttachMode::amAddChildFirst, folder("a0"));
    tree.InsertNode(b, TVTNodeAttachMode::amInsertBefore, folder("ab"));
    tree.InsertNode(b, TVTNodeAttachMode::amInsertAfter, folder("c"));

    EXPECT_EQ(names(tree), QStringList({"a", "-a0", "-bm", "-a2", "ab", "b", "c"}));
    EXPECT_EQ(a->ChildCount(), 3);
    ASSERT_EQ(a->VisibleChildList().size(), 2u);
    EXPECT_EQ(NodeRecord(a->VisibleChildList()[1])->Name(), "a2");
    EXPECT_EQ(bm->Index(), 1);
    EXPECT_EQ(tree.GetNextNoChild(a), a->NextSibling());
    EXPECT_EQ(tree.NodeById(bm->Id), bm);
}

TEST(VirtualTree, MoveRefusesItsOwnSubtreeAndReportsMoves)
{
    TVirtualTree tree;
    TVirtualNode* a = tree.AddChild(nullptr, folder("a"));
    TVirtualNode* a1 = tree.AddChild(a, folder("a1"));
    TVirtualNode* b = tree.AddChild(nullptr, folder("b"));
    QList<TVirtualNode*> moved;
    tree.OnNodeMoved = [&](TVirtualNode* n) { moved << n; };

    EXPECT_FALSE(tree.MoveTo(a, a1, TVTNodeAttachMode::amAddChildLast));
    EXPECT_FALSE(tree.MoveTo(a, a, TVTNodeAttachMode::amAddChildLast));
    EXPECT_TRUE(tree.MoveTo(a, b, TVTNodeAttachMode::amAddChildFirst));
    EXPECT_EQ(names(tree), QStringList({"b", "-a", "--a1"}));
    EXPECT_EQ(moved, QList<TVirtualNode*>({a}));
    EXPECT_EQ(a->Parent, b);
}

TEST(VirtualTree, CopyGoesThroughTheNodeStreamAndFiresCopiedOnce)
{
    TVirtualTree tree;
    TVirtualNode* a = tree.AddChild(nullptr, folder("a"));
    TVirtualNode* bm = tree.AddChild(a, bookmark("bm"));
    NodeRecord(bm)->SetLink("http://x.org/");
    tree.SetVisible(bm, false);
    TVirtualNode* target = tree.AddChild(nullptr, folder("t"));
    QList<TVirtualNode*> copied;
    tree.OnNodeCopied = [&](TVirtualNode* n) { copied << n; };

    TVirtualNode* copy = tree.CopyTo(a, target, TVTNodeAttachMode::amAddChildLast);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(names(tree), QStringList({"a", "-bm", "t", "-a", "--bm"}));
    EXPECT_NE(NodeRecord(copy), NodeRecord(a));
    EXPECT_EQ(NodeRecord(copy->FirstChild())->Link(), "http://x.org/");
    EXPECT_FALSE(copy->FirstChild()->Visible);
    EXPECT_EQ(copied, QList<TVirtualNode*>({copy}));
}

TEST(VirtualTree, DamagedStreamAttachesNoHalfReadRecord)
{
    TVirtualTree tree;
    TVirtualNode* a = tree.AddChild(nullptr, folder("a"));
    const QByteArray stream = tree.SaveSubtree({a});
    const int before = tree.TotalCount();
    const QList<TVirtualNode*> made =
        tree.LoadSubtree(stream.left(stream.size() - 3), nullptr, TVTNodeAttachMode::amAddChildLast);
    EXPECT_TRUE(made.isEmpty());
    EXPECT_EQ(tree.TotalCount(), before);
}

TEST(VirtualTree, DeletingFreesEveryRecordAndForgetsFocusAndSelection)
{
    TVirtualTree tree;
    QStringList freed;
    tree.OnFreeNode = [&](TVirtualNode* n) { freed << NodeRecord(n)->Name(); };
    TVirtualNode* a = tree.AddChild(nullptr, folder("a"));
    TVirtualNode* a1 = tree.AddChild(a, folder("a1"));
    tree.AddChild(a1, bookmark("x"));
    tree.SetFocusedNode(a1);
    tree.SetSelected(a1, true);

    tree.DeleteNode(a);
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
    TVirtualTree tree;
    tree.OnFreeNode = [&](TVirtualNode* n) { freed << NodeRecord(n)->Name(); };
    TVirtualNode* a = tree.AddChild(nullptr, folder("a"));
    QList<TVirtualNode*> marks;
    for (int i = 0; i < 6; ++i)
        marks << tree.AddChild(a, bookmark(QStringLiteral("m%1").arg(i)), false);
    TVirtualNode* sub = tree.AddChild(a, folder("sub"));
    TVirtualNode* inner = tree.AddChild(sub, bookmark("inner"), false);
    TVirtualNode* kept = tree.AddChild(a, folder("kept"));
    TVirtualNode* b = tree.AddChild(nullptr, folder("b"));
    TVirtualNode* other = tree.AddChild(b, bookmark("other"), false);
    tree.SetSelected(marks[2], true);

    tree.DeleteNodes({marks[0], marks[2], marks[2], inner, sub, marks[5], other, nullptr, tree.RootNode()});
    EXPECT_EQ(freed, QStringList({"m0", "m2", "inner", "sub", "m5", "other"}));
    EXPECT_EQ(names(tree), QStringList({"a", "-m1", "-m3", "-m4", "-kept", "b"}));
    for (TVirtualNode* parent : {a, b})
        for (int i = 0; i < parent->ChildCount(); ++i)
            EXPECT_EQ(parent->ChildList()[size_t(i)]->Index(), i);
    EXPECT_EQ(a->VisibleChildList(), std::vector<TVirtualNode*>{kept});
    EXPECT_EQ(a->SubtreeLinks(), 3);
    EXPECT_EQ(b->SubtreeLinks(), 0);
    EXPECT_EQ(tree.RootNode()->SubtreeLinks(), 3);
    EXPECT_EQ(tree.SelectedCount(), 0);
    EXPECT_EQ(tree.TotalCount(), 6);
}

TEST(VirtualTree, UpdateBracketTurnsManyChangesIntoOneReset)
{
    TVirtualTree tree;
    TVirtualNode* a = tree.AddChild(nullptr, folder("a"));
    QSignalSpy inserted(&tree, &TVirtualTree::visibleRowsInserted);
    QSignalSpy moved(&tree, &TVirtualTree::visibleRowsMoved);
    QSignalSpy aboutToReset(&tree, &TVirtualTree::aboutToReset);
    QSignalSpy reset(&tree, &TVirtualTree::resetDone);
    {
        TTreeUpdate outer(&tree);
        {
            TTreeUpdate inner(&tree);
            for (int i = 0; i < 10; ++i)
                tree.AddChild(a, folder(QString::number(i)));
            tree.MoveTo(a->FirstChild(), a, TVTNodeAttachMode::amAddChildLast);
        }
        EXPECT_EQ(reset.count(), 0);
    }
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(aboutToReset.count(), 1);
    EXPECT_EQ(reset.count(), 1);

    tree.AddChild(a, folder("single"));
    EXPECT_EQ(inserted.count(), 1);
}

TEST(VirtualTree, ExpandingGateCanRefuse)
{
    TVirtualTree tree;
    TVirtualNode* a = tree.AddChild(nullptr, folder("a"));
    tree.OnExpanding = [](TVirtualNode*) { return false; };
    tree.SetExpanded(a, true);
    EXPECT_FALSE(a->Expanded);
    tree.OnExpanding = nullptr;
    tree.SetExpanded(a, true);
    EXPECT_TRUE(a->Expanded);
}

TEST(VirtualTree, MovingCanBeRefusedOrUndoneByItsHandlers)
{
    TVirtualTree tree;
    TVirtualNode* a = tree.AddChild(nullptr, folder("a"));
    TVirtualNode* b = tree.AddChild(nullptr, folder("b"));
    int moved = 0;
    tree.OnNodeMoved = [&](TVirtualNode*) { ++moved; };
    tree.OnNodeMoving = [](TVirtualNode*, TVirtualNode*, TVTNodeAttachMode) { return false; };
    EXPECT_FALSE(tree.MoveTo(a, b, TVTNodeAttachMode::amAddChildLast));
    EXPECT_EQ(names(tree), QStringList({"a", "b"}));
    EXPECT_EQ(moved, 0);

    // A handler that cannot keep the move puts the node back; the move then failed.
    tree.OnNodeMoving = nullptr;
    bool undoing = false;
    tree.OnNodeMoved = [&](TVirtualNode* n) {
        if (undoing)
            return;
        undoing = true;
        tree.MoveTo(n, b, TVTNodeAttachMode::amInsertBefore);
        undoing = false;
    };
    EXPECT_FALSE(tree.MoveTo(a, b, TVTNodeAttachMode::amAddChildLast));
    EXPECT_EQ(names(tree), QStringList({"a", "b"}));
}

TEST(VirtualTree, ACopyHandlerMayRemoveTheCopy)
{
    TVirtualTree tree;
    TVirtualNode* a = tree.AddChild(nullptr, folder("a"));
    TVirtualNode* b = tree.AddChild(nullptr, folder("b"));
    tree.OnNodeCopied = [&](TVirtualNode* n) { tree.DeleteNode(n); };
    EXPECT_EQ(tree.CopyTo(a, b, TVTNodeAttachMode::amAddChildLast), nullptr);
    EXPECT_TRUE(
        tree.LoadSubtree(tree.SaveSubtree({a, b}), nullptr, TVTNodeAttachMode::amAddChildLast).isEmpty());
    EXPECT_EQ(names(tree), QStringList({"a", "b"}));
}

TEST(VirtualTree, HiddenNodesAreAddedWithoutVisibleRows)
{
    TVirtualTree tree;
    TVirtualNode* a = tree.AddChild(nullptr, folder("a"));
    QSignalSpy inserted(&tree, &TVirtualTree::visibleRowsInserted);
    TVirtualNode* hidden = tree.AddChild(a, bookmark("x"), false);
    TVirtualNode* shown = tree.AddChild(a, folder("y"));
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
    struct Case
    {
        const char* what;
        const char* node;
        const char* target;
        TVTNodeAttachMode mode;
        QString announced; // "source parent:row>destination parent:row", or empty
        QStringList after;
    };
    const QList<Case> cases{
        {"down within its parent",
         "a",
         "c",
         TVTNodeAttachMode::amInsertAfter,
         "root:0>root:3",
         {"b", "-b1", "c", "a"}},
        {"up within its parent",
         "c",
         "a",
         TVTNodeAttachMode::amInsertBefore,
         "root:2>root:0",
         {"c", "a", "b", "-b1"}},
        {"down past one sibling",
         "a",
         "b",
         TVTNodeAttachMode::amInsertAfter,
         "root:0>root:2",
         {"b", "-b1", "a", "c"}},
        {"into another parent",
         "a",
         "b",
         TVTNodeAttachMode::amAddChildLast,
         "root:0>b:1",
         {"b", "-b1", "-a", "c"}},
        {"out of its parent",
         "b1",
         "a",
         TVTNodeAttachMode::amInsertBefore,
         "b:0>root:0",
         {"b1", "a", "b", "c"}},
        {"past a hidden sibling only",
         "a",
         "b",
         TVTNodeAttachMode::amInsertBefore,
         "",
         {"a", "b", "-b1", "c"}},
        {"a hidden bookmark", "h", "b", TVTNodeAttachMode::amAddChildFirst, "", {"a", "b", "-b1", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TVirtualTree tree;
        QHash<QString, TVirtualNode*> nodes{{"root", tree.RootNode()}};
        nodes["a"] = tree.AddChild(nullptr, folder("a"));
        nodes["h"] = tree.AddChild(nullptr, bookmark("h"), false);
        nodes["b"] = tree.AddChild(nullptr, folder("b"));
        nodes["b1"] = tree.AddChild(nodes["b"], folder("b1"));
        nodes["c"] = tree.AddChild(nullptr, folder("c"));
        QStringList announced;
        QObject::connect(
            &tree, &TVirtualTree::visibleRowsAboutToBeMoved,
            [&](TVirtualNode* from, int fromRow, TVirtualNode* to, int toRow) {
                announced
                    << QString("%1:%2>%3:%4").arg(nodes.key(from)).arg(fromRow).arg(nodes.key(to)).arg(toRow);
            });
        QSignalSpy moved(&tree, &TVirtualTree::visibleRowsMoved);
        QSignalSpy inserted(&tree, &TVirtualTree::visibleRowsAboutToBeInserted);
        QSignalSpy removed(&tree, &TVirtualTree::visibleRowsAboutToBeRemoved);

        ASSERT_TRUE(tree.MoveTo(nodes[c.node], nodes[c.target], c.mode));
        EXPECT_EQ(announced, c.announced.isEmpty() ? QStringList() : QStringList{c.announced});
        EXPECT_EQ(moved.count(), announced.size());
        EXPECT_EQ(inserted.count() + removed.count(), 0);
        QStringList shown;
        for (TVirtualNode* n = tree.GetFirst(); n; n = tree.GetNext(n))
            if (n->Visible)
                shown << QString(tree.GetNodeLevel(n), '-') + NodeRecord(n)->Name();
        EXPECT_EQ(shown, c.after);
    }
}

// The counts a caption shows are kept by the tree, so every structural change must keep
// them true along the whole chain of ancestors: each step is checked against a recount.
TEST(VirtualTree, BookmarkCountsFollowInsertsMovesCopiesAndDeletes)
{
    TVirtualTree tree;
    auto recount = [](const TVirtualNode* node, bool direct) {
        int n = 0;
        std::vector<const TVirtualNode*> stack{node};
        while (!stack.empty()) {
            const TVirtualNode* p = stack.back();
            stack.pop_back();
            for (const TVirtualNode* c : p->ChildList()) {
                if (!NodeRecord(c)->Folder())
                    ++n;
                if (!direct)
                    stack.push_back(c);
            }
        }
        return n;
    };
    auto consistent = [&]() {
        for (TVirtualNode* n = tree.GetFirst(); n; n = tree.GetNext(n))
            if (n->DirectLinks() != recount(n, true) || n->SubtreeLinks() != recount(n, false))
                return false;
        return tree.RootNode()->SubtreeLinks() == recount(tree.RootNode(), false);
    };
    TVirtualNode* a = tree.AddChild(nullptr, folder("a"));
    TVirtualNode* a1 = tree.AddChild(a, folder("a1"));
    TVirtualNode* b = tree.AddChild(nullptr, folder("b"));
    for (int i = 0; i < 3; ++i)
        tree.AddChild(a1, bookmark("x"), false);
    TVirtualNode* top = tree.AddChild(a, bookmark("y"), false);
    EXPECT_EQ(a->DirectLinks(), 1);
    EXPECT_EQ(a->SubtreeLinks(), 4);
    ASSERT_TRUE(consistent());

    ASSERT_TRUE(tree.MoveTo(a1, b, TVTNodeAttachMode::amAddChildFirst));
    EXPECT_EQ(a->SubtreeLinks(), 1);
    EXPECT_EQ(b->SubtreeLinks(), 3);
    ASSERT_TRUE(consistent());
    ASSERT_NE(tree.CopyTo(a1, a, TVTNodeAttachMode::amAddChildLast), nullptr);
    EXPECT_EQ(a->SubtreeLinks(), 4);
    ASSERT_TRUE(consistent());
    tree.DeleteNode(top);
    tree.DeleteChildren(b);
    EXPECT_EQ(b->SubtreeLinks(), 0);
    EXPECT_EQ(tree.RootNode()->SubtreeLinks(), 3);
    EXPECT_TRUE(consistent());
}

TEST(VirtualTree, ChildOrderPutsTheGivenNodesFirstAndKeepsTheRest)
{
    TVirtualTree tree;
    TVirtualNode* f = tree.AddChild(nullptr, folder("f"));
    TVirtualNode* sub = tree.AddChild(f, folder("sub"));
    TVirtualNode* one = tree.AddChild(f, bookmark("one"), false);
    TVirtualNode* two = tree.AddChild(f, bookmark("two"), false);
    TVirtualNode* three = tree.AddChild(f, bookmark("three"), false);
    QSignalSpy resets(&tree, &TVirtualTree::aboutToReset);
    tree.SetChildOrder(f, {three, one, two});
    EXPECT_EQ(names(tree), QStringList({"f", "-three", "-one", "-two", "-sub"}));
    EXPECT_EQ(sub->Index(), 3);
    EXPECT_EQ(f->VisibleChildList().size(), 1u);
    EXPECT_EQ(resets.count(), 0); // hidden children only: views see nothing change
}

TEST(VirtualTree, SortedSelectionIsInTreeOrder)
{
    TVirtualTree tree;
    TVirtualNode* a = tree.AddChild(nullptr, folder("a"));
    TVirtualNode* a1 = tree.AddChild(a, folder("a1"));
    TVirtualNode* b = tree.AddChild(nullptr, folder("b"));
    for (TVirtualNode* n : {b, a1, a})
        tree.SetSelected(n, true);
    EXPECT_EQ(tree.GetSortedSelection(), QList<TVirtualNode*>({a, a1, b}));
}
