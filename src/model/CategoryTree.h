#pragma once

#include "common/UpdateGuard.h"
#include "model/BookmarkRecord.h"

#include <QByteArray>
#include <QHash>
#include <QObject>

#include <functional>
#include <vector>

// One node of the category tree. Folders are visible nodes, bookmarks hidden children
// of their folder; every node owns the record its NodeData references.
struct TreeNode
{
    enum CheckType
    {
        ctNone,
        ctCheckBox
    };
    enum CheckState
    {
        csUncheckedNormal,
        csCheckedNormal
    };

    TreeNode* Parent = nullptr;
    NodeData Data;
    quint64 Id = 0; // stable while the node lives; other threads refer to nodes by it
    bool Visible = true;
    bool Expanded = false;
    bool Selected = false;
    CheckType fCheckType = ctNone;
    CheckState fCheckState = csUncheckedNormal;

    int ChildCount() const { return int(Children.size()); }
    int Index() const { return fIndex; }
    TreeNode* FirstChild() const { return Children.empty() ? nullptr : Children.front(); }
    TreeNode* LastChild() const { return Children.empty() ? nullptr : Children.back(); }
    TreeNode* NextSibling() const;
    TreeNode* PrevSibling() const;
    const std::vector<TreeNode*>& ChildList() const { return Children; }
    const std::vector<TreeNode*>& VisibleChildList() const { return VisibleChildren; }
    BookmarkRecord* Record() const { return Data.Obj; }
    // Bookmarks (nodes whose record is not a folder) directly below this node, and in its
    // whole subtree; kept up to date by the tree on every insert, delete and move.
    int DirectLinks() const { return fDirectLinks; }
    int SubtreeLinks() const { return fSubtreeLinks; }

private:
    friend class CategoryTree;
    int fDirectLinks = 0;
    int fSubtreeLinks = 0;
    std::vector<TreeNode*> Children;
    std::vector<TreeNode*> VisibleChildren; // kept so a view never walks hidden children
    int fIndex = 0;
};

// Where a node goes relative to a target node.
enum class AttachMode
{
    amInsertBefore,
    amInsertAfter,
    amAddChildFirst,
    amAddChildLast
};

// The category tree as a data component: it owns the nodes and their records and tells
// listeners about every change. The window shows it through an item model; nothing here
// knows widgets. All calls belong to the main thread.
class CategoryTree : public QObject
{
    Q_OBJECT
public:
    explicit CategoryTree(QObject* parent = nullptr);
    ~CategoryTree() override;

    // The invisible root whose children are the top-level nodes.
    TreeNode* RootNode() const { return fRoot; }
    int TotalCount() const { return int(fById.size()); }

    // Adds a node with `record` (ownership passes to the node) as last child of `parent`
    // (the invisible root when null). A node added hidden (a bookmark) costs no visible-row
    // bookkeeping, which matters when a loader adds thousands of bookmarks to one folder.
    TreeNode* AddChild(TreeNode* parent, BookmarkRecord* record = nullptr, bool visible = true);
    TreeNode* InsertNode(TreeNode* target, AttachMode mode, BookmarkRecord* record = nullptr,
                             bool visible = true);
    // Removes the node and its subtree, freeing every record.
    void DeleteNode(TreeNode* node);
    // The same for many nodes at once (one below another goes with it), in one pass over
    // each parent's children: thousands of siblings cost no more than reading them.
    void DeleteNodes(const QList<TreeNode*>& nodes);
    void DeleteChildren(TreeNode* node);
    void Clear();
    // Makes room in the index of nodes for `count` more, before a loader adds them.
    void Reserve(int count) { fById.reserve(fById.size() + count); }

    // Moves `node` with its subtree; refuses to move a node into itself or its subtree, and
    // when OnNodeMoving says no. True when the node is at its new place once OnNodeMoved has
    // run (a handler that cannot record the move may put the node back). Listeners see a
    // move of a visible node as one move of its row, so views keep the state of the subtree.
    bool MoveTo(TreeNode* node, TreeNode* target, AttachMode mode);
    // Copies `node` with its subtree through the node stream; returns the copy or null
    // (also when OnNodeCopied removed the copy again).
    TreeNode* CopyTo(TreeNode* node, TreeNode* target, AttachMode mode);
    // The node stream of a subtree (records and tree flags), used for copies and the clipboard.
    QByteArray SaveSubtree(const QList<TreeNode*>& nodes) const;
    // Rebuilds the nodes of a stream at `target`; returns the new top nodes of the stream
    // that still exist after OnNodeCopied. A stream that ends early or is damaged adds nothing.
    QList<TreeNode*> LoadSubtree(const QByteArray& stream, TreeNode* target, AttachMode mode);

    // Puts `first` (children of `parent`) at the front of its children in that order, the
    // other children behind them in their order. Meant for hidden children (the bookmarks
    // of a folder): the visible rows keep their order, so views see no change.
    void SetChildOrder(TreeNode* parent, const std::vector<TreeNode*>& first);

    void SetVisible(TreeNode* node, bool visible);
    void SetExpanded(TreeNode* node, bool expanded);
    void SetCheckType(TreeNode* node, TreeNode::CheckType type);
    void SetCheckState(TreeNode* node, TreeNode::CheckState state);
    // Asks the views to bring `node` into sight.
    void ScrollIntoView(TreeNode* node) { Q_EMIT scrollRequested(node); }
    // Tells listeners that a node's record changed.
    void InvalidateNode(TreeNode* node);

    // Tree order: pre-order from the first top-level node.
    TreeNode* GetFirst() const { return fRoot->FirstChild(); }
    TreeNode* GetNext(TreeNode* node) const;
    // The next node in tree order that is not inside `node`'s subtree.
    TreeNode* GetNextNoChild(TreeNode* node) const;
    bool HasAsParent(const TreeNode* node, const TreeNode* ancestor) const;
    int GetNodeLevel(const TreeNode* node) const;
    TreeNode* NodeById(quint64 id) const { return fById.value(id, nullptr); }

    TreeNode* FocusedNode() const { return fFocused; }
    void SetFocusedNode(TreeNode* node);
    void SetSelected(TreeNode* node, bool selected);
    void ClearSelection();
    QList<TreeNode*> GetSelectedNodes() const;
    // The selected nodes in tree order.
    QList<TreeNode*> GetSortedSelection() const;
    int SelectedCount() const { return int(fSelected.size()); }

    // Nestable bracket for bulk work: listeners get one reset at the end instead of one
    // signal per node. Use TreeUpdate so the bracket closes on every path.
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return fUpdateCount > 0; }
    bool IsDestroying() const { return fDestroying; }

    // Events of the tree's owner, in the manner of the program's other components.
    std::function<void(TreeNode*)> OnFreeNode; // before a node's record is destroyed
    // Before MoveTo changes anything; false refuses the move.
    std::function<bool(TreeNode* node, TreeNode* target, AttachMode mode)> OnNodeMoving;
    std::function<void(TreeNode*)> OnNodeMoved; // after MoveTo
    // For each top node of a copy made by CopyTo/LoadSubtree; the handler may delete the
    // copy (DeleteNode) when it cannot be kept.
    std::function<void(TreeNode*)> OnNodeCopied;
    // For a node an import has just added with its subtree, to be kept by the owner (the
    // collection writes it to its file); false when it could not be kept. Unset on trees
    // nothing keeps, such as a browser's view.
    std::function<bool(TreeNode*)> OnNodeImported;
    std::function<bool(TreeNode*)> OnExpanding; // may refuse an expansion

Q_SIGNALS:
    // Structural changes outside update brackets; `row` counts visible siblings only.
    void visibleRowsAboutToBeInserted(TreeNode* parent, int row);
    void visibleRowsInserted();
    void visibleRowsAboutToBeRemoved(TreeNode* parent, int row);
    void visibleRowsRemoved();
    // A visible node changes its place. `destinationRow` counts the rows of the destination
    // before the move, the way QAbstractItemModel::beginMoveRows does; a move that leaves the
    // visible rows as they are is not announced.
    void visibleRowsAboutToBeMoved(TreeNode* sourceParent, int sourceRow, TreeNode* destinationParent,
                                   int destinationRow);
    void visibleRowsMoved();
    void aboutToReset();
    void resetDone();
    void nodeChanged(TreeNode* node);
    // Bookmarks came or went outside an update bracket (hidden nodes change no row, so
    // captions that show counts learn of it here; a bracket ends in a reset anyway).
    void linkCountsChanged();
    // An operation that added or removed bookmarks ended: the collection holds `total`
    // (TotalLinks).
    void linksCounted(int total);
    void focusChanged(TreeNode* node);
    void selectionChanged();
    void expandedChanged(TreeNode* node, bool expanded);
    void checkStateChanged(TreeNode* node);
    void scrollRequested(TreeNode* node);

private:
    // A parent and the index among its children where a node goes.
    struct Place
    {
        TreeNode* Parent;
        int Index;
    };

    TreeNode* newNode(BookmarkRecord* record);
    Place placeFor(TreeNode* target, AttachMode mode) const;
    // Adds (sign +1) or takes away (-1) the bookmarks of `node`'s subtree along `parent`'s
    // chain of ancestors.
    void countLinks(TreeNode* node, TreeNode* parent, int sign);
    void link(TreeNode* node, TreeNode* parent, int index);
    void unlink(TreeNode* node);
    void attach(TreeNode* node, TreeNode* target, AttachMode mode);
    void detach(TreeNode* node);
    void relocate(TreeNode* node, TreeNode* target, AttachMode mode);
    void freeSubtree(TreeNode* node);
    void freeNode(TreeNode* node);
    int visibleRowFor(const TreeNode* parent, int childIndex) const;
    int visibleRowOf(const TreeNode* node) const;
    void structuralChangeAhead();
    void forgetState(TreeNode* node);
    void writeSubtree(QDataStream& s, const TreeNode* node) const;
    void writeNode(QDataStream& s, const TreeNode& node) const;
    std::vector<TreeNode*> readStream(const QByteArray& stream);
    TreeNode* readNode(QDataStream& s, qint32& childCount);

    TreeNode* fRoot;
    QHash<quint64, TreeNode*> fById;
    QList<TreeNode*> fSelected;
    TreeNode* fFocused = nullptr;
    quint64 fNextId = 1;
    int fUpdateCount = 0;
    bool fResetPending = false;
    bool fDestroying = false;
};

// Closes a tree's update bracket on every path.
using TreeUpdate = UpdateGuard<CategoryTree>;

// The record of a node, or null for no node or a node without one.
inline BookmarkRecord* NodeRecord(const TreeNode* node)
{
    return node ? node->Data.Obj : nullptr;
}
