#pragma once

#include "common/UpdateGuard.h"
#include "model/BookmarkObject.h"

#include <QByteArray>
#include <QHash>
#include <QObject>

#include <functional>
#include <vector>

// One node of the category tree. Folders are visible nodes, bookmarks hidden children
// of their folder; every node owns the record its TData references.
struct TVirtualNode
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

    TVirtualNode* Parent = nullptr;
    TData Data;
    quint64 Id = 0; // stable while the node lives; other threads refer to nodes by it
    bool Visible = true;
    bool Expanded = false;
    bool Selected = false;
    CheckType fCheckType = ctNone;
    CheckState fCheckState = csUncheckedNormal;

    int ChildCount() const { return int(Children.size()); }
    int Index() const { return fIndex; }
    TVirtualNode* FirstChild() const { return Children.empty() ? nullptr : Children.front(); }
    TVirtualNode* LastChild() const { return Children.empty() ? nullptr : Children.back(); }
    TVirtualNode* NextSibling() const;
    TVirtualNode* PrevSibling() const;
    const std::vector<TVirtualNode*>& ChildList() const { return Children; }
    const std::vector<TVirtualNode*>& VisibleChildList() const { return VisibleChildren; }
    TMBookmarks* Record() const { return Data.Obj; }
    // Bookmarks (nodes whose record is not a folder) directly below this node, and in its
    // whole subtree; kept up to date by the tree on every insert, delete and move.
    int DirectLinks() const { return fDirectLinks; }
    int SubtreeLinks() const { return fSubtreeLinks; }

private:
    friend class TVirtualTree;
    int fDirectLinks = 0;
    int fSubtreeLinks = 0;
    std::vector<TVirtualNode*> Children;
    std::vector<TVirtualNode*> VisibleChildren; // kept so a view never walks hidden children
    int fIndex = 0;
};

// Where a node goes relative to a target node.
enum class TVTNodeAttachMode
{
    amInsertBefore,
    amInsertAfter,
    amAddChildFirst,
    amAddChildLast
};

// The category tree as a data component: it owns the nodes and their records and tells
// listeners about every change. The window shows it through an item model; nothing here
// knows widgets. All calls belong to the main thread.
class TVirtualTree : public QObject
{
    Q_OBJECT
public:
    explicit TVirtualTree(QObject* parent = nullptr);
    ~TVirtualTree() override;

    // The invisible root whose children are the top-level nodes.
    TVirtualNode* RootNode() const { return fRoot; }
    int TotalCount() const { return int(fById.size()); }

    // Adds a node with `record` (ownership passes to the node) as last child of `parent`
    // (the invisible root when null). A node added hidden (a bookmark) costs no visible-row
    // bookkeeping, which matters when a loader adds thousands of bookmarks to one folder.
    TVirtualNode* AddChild(TVirtualNode* parent, TMBookmarks* record = nullptr, bool visible = true);
    TVirtualNode* InsertNode(TVirtualNode* target, TVTNodeAttachMode mode, TMBookmarks* record = nullptr,
                             bool visible = true);
    // Removes the node and its subtree, freeing every record.
    void DeleteNode(TVirtualNode* node);
    // The same for many nodes at once (one below another goes with it), in one pass over
    // each parent's children: thousands of siblings cost no more than reading them.
    void DeleteNodes(const QList<TVirtualNode*>& nodes);
    void DeleteChildren(TVirtualNode* node);
    void Clear();
    // Makes room in the index of nodes for `count` more, before a loader adds them.
    void Reserve(int count) { fById.reserve(fById.size() + count); }

    // Moves `node` with its subtree; refuses to move a node into itself or its subtree, and
    // when OnNodeMoving says no. True when the node is at its new place once OnNodeMoved has
    // run (a handler that cannot record the move may put the node back). Listeners see a
    // move of a visible node as one move of its row, so views keep the state of the subtree.
    bool MoveTo(TVirtualNode* node, TVirtualNode* target, TVTNodeAttachMode mode);
    // Copies `node` with its subtree through the node stream; returns the copy or null
    // (also when OnNodeCopied removed the copy again).
    TVirtualNode* CopyTo(TVirtualNode* node, TVirtualNode* target, TVTNodeAttachMode mode);
    // The node stream of a subtree (records and tree flags), used for copies and the clipboard.
    QByteArray SaveSubtree(const QList<TVirtualNode*>& nodes) const;
    // Rebuilds the nodes of a stream at `target`; returns the new top nodes of the stream
    // that still exist after OnNodeCopied. A stream that ends early or is damaged adds nothing.
    QList<TVirtualNode*> LoadSubtree(const QByteArray& stream, TVirtualNode* target, TVTNodeAttachMode mode);

    // Puts `first` (children of `parent`) at the front of its children in that order, the
    // other children behind them in their order. Meant for hidden children (the bookmarks
    // of a folder): the visible rows keep their order, so views see no change.
    void SetChildOrder(TVirtualNode* parent, const std::vector<TVirtualNode*>& first);

    void SetVisible(TVirtualNode* node, bool visible);
    void SetExpanded(TVirtualNode* node, bool expanded);
    void SetCheckType(TVirtualNode* node, TVirtualNode::CheckType type);
    void SetCheckState(TVirtualNode* node, TVirtualNode::CheckState state);
    // Asks the views to bring `node` into sight.
    void ScrollIntoView(TVirtualNode* node) { Q_EMIT scrollRequested(node); }
    // Tells listeners that a node's record changed.
    void InvalidateNode(TVirtualNode* node);

    // Tree order: pre-order from the first top-level node.
    TVirtualNode* GetFirst() const { return fRoot->FirstChild(); }
    TVirtualNode* GetNext(TVirtualNode* node) const;
    // The next node in tree order that is not inside `node`'s subtree.
    TVirtualNode* GetNextNoChild(TVirtualNode* node) const;
    bool HasAsParent(const TVirtualNode* node, const TVirtualNode* ancestor) const;
    int GetNodeLevel(const TVirtualNode* node) const;
    TVirtualNode* NodeById(quint64 id) const { return fById.value(id, nullptr); }

    TVirtualNode* FocusedNode() const { return fFocused; }
    void SetFocusedNode(TVirtualNode* node);
    void SetSelected(TVirtualNode* node, bool selected);
    void ClearSelection();
    QList<TVirtualNode*> GetSelectedNodes() const;
    // The selected nodes in tree order.
    QList<TVirtualNode*> GetSortedSelection() const;
    int SelectedCount() const { return int(fSelected.size()); }

    // Nestable bracket for bulk work: listeners get one reset at the end instead of one
    // signal per node. Use TTreeUpdate so the bracket closes on every path.
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return fUpdateCount > 0; }
    bool IsDestroying() const { return fDestroying; }

    // Events of the tree's owner, in the manner of the program's other components.
    std::function<void(TVirtualNode*)> OnFreeNode; // before a node's record is destroyed
    // Before MoveTo changes anything; false refuses the move.
    std::function<bool(TVirtualNode* node, TVirtualNode* target, TVTNodeAttachMode mode)> OnNodeMoving;
    std::function<void(TVirtualNode*)> OnNodeMoved; // after MoveTo
    // For each top node of a copy made by CopyTo/LoadSubtree; the handler may delete the
    // copy (DeleteNode) when it cannot be kept.
    std::function<void(TVirtualNode*)> OnNodeCopied;
    std::function<bool(TVirtualNode*)> OnExpanding; // may refuse an expansion

Q_SIGNALS:
    // Structural changes outside update brackets; `row` counts visible siblings only.
    void visibleRowsAboutToBeInserted(TVirtualNode* parent, int row);
    void visibleRowsInserted();
    void visibleRowsAboutToBeRemoved(TVirtualNode* parent, int row);
    void visibleRowsRemoved();
    // A visible node changes its place. `destinationRow` counts the rows of the destination
    // before the move, the way QAbstractItemModel::beginMoveRows does; a move that leaves the
    // visible rows as they are is not announced.
    void visibleRowsAboutToBeMoved(TVirtualNode* sourceParent, int sourceRow, TVirtualNode* destinationParent,
                                   int destinationRow);
    void visibleRowsMoved();
    void aboutToReset();
    void resetDone();
    void nodeChanged(TVirtualNode* node);
    // Bookmarks came or went outside an update bracket (hidden nodes change no row, so
    // captions that show counts learn of it here; a bracket ends in a reset anyway).
    void linkCountsChanged();
    void focusChanged(TVirtualNode* node);
    void selectionChanged();
    void expandedChanged(TVirtualNode* node, bool expanded);
    void checkStateChanged(TVirtualNode* node);
    void scrollRequested(TVirtualNode* node);

private:
    // A parent and the index among its children where a node goes.
    struct TPlace
    {
        TVirtualNode* Parent;
        int Index;
    };

    TVirtualNode* newNode(TMBookmarks* record);
    TPlace placeFor(TVirtualNode* target, TVTNodeAttachMode mode) const;
    // Adds (sign +1) or takes away (-1) the bookmarks of `node`'s subtree along `parent`'s
    // chain of ancestors.
    void countLinks(TVirtualNode* node, TVirtualNode* parent, int sign);
    void link(TVirtualNode* node, TVirtualNode* parent, int index);
    void unlink(TVirtualNode* node);
    void attach(TVirtualNode* node, TVirtualNode* target, TVTNodeAttachMode mode);
    void detach(TVirtualNode* node);
    void relocate(TVirtualNode* node, TVirtualNode* target, TVTNodeAttachMode mode);
    void freeSubtree(TVirtualNode* node);
    void freeNode(TVirtualNode* node);
    int visibleRowFor(const TVirtualNode* parent, int childIndex) const;
    int visibleRowOf(const TVirtualNode* node) const;
    void structuralChangeAhead();
    void forgetState(TVirtualNode* node);
    void writeSubtree(QDataStream& s, const TVirtualNode* node) const;
    void writeNode(QDataStream& s, const TVirtualNode& node) const;
    std::vector<TVirtualNode*> readStream(const QByteArray& stream);
    TVirtualNode* readNode(QDataStream& s, qint32& childCount);

    TVirtualNode* fRoot;
    QHash<quint64, TVirtualNode*> fById;
    QList<TVirtualNode*> fSelected;
    TVirtualNode* fFocused = nullptr;
    quint64 fNextId = 1;
    int fUpdateCount = 0;
    bool fResetPending = false;
    bool fDestroying = false;
};

// Closes a tree's update bracket on every path.
using TTreeUpdate = TUpdateGuard<TVirtualTree>;

// The record of a node, or null for no node or a node without one.
inline TMBookmarks* NodeRecord(const TVirtualNode* node)
{
    return node ? node->Data.Obj : nullptr;
}
