/*
 * Keeps a tree of nodes, each owning its optional record, below an invisible root. A parent holds
 * its children and, beside them, the visible ones in the same order; these lists, the stored child
 * indexes and the link counts of the ancestors have to change together, which link and unlink do
 * for single nodes. Structural edits are announced as row signals outside an update, or as one
 * reset spanning the update. Copies travel through a byte stream that is read completely before it
 * is attached. Handlers can refuse moves and expansion, or remove fresh copies.
 */
#include "model/VirtualTree.h"

#include <QDataStream>
#include <QIODevice>
#include <QSet>

#include <algorithm>
#include <memory>
#include <utility>

// Relies on fIndex matching the node's place in Parent->Children, so no search is needed. Hidden
// siblings are returned too; the root or an unattached node has none.
TVirtualNode* TVirtualNode::NextSibling() const
{
    if (!Parent || fIndex + 1 >= Parent->ChildCount())
        return nullptr;
    return Parent->Children[fIndex + 1];
}

TVirtualNode* TVirtualNode::PrevSibling() const
{
    if (!Parent || fIndex == 0)
        return nullptr;
    return Parent->Children[fIndex - 1];
}

// The root is made directly and not by newNode, so it has no entry in fById.
TVirtualTree::TVirtualTree(QObject* parent) : QObject(parent), fRoot(new TVirtualNode)
{
    fRoot->Expanded = true;
}

TVirtualTree::~TVirtualTree()
{
    // Set first, so that freeNode leaves out focus signals, selection upkeep and index removal.
    // OnFreeNode still runs for the nodes.
    fDestroying = true;
    for (TVirtualNode* child : fRoot->Children)
        freeSubtree(child);
    delete fRoot;
}

// Takes over the record and registers a fresh id, but the node has no parent until link places it.
// Ids count up, so a deleted node's id is not handed out again, which LoadSubtree relies on.
TVirtualNode* TVirtualTree::newNode(TMBookmarks* record)
{
    auto* node = new TVirtualNode;
    node->Data.Obj = record;
    node->Id = fNextId++;
    fById.insert(node->Id, node);
    return node;
}

// Has to run before the lists are touched, so that listeners get aboutToReset while the tree is
// still in its old state. Within an update only the first call emits, and EndUpdate sends the
// matching resetDone; outside an update this does nothing.
void TVirtualTree::structuralChangeAhead()
{
    if (fUpdateCount > 0 && !fResetPending) {
        fResetPending = true;
        Q_EMIT aboutToReset();
    }
}

// Turns an index among all children into a row among the visible ones by counting the visible
// children ahead of it. With children shown, hidden, shown, index 2 gives row 1 and index 3 gives
// row 2.
int TVirtualTree::visibleRowFor(const TVirtualNode* parent, int childIndex) const
{
    // Appending is by far the common case: every loader adds last children.
    if (childIndex >= parent->ChildCount())
        return int(parent->VisibleChildren.size());
    int row = 0;
    for (int i = 0; i < childIndex; ++i)
        if (parent->Children[i]->Visible)
            ++row;
    return row;
}

// The node must be attached and visible; for one that is not in the list the result would be the
// row count, which is no row to erase.
int TVirtualTree::visibleRowOf(const TVirtualNode* node) const
{
    const auto& rows = node->Parent->VisibleChildren;
    return int(std::find(rows.begin(), rows.end(), node) - rows.begin());
}

// Resolves target and mode to a parent and a child index, counted before any node is taken out.
// For a target at index 2, inserting before gives 2 and after gives 3. A null target means the
// root, and a place beside the root becomes its first or last child.
TVirtualTree::TPlace TVirtualTree::placeFor(TVirtualNode* target, TVTNodeAttachMode mode) const
{
    TVirtualNode* node = target ? target : fRoot;
    switch (mode) {
    case TVTNodeAttachMode::amInsertBefore:
    case TVTNodeAttachMode::amInsertAfter:
        if (!node->Parent) // before or after the invisible root
            return {fRoot, mode == TVTNodeAttachMode::amInsertBefore ? 0 : fRoot->ChildCount()};
        return {node->Parent, node->fIndex + (mode == TVTNodeAttachMode::amInsertAfter ? 1 : 0)};
    case TVTNodeAttachMode::amAddChildFirst:
        return {node, 0};
    case TVTNodeAttachMode::amAddChildLast:
        break;
    }
    return {node, node->ChildCount()};
}

namespace {

bool isBookmark(const TVirtualNode* node)
{
    const TMBookmarks* record = node->Record();
    return record && !record->Folder();
}

} // namespace

// Adds (sign +1) or takes away (sign -1) what the node contributes. A bookmark counts as one; a
// folder brings only its subtree total. Attaching a folder with 5 links raises the subtree total
// of each ancestor by 5 and leaves the parent's direct count alone.
void TVirtualTree::countLinks(TVirtualNode* node, TVirtualNode* parent, int sign)
{
    const int own = isBookmark(node) ? 1 : 0;
    parent->fDirectLinks += sign * own;
    const int delta = sign * (own + node->fSubtreeLinks);
    if (delta == 0)
        return;
    // Starts at the given parent and not at node->Parent, because link calls this before that
    // pointer is set.
    for (TVirtualNode* p = parent; p; p = p->Parent)
        p->fSubtreeLinks += delta;
    if (fUpdateCount == 0)
        Q_EMIT linkCountsChanged();
}

// Sends no row signals itself: attach and relocate announce the change around it, and readStream
// uses it on nodes that are not in the tree yet. The index must lie between 0 and the parent's
// child count.
void TVirtualTree::link(TVirtualNode* node, TVirtualNode* parent, int index)
{
    countLinks(node, parent, +1);
    // The row is worked out before Children grows, so an append still takes the shortcut in
    // visibleRowFor.
    if (node->Visible)
        parent->VisibleChildren.insert(parent->VisibleChildren.begin() + visibleRowFor(parent, index), node);
    node->Parent = parent;
    parent->Children.insert(parent->Children.begin() + index, node);
    // The siblings from here on have shifted by one, and NextSibling, placeFor and the sorted
    // selection all depend on fIndex.
    for (int i = index; i < parent->ChildCount(); ++i)
        parent->Children[i]->fIndex = i;
}

// The reverse of link. The counts and the visible row are found through node->Parent, so that
// pointer is cleared last. The subtree below the node stays whole, ready for link or freeSubtree.
void TVirtualTree::unlink(TVirtualNode* node)
{
    TVirtualNode* parent = node->Parent;
    countLinks(node, parent, -1);
    if (node->Visible)
        parent->VisibleChildren.erase(parent->VisibleChildren.begin() + visibleRowOf(node));
    const int index = node->fIndex;
    parent->Children.erase(parent->Children.begin() + index);
    for (int i = index; i < parent->ChildCount(); ++i)
        parent->Children[i]->fIndex = i;
    node->Parent = nullptr;
}

void TVirtualTree::attach(TVirtualNode* node, TVirtualNode* target, TVTNodeAttachMode mode)
{
    const TPlace place = placeFor(target, mode);
    // A hidden node takes up no row, so outside an update it is attached without row signals.
    const bool signal = node->Visible && fUpdateCount == 0;
    if (signal)
        Q_EMIT visibleRowsAboutToBeInserted(place.Parent, visibleRowFor(place.Parent, place.Index));
    else
        structuralChangeAhead();
    link(node, place.Parent, place.Index);
    if (signal)
        Q_EMIT visibleRowsInserted();
}

void TVirtualTree::detach(TVirtualNode* node)
{
    const bool signal = node->Visible && fUpdateCount == 0;
    if (signal)
        Q_EMIT visibleRowsAboutToBeRemoved(node->Parent, visibleRowOf(node));
    else
        structuralChangeAhead();
    unlink(node);
    if (signal)
        Q_EMIT visibleRowsRemoved();
}

void TVirtualTree::relocate(TVirtualNode* node, TVirtualNode* target, TVTNodeAttachMode mode)
{
    TVirtualNode* from = node->Parent;
    const TPlace to = placeFor(target, mode);
    // Both rows count the siblings as they are now, before the node leaves its place.
    const int fromRow = node->Visible ? visibleRowOf(node) : -1;
    const int toRow = node->Visible ? visibleRowFor(to.Parent, to.Index) : -1;
    // Putting a node just before or just after itself leaves the rows as they are, and Qt's
    // beginMoveRows refuses such a move. With rows A, B, C, placing B before C gives fromRow 1 and
    // toRow 2, so no row signal is sent even if the node passes hidden siblings.
    const bool sameRows = to.Parent == from && (toRow == fromRow || toRow == fromRow + 1);
    const bool signal = node->Visible && fUpdateCount == 0 && !sameRows;
    if (signal)
        Q_EMIT visibleRowsAboutToBeMoved(from, fromRow, to.Parent, toRow);
    else
        structuralChangeAhead();
    // Taking the node out shifts the later places in the same parent down by one. Moving the first
    // of three children behind the last gives index 3, which has to become 2 once the node is
    // unlinked.
    const bool later = to.Parent == from && to.Index > node->fIndex;
    unlink(node);
    link(node, to.Parent, later ? to.Index - 1 : to.Index);
    if (signal)
        Q_EMIT visibleRowsMoved();
}

TVirtualNode* TVirtualTree::AddChild(TVirtualNode* parent, TMBookmarks* record, bool visible)
{
    return InsertNode(parent ? parent : fRoot, TVTNodeAttachMode::amAddChildLast, record, visible);
}

TVirtualNode* TVirtualTree::InsertNode(TVirtualNode* target, TVTNodeAttachMode mode, TMBookmarks* record,
                                       bool visible)
{
    TVirtualNode* node = newNode(record);
    // Set before attach, which reads it to choose between row signals and none.
    node->Visible = visible;
    attach(node, target, mode);
    return node;
}

// Drops the tree's references to a node about to be freed. selectionChanged is left to DeleteNode
// and DeleteNodes, which send it once at the end if the selection has become empty.
void TVirtualTree::forgetState(TVirtualNode* node)
{
    if (node->Selected)
        fSelected.removeOne(node);
    if (fFocused == node) {
        fFocused = nullptr;
        if (!fDestroying)
            Q_EMIT focusChanged(nullptr);
    }
}

void TVirtualTree::freeSubtree(TVirtualNode* node)
{
    // Children before their parent, with a stack of its own: a chain of nested folders is
    // as deep as the file makes it, far deeper than the call stack allows.
    std::vector<std::pair<TVirtualNode*, size_t>> pending{{node, 0}};
    while (!pending.empty()) {
        auto& [current, nextChild] = pending.back();
        if (nextChild < current->Children.size()) {
            // The child is copied out before emplace_back, which may reallocate `pending` and
            // leave `current` and `nextChild` dangling; the next round fetches them anew.
            TVirtualNode* child = current->Children[nextChild++];
            pending.emplace_back(child, 0);
            continue;
        }
        TVirtualNode* done = current;
        pending.pop_back();
        freeNode(done);
    }
}

void TVirtualTree::freeNode(TVirtualNode* node)
{
    if (!fDestroying)
        forgetState(node);
    // The handler runs while the record still exists and the id is still in fById, so it can use
    // both.
    if (OnFreeNode)
        OnFreeNode(node);
    delete node->Data.Obj;
    node->Data.Obj = nullptr;
    // A tree being destroyed drops its whole index at once.
    if (!fDestroying)
        fById.remove(node->Id);
    delete node;
}

void TVirtualTree::DeleteNode(TVirtualNode* node)
{
    if (!node || node == fRoot)
        return;
    const bool hadSelection = !fSelected.isEmpty();
    // Detaching needs the node's parent and counts intact, so it comes first; the memory goes only
    // once the node is out of the parent's lists.
    detach(node);
    freeSubtree(node);
    if (hadSelection && fSelected.isEmpty())
        Q_EMIT selectionChanged();
}

// Deletes many nodes under one update. Nulls, the root, unattached nodes, repeats and nodes below
// another given node are skipped, since freeing the upper node takes the lower one with it.
void TVirtualTree::DeleteNodes(const QList<TVirtualNode*>& nodes)
{
    QSet<const TVirtualNode*> given(nodes.cbegin(), nodes.cend());
    given.remove(fRoot); // never deleted, so nothing is deleted for being below it
    const auto belowGiven = [&given](const TVirtualNode* n) {
        for (const TVirtualNode* p = n->Parent; p; p = p->Parent)
            if (given.contains(p))
                return true;
        return false;
    };
    QSet<const TVirtualNode*> tops;
    std::vector<TVirtualNode*> inOrder; // records are freed in the order given
    QSet<TVirtualNode*> parents;
    for (TVirtualNode* node : nodes) {
        if (!node || node == fRoot || !node->Parent || tops.contains(node) || belowGiven(node))
            continue;
        tops.insert(node);
        inOrder.push_back(node);
        parents.insert(node->Parent);
    }
    if (inOrder.empty())
        return;
    const bool hadSelection = !fSelected.isEmpty();
    TTreeUpdate update(this);
    structuralChangeAhead();
    // The counts come off while the parent chains are still whole.
    for (TVirtualNode* node : inOrder)
        countLinks(node, node->Parent, -1);
    // Removing one node shifts and renumbers every sibling after it; here each parent's
    // lists are compacted once.
    const auto gone = [&tops](const TVirtualNode* n) { return tops.contains(n); };
    // None of these parents is itself deleted here, because belowGiven turned away nodes that have
    // a given ancestor.
    for (TVirtualNode* parent : parents) {
        std::erase_if(parent->Children, gone);
        std::erase_if(parent->VisibleChildren, gone);
        for (int i = 0; i < parent->ChildCount(); ++i)
            parent->Children[i]->fIndex = i;
    }
    for (TVirtualNode* node : inOrder) {
        node->Parent = nullptr;
        freeSubtree(node);
    }
    if (hadSelection && fSelected.isEmpty())
        Q_EMIT selectionChanged();
}

// Empties a folder but keeps the folder itself; null stands for the root and so empties the whole
// tree.
void TVirtualTree::DeleteChildren(TVirtualNode* node)
{
    if (!node)
        node = fRoot;
    if (node->Children.empty())
        return;
    TTreeUpdate update(this);
    structuralChangeAhead();
    // The folder's total leaves its ancestors in one step, which is why countLinks is not run for
    // the children. With 40 links in the folder, each ancestor drops by 40 before the folder's own
    // counts go to zero.
    for (TVirtualNode* p = node->Parent; p; p = p->Parent)
        p->fSubtreeLinks -= node->fSubtreeLinks;
    node->fSubtreeLinks = 0;
    node->fDirectLinks = 0;
    // Detaching from the back keeps the erase cheap for folders with many bookmarks.
    while (!node->Children.empty()) {
        TVirtualNode* child = node->Children.back();
        // Both lists share one order, so a visible last child is also the last visible row.
        if (child->Visible)
            node->VisibleChildren.pop_back();
        node->Children.pop_back();
        child->Parent = nullptr;
        freeSubtree(child);
    }
}

void TVirtualTree::Clear()
{
    DeleteChildren(fRoot);
}

bool TVirtualTree::HasAsParent(const TVirtualNode* node, const TVirtualNode* ancestor) const
{
    for (const TVirtualNode* p = node ? node->Parent : nullptr; p; p = p->Parent)
        if (p == ancestor)
            return true;
    return false;
}

// Returns true only if the node ends up where the move put it: OnNodeMoving may refuse, and
// OnNodeMoved may send the node elsewhere. The latter must leave the node alive, because its place
// is read afterwards.
bool TVirtualTree::MoveTo(TVirtualNode* node, TVirtualNode* target, TVTNodeAttachMode mode)
{
    if (!node || node == fRoot)
        return false;
    if (!target)
        target = fRoot;
    const bool intoChildren =
        mode == TVTNodeAttachMode::amAddChildFirst || mode == TVTNodeAttachMode::amAddChildLast;
    const TVirtualNode* newParent = intoChildren ? target : target->Parent;
    // A node placed below itself would form a loop cut off from the root. For a place beside the
    // root newParent is null, which passes because placeFor turns it into a top-level place.
    if (target == node || (newParent && (newParent == node || HasAsParent(newParent, node))))
        return false;
    if (OnNodeMoving && !OnNodeMoving(node, target, mode))
        return false;
    relocate(node, target, mode);
    const TVirtualNode* placedIn = node->Parent;
    const int placedAt = node->fIndex;
    if (OnNodeMoved)
        OnNodeMoved(node);
    return node->Parent == placedIn && node->fIndex == placedAt;
}

// The order and integer widths written here are the stream format and have to match readNode.
// Expansion, selection and id are not written.
void TVirtualTree::writeNode(QDataStream& s, const TVirtualNode& node) const
{
    const bool hasRecord = node.Data.Obj != nullptr;
    s << hasRecord;
    if (hasRecord)
        SaveNode(s, *node.Data.Obj);
    s << node.Visible << qint32(node.fCheckType) << qint32(node.fCheckState) << qint32(node.ChildCount());
}

void TVirtualTree::writeSubtree(QDataStream& s, const TVirtualNode* node) const
{
    // Each node before its children, first child first: the order readStream expects.
    std::vector<const TVirtualNode*> pending{node};
    while (!pending.empty()) {
        const TVirtualNode* current = pending.back();
        pending.pop_back();
        writeNode(s, *current);
        // Pushed in reverse so that the first child lies on top: for A with children B and C the
        // stream holds A, B, C.
        pending.insert(pending.end(), current->Children.rbegin(), current->Children.rend());
    }
}

// Begins with the number of top nodes, which readStream needs to know when to stop. Entries must
// not be null, and a node listed together with its ancestor is written twice.
QByteArray TVirtualTree::SaveSubtree(const QList<TVirtualNode*>& nodes) const
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s << qint32(nodes.size());
    for (const TVirtualNode* node : nodes)
        writeSubtree(s, node);
    return bytes;
}

// Builds an unattached node, or returns null for a damaged one; in that case `record` still owns
// what was loaded and frees it. An unknown check type becomes ctNone, and a nonzero check state
// counts as checked.
TVirtualNode* TVirtualTree::readNode(QDataStream& s, qint32& childCount)
{
    bool hasRecord = false;
    s >> hasRecord;
    std::unique_ptr<TMBookmarks> record;
    if (hasRecord)
        record = LoadNode(s); // null when the stream is damaged
    bool visible = true;
    qint32 checkType = 0, checkState = 0;
    s >> visible >> checkType >> checkState >> childCount;
    if (s.status() != QDataStream::Ok || (hasRecord && !record) || childCount < 0)
        return nullptr;
    TVirtualNode* node = newNode(record.release());
    node->Visible = visible;
    node->fCheckType =
        checkType == TVirtualNode::ctCheckBox ? TVirtualNode::ctCheckBox : TVirtualNode::ctNone;
    node->fCheckState = checkState ? TVirtualNode::csCheckedNormal : TVirtualNode::csUncheckedNormal;
    return node;
}

// Rebuilds the nesting from the child counts. For A with children B and C, `open` holds the top
// level and A waiting for 2; B and C are linked to A in turn, and an entry is dropped once it
// misses none. Nothing is reserved from the counts, so a count that is too large runs into the end
// of the data and fails. An empty stream fails at the first read.
std::vector<TVirtualNode*> TVirtualTree::readStream(const QByteArray& stream)
{
    QDataStream s(stream);
    qint32 topCount = 0;
    s >> topCount;
    std::vector<TVirtualNode*> tops;
    // The nodes still waiting for children, with how many; null stands for the top level.
    std::vector<std::pair<TVirtualNode*, qint32>> open{{nullptr, topCount}};
    bool ok = s.status() == QDataStream::Ok && topCount >= 0;
    while (ok && !open.empty()) {
        auto& [parent, missing] = open.back();
        if (missing == 0) {
            open.pop_back();
            continue;
        }
        --missing;
        // Copied because emplace_back below may move the pair that `parent` refers to.
        TVirtualNode* owner = parent;
        qint32 childCount = 0;
        TVirtualNode* node = readNode(s, childCount);
        ok = node != nullptr;
        if (!ok)
            break;
        if (owner)
            link(node, owner, owner->ChildCount());
        else
            tops.push_back(node);
        open.emplace_back(node, childCount);
    }
    if (!ok) {
        // The nodes read so far never reached the tree; no copy event is due for them.
        for (TVirtualNode* top : tops)
            freeSubtree(top);
        tops.clear();
    }
    return tops;
}

QList<TVirtualNode*> TVirtualTree::LoadSubtree(const QByteArray& stream, TVirtualNode* target,
                                               TVTNodeAttachMode mode)
{
    // The whole stream is read before anything is attached, so that a copy cut short
    // never leaves half a subtree in the tree or in the file.
    QList<TVirtualNode*> made;
    TVirtualNode* anchor = target ? target : fRoot;
    TVTNodeAttachMode anchorMode = mode;
    // With X and Y to be inserted after T, X goes behind T and Y behind X, giving T, X, Y; using T
    // as the anchor for both would swap them.
    for (TVirtualNode* node : readStream(stream)) {
        attach(node, anchor, anchorMode);
        made << node;
        // Later nodes of the stream follow the first in their order.
        anchor = node;
        anchorMode = TVTNodeAttachMode::amInsertAfter;
    }
    if (OnNodeCopied) {
        // Ids are kept instead of pointers, since a handler may delete this copy or another one,
        // and freeNode then takes the id out of the index.
        QList<quint64> ids;
        for (const TVirtualNode* node : made)
            ids << node->Id;
        for (const quint64 id : ids)
            if (TVirtualNode* node = NodeById(id))
                OnNodeCopied(node);
        // A handler may have removed a copy it could not keep.
        made.clear();
        for (const quint64 id : ids)
            if (TVirtualNode* node = NodeById(id))
                made << node;
    }
    return made;
}

// Goes through the stream, so the copy has its own record and ids and does not take over expansion
// or selection. The bytes are complete before anything is attached, so a node can be copied into
// its own subtree.
TVirtualNode* TVirtualTree::CopyTo(TVirtualNode* node, TVirtualNode* target, TVTNodeAttachMode mode)
{
    if (!node)
        return nullptr;
    const QList<TVirtualNode*> made = LoadSubtree(SaveSubtree({node}), target, mode);
    return made.isEmpty() ? nullptr : made.first();
}

// The nodes in `first` lead and the rest keep their order behind them. For children A, B, C, D and
// `first` holding C, A, C the result is C, A, B, D. Nulls, repeats and nodes of other parents are
// ignored, so no child is lost or doubled.
void TVirtualTree::SetChildOrder(TVirtualNode* parent, const std::vector<TVirtualNode*>& first)
{
    if (!parent)
        return;
    // Visible rows that may change their order need a reset; hidden children need nothing.
    const bool movesRows = std::any_of(first.begin(), first.end(), [parent](const TVirtualNode* node) {
        return node && node->Visible && node->Parent == parent;
    });
    TTreeUpdate update(this);
    if (movesRows)
        structuralChangeAhead();
    std::vector<TVirtualNode*> order;
    order.reserve(parent->Children.size());
    QSet<const TVirtualNode*> taken;
    taken.reserve(qsizetype(first.size()));
    for (TVirtualNode* node : first)
        if (node && node->Parent == parent && !taken.contains(node)) {
            taken.insert(node);
            order.push_back(node);
        }
    for (TVirtualNode* node : parent->Children)
        if (!taken.contains(node))
            order.push_back(node);
    parent->Children = std::move(order);
    parent->VisibleChildren.clear();
    for (int i = 0; i < parent->ChildCount(); ++i) {
        TVirtualNode* child = parent->Children[size_t(i)];
        child->fIndex = i;
        if (child->Visible)
            parent->VisibleChildren.push_back(child);
    }
}

void TVirtualTree::SetVisible(TVirtualNode* node, bool visible)
{
    if (!node || node->Visible == visible)
        return;
    TVirtualNode* parent = node->Parent;
    if (!parent) {
        node->Visible = visible;
        return;
    }
    const bool signal = fUpdateCount == 0;
    // Counting the visible children ahead gives the insertion row for a hidden node and the
    // current row for a visible one.
    const int row = visibleRowFor(parent, node->fIndex);
    if (visible) {
        if (signal)
            Q_EMIT visibleRowsAboutToBeInserted(parent, row);
        else
            structuralChangeAhead();
        node->Visible = true;
        parent->VisibleChildren.insert(parent->VisibleChildren.begin() + row, node);
        if (signal)
            Q_EMIT visibleRowsInserted();
    } else {
        if (signal)
            Q_EMIT visibleRowsAboutToBeRemoved(parent, row);
        else
            structuralChangeAhead();
        node->Visible = false;
        parent->VisibleChildren.erase(parent->VisibleChildren.begin() + row);
        if (signal)
            Q_EMIT visibleRowsRemoved();
    }
}

void TVirtualTree::SetExpanded(TVirtualNode* node, bool expanded)
{
    if (!node || node->Expanded == expanded)
        return;
    // Only opening asks the handler; a collapse cannot be refused.
    if (expanded && OnExpanding && !OnExpanding(node))
        return;
    node->Expanded = expanded;
    Q_EMIT expandedChanged(node, expanded);
}

void TVirtualTree::SetCheckType(TVirtualNode* node, TVirtualNode::CheckType type)
{
    if (!node || node->fCheckType == type)
        return;
    node->fCheckType = type;
    InvalidateNode(node);
}

void TVirtualTree::SetCheckState(TVirtualNode* node, TVirtualNode::CheckState state)
{
    if (!node || node->fCheckState == state)
        return;
    node->fCheckState = state;
    InvalidateNode(node);
    // Sent during an update as well, unlike nodeChanged.
    Q_EMIT checkStateChanged(node);
}

void TVirtualTree::InvalidateNode(TVirtualNode* node)
{
    if (node && fUpdateCount == 0)
        Q_EMIT nodeChanged(node);
}

// Steps through the tree depth first, hidden nodes included, and returns null after the last one.
// If A has the child B and the next sibling C, the order is A, B, C.
TVirtualNode* TVirtualTree::GetNext(TVirtualNode* node) const
{
    if (!node)
        return nullptr;
    if (!node->Children.empty())
        return node->Children.front();
    return GetNextNoChild(node);
}

// Passes over the node's own subtree: the result is its next sibling, or that of the nearest
// ancestor that has one.
TVirtualNode* TVirtualTree::GetNextNoChild(TVirtualNode* node) const
{
    for (TVirtualNode* n = node; n && n != fRoot; n = n->Parent)
        if (TVirtualNode* sibling = n->NextSibling())
            return sibling;
    return nullptr;
}

// Top-level nodes are at level 0; null and the root both give -1.
int TVirtualTree::GetNodeLevel(const TVirtualNode* node) const
{
    int level = -1;
    for (const TVirtualNode* p = node; p && p != fRoot; p = p->Parent)
        ++level;
    return level;
}

void TVirtualTree::SetFocusedNode(TVirtualNode* node)
{
    if (fFocused == node)
        return;
    fFocused = node;
    Q_EMIT focusChanged(node);
}

void TVirtualTree::SetSelected(TVirtualNode* node, bool selected)
{
    if (!node || node->Selected == selected)
        return;
    node->Selected = selected;
    // fSelected keeps the order in which nodes were selected; GetSortedSelection derives the tree
    // order from it.
    if (selected)
        fSelected << node;
    else
        fSelected.removeOne(node);
    Q_EMIT selectionChanged();
}

void TVirtualTree::ClearSelection()
{
    if (fSelected.isEmpty())
        return;
    for (TVirtualNode* node : fSelected)
        node->Selected = false;
    fSelected.clear();
    Q_EMIT selectionChanged();
}

QList<TVirtualNode*> TVirtualTree::GetSelectedNodes() const
{
    return fSelected;
}

QList<TVirtualNode*> TVirtualTree::GetSortedSelection() const
{
    // Tree order is the order of the paths of child indexes from the root.
    auto path = [](const TVirtualNode* node) {
        std::vector<int> indexes;
        for (; node && node->Parent; node = node->Parent)
            indexes.push_back(node->fIndex);
        std::reverse(indexes.begin(), indexes.end());
        return indexes;
    };
    std::vector<std::pair<std::vector<int>, TVirtualNode*>> keyed;
    keyed.reserve(size_t(fSelected.size()));
    for (TVirtualNode* node : fSelected)
        keyed.emplace_back(path(node), node);
    // Paths compare number by number and a prefix comes first, so [0] sorts before [0, 2], and
    // that before [1]: a parent precedes its children.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<TVirtualNode*> sorted;
    sorted.reserve(qsizetype(keyed.size()));
    for (const auto& entry : keyed)
        sorted << entry.second;
    return sorted;
}

// Updates nest: only the EndUpdate that brings the count back to zero can send resetDone.
void TVirtualTree::BeginUpdate()
{
    ++fUpdateCount;
}

void TVirtualTree::EndUpdate()
{
    if (fUpdateCount == 0)
        return;
    if (--fUpdateCount == 0 && fResetPending) {
        // Cleared before the signal, so a listener that opens an update of its own gets a fresh
        // aboutToReset.
        fResetPending = false;
        Q_EMIT resetDone();
    }
}
