/*
 * Keeps the tree's nodes and every figure derived from their places in step, and announces changes
 * so that views can follow. A node enters a parent's lists through link and leaves through unlink;
 * DeleteNodes, DeleteChildren and SetChildOrder instead rework whole lists for speed and must keep
 * the same figures right: fIndex, VisibleChildren and the two link counts. Outside an update
 * bracket a change of visible rows is framed by an about-to signal and a done signal. Inside one,
 * structuralChangeAhead sends aboutToReset before the first change, and the outermost EndUpdate
 * answers with resetDone. Copies travel through a byte stream that is read completely before any
 * node is attached.
 */
#include "model/CategoryTree.h"

#include <QDataStream>
#include <QIODevice>
#include <QSet>

#include <algorithm>
#include <memory>
#include <utility>

TreeNode* TreeNode::NextSibling() const
{
    // The root and a detached node have no parent and so no siblings. The stored fIndex spares a
    // search through the parent's children.
    if (!Parent || fIndex + 1 >= Parent->ChildCount())
        return nullptr;
    return Parent->Children[fIndex + 1];
}

TreeNode* TreeNode::PrevSibling() const
{
    if (!Parent || fIndex == 0)
        return nullptr;
    return Parent->Children[fIndex - 1];
}

CategoryTree::CategoryTree(QObject* parent) : QObject(parent), fRoot(new TreeNode)
{
    // The root does not come from newNode: it keeps Id 0 and is not in fById, so TotalCount leaves
    // it out and NodeById(0) finds nothing.
    fRoot->Expanded = true;
}

CategoryTree::~CategoryTree()
{
    // Set before any node is freed, so that freeNode skips the selection, focus and index upkeep.
    // OnFreeNode still runs for each node.
    fDestroying = true;
    // freeSubtree does not touch the parent's list, so walking fRoot->Children while its nodes are
    // freed is sound.
    for (TreeNode* child : fRoot->Children)
        freeSubtree(child);
    delete fRoot;
}

TreeNode* CategoryTree::newNode(BookmarkRecord* record)
{
    auto* node = new TreeNode;
    node->Data.Obj = record;
    // The counter only grows, so an id held after its node was freed finds nothing rather than a
    // newer node.
    node->Id = fNextId++;
    fById.insert(node->Id, node);
    return node;
}

void CategoryTree::structuralChangeAhead()
{
    // Must run before the lists are altered, because aboutToReset promises listeners the old
    // state. fResetPending limits it to one signal per outermost bracket; outside a bracket the
    // call does nothing.
    if (fUpdateCount > 0 && !fResetPending) {
        fResetPending = true;
        Q_EMIT aboutToReset();
    }
}

// Turns a position among all children into a row among the visible ones by counting the visible
// siblings before it. With children visible, hidden, visible, index 2 gives row 1 and index 3, the
// end, gives row 2.
int CategoryTree::visibleRowFor(const TreeNode* parent, int childIndex) const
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

// The node must be visible and have a parent. A hidden one is not in the list, and the result
// would be the row past the end.
int CategoryTree::visibleRowOf(const TreeNode* node) const
{
    const auto& rows = node->Parent->VisibleChildren;
    return int(std::find(rows.begin(), rows.end(), node) - rows.begin());
}

// The index refers to the children as they stand now: inserting after a child at index 2 gives 3.
// A caller that first takes a node out of the same parent has to correct it, as relocate does.
CategoryTree::Place CategoryTree::placeFor(TreeNode* target, AttachMode mode) const
{
    TreeNode* node = target ? target : fRoot;
    switch (mode) {
    case AttachMode::amInsertBefore:
    case AttachMode::amInsertAfter:
        if (!node->Parent) // before or after the invisible root
            return {fRoot, mode == AttachMode::amInsertBefore ? 0 : fRoot->ChildCount()};
        return {node->Parent, node->fIndex + (mode == AttachMode::amInsertAfter ? 1 : 0)};
    case AttachMode::amAddChildFirst:
        return {node, 0};
    case AttachMode::amAddChildLast:
        break;
    }
    return {node, node->ChildCount()};
}

namespace {

bool isBookmark(const TreeNode* node)
{
    const BookmarkRecord* record = node->Record();
    return record && !record->Folder();
}

} // namespace

// Takes the parent as an argument because link calls it before node->Parent is set. A folder
// holding 3 bookmarks has own 0 and delta 3: the parent's direct count stays, and the subtree
// count of the parent and of each ancestor changes by 3. The record's folder flag is read on
// linking and again on unlinking, so it has to stay the same in between for the counts to balance.
void CategoryTree::countLinks(TreeNode* node, TreeNode* parent, int sign)
{
    const int own = isBookmark(node) ? 1 : 0;
    parent->fDirectLinks += sign * own;
    const int delta = sign * (own + node->fSubtreeLinks);
    if (delta == 0)
        return;
    for (TreeNode* p = parent; p; p = p->Parent)
        p->fSubtreeLinks += delta;
    if (fUpdateCount == 0)
        Q_EMIT linkCountsChanged();
}

void CategoryTree::link(TreeNode* node, TreeNode* parent, int index)
{
    // The node's own subtree count must already be right here, since it is added to the new
    // ancestors as one sum.
    countLinks(node, parent, +1);
    if (node->Visible)
        parent->VisibleChildren.insert(parent->VisibleChildren.begin() + visibleRowFor(parent, index), node);
    node->Parent = parent;
    // The visible row was looked up before this insertion, so appending still takes the shortcut
    // in visibleRowFor. Only siblings from the insertion point on need a new fIndex, which for an
    // append is the new node alone.
    parent->Children.insert(parent->Children.begin() + index, node);
    for (int i = index; i < parent->ChildCount(); ++i)
        parent->Children[i]->fIndex = i;
}

void CategoryTree::unlink(TreeNode* node)
{
    TreeNode* parent = node->Parent;
    // Counts and visible row are settled first, while node->Parent and the parent's lists still
    // describe the old place; visibleRowOf reads both.
    countLinks(node, parent, -1);
    if (node->Visible)
        parent->VisibleChildren.erase(parent->VisibleChildren.begin() + visibleRowOf(node));
    const int index = node->fIndex;
    parent->Children.erase(parent->Children.begin() + index);
    for (int i = index; i < parent->ChildCount(); ++i)
        parent->Children[i]->fIndex = i;
    node->Parent = nullptr;
}

void CategoryTree::attach(TreeNode* node, TreeNode* target, AttachMode mode)
{
    // Place and row are worked out before the signal, so listeners hear the row at which the node
    // will appear. A hidden node outside a bracket causes no row signal.
    const Place place = placeFor(target, mode);
    const bool signal = node->Visible && fUpdateCount == 0;
    if (signal)
        Q_EMIT visibleRowsAboutToBeInserted(place.Parent, visibleRowFor(place.Parent, place.Index));
    else
        structuralChangeAhead();
    link(node, place.Parent, place.Index);
    if (signal)
        Q_EMIT visibleRowsInserted();
}

// Takes the node out of the tree without freeing it; the caller becomes responsible for the
// detached subtree.
void CategoryTree::detach(TreeNode* node)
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

void CategoryTree::relocate(TreeNode* node, TreeNode* target, AttachMode mode)
{
    TreeNode* from = node->Parent;
    const Place to = placeFor(target, mode);
    // Both rows count the siblings as they are now, before the node leaves its place.
    const int fromRow = node->Visible ? visibleRowOf(node) : -1;
    const int toRow = node->Visible ? visibleRowFor(to.Parent, to.Index) : -1;
    // A destination row equal to the node's own row, or one past it, leaves the rows as they are:
    // for the middle row of three, row 1 means before itself and row 2 means before its next
    // neighbour. Such a move must not be announced, as beginMoveRows does not accept it.
    const bool sameRows = to.Parent == from && (toRow == fromRow || toRow == fromRow + 1);
    const bool signal = node->Visible && fUpdateCount == 0 && !sameRows;
    if (signal)
        Q_EMIT visibleRowsAboutToBeMoved(from, fromRow, to.Parent, toRow);
    else
        structuralChangeAhead();
    // Taking the node out shifts later siblings down by one. Moving the child at index 1 behind
    // the one at index 3 gives to.Index 4; after unlink the target sits at 2, so the node goes in
    // at 3.
    const bool later = to.Parent == from && to.Index > node->fIndex;
    unlink(node);
    link(node, to.Parent, later ? to.Index - 1 : to.Index);
    if (signal)
        Q_EMIT visibleRowsMoved();
}

TreeNode* CategoryTree::AddChild(TreeNode* parent, BookmarkRecord* record, bool visible)
{
    return InsertNode(parent ? parent : fRoot, AttachMode::amAddChildLast, record, visible);
}

TreeNode* CategoryTree::InsertNode(TreeNode* target, AttachMode mode, BookmarkRecord* record,
                                       bool visible)
{
    TreeNode* node = newNode(record);
    // Set before attaching, because attach and link decide by this flag whether a row is announced
    // and added.
    node->Visible = visible;
    attach(node, target, mode);
    return node;
}

// Removes a dying node from the selection and focus so that no pointer to it stays behind. The
// selection change is not signalled here: DeleteNode and DeleteNodes send one signal after all
// nodes are gone, when the selection has become empty.
void CategoryTree::forgetState(TreeNode* node)
{
    if (node->Selected)
        fSelected.removeOne(node);
    if (fFocused == node) {
        fFocused = nullptr;
        if (!fDestroying)
            Q_EMIT focusChanged(nullptr);
    }
}

void CategoryTree::freeSubtree(TreeNode* node)
{
    // Children before their parent, with a stack of its own: a chain of nested folders is
    // as deep as the file makes it, far deeper than the call stack allows.
    std::vector<std::pair<TreeNode*, size_t>> pending{{node, 0}};
    while (!pending.empty()) {
        auto& [current, nextChild] = pending.back();
        if (nextChild < current->Children.size()) {
            // The position is advanced and the child copied before emplace_back, which may move
            // the vector's storage and leave current and nextChild dangling.
            TreeNode* child = current->Children[nextChild++];
            pending.emplace_back(child, 0);
            continue;
        }
        TreeNode* done = current;
        pending.pop_back();
        freeNode(done);
    }
}

void CategoryTree::freeNode(TreeNode* node)
{
    if (!fDestroying)
        forgetState(node);
    // The record is still attached, and the parent of a nested node is still alive. The children
    // are already freed while the child lists still name them, so a handler must not follow those
    // lists.
    if (OnFreeNode)
        OnFreeNode(node);
    delete node->Data.Obj;
    node->Data.Obj = nullptr;
    // A tree being destroyed drops its whole index at once.
    if (!fDestroying)
        fById.remove(node->Id);
    delete node;
}

void CategoryTree::DeleteNode(TreeNode* node)
{
    if (!node || node == fRoot)
        return;
    const bool hadSelection = !fSelected.isEmpty();
    // Detached first, so listeners have finished removing the row before the nodes and records are
    // destroyed.
    detach(node);
    freeSubtree(node);
    if (hadSelection && fSelected.isEmpty())
        Q_EMIT selectionChanged();
}

void CategoryTree::DeleteNodes(const QList<TreeNode*>& nodes)
{
    QSet<const TreeNode*> given(nodes.cbegin(), nodes.cend());
    given.remove(fRoot); // never deleted, so nothing is deleted for being below it
    // Tells whether some ancestor is also to be deleted. If a folder and its bookmark are both
    // given, only the folder is kept in tops; its subtree takes the bookmark along, which would
    // otherwise be freed twice.
    const auto belowGiven = [&given](const TreeNode* n) {
        for (const TreeNode* p = n->Parent; p; p = p->Parent)
            if (given.contains(p))
                return true;
        return false;
    };
    QSet<const TreeNode*> tops;
    std::vector<TreeNode*> inOrder; // records are freed in the order given
    QSet<TreeNode*> parents;
    for (TreeNode* node : nodes) {
        if (!node || node == fRoot || !node->Parent || tops.contains(node) || belowGiven(node))
            continue;
        tops.insert(node);
        inOrder.push_back(node);
        parents.insert(node->Parent);
    }
    if (inOrder.empty())
        return;
    const bool hadSelection = !fSelected.isEmpty();
    // The bracket has to be open before structuralChangeAhead, which does nothing outside one. It
    // stays open to the end of the method, so the lists can be rebuilt without row signals.
    TreeUpdate update(this);
    structuralChangeAhead();
    // Done for all nodes while the parent chains are still whole. No top lies below another, so no
    // bookmark is subtracted twice.
    for (TreeNode* node : inOrder)
        countLinks(node, node->Parent, -1);
    // Removing one node shifts and renumbers every sibling after it; here each parent's
    // lists are compacted once.
    const auto gone = [&tops](const TreeNode* n) { return tops.contains(n); };
    for (TreeNode* parent : parents) {
        std::erase_if(parent->Children, gone);
        std::erase_if(parent->VisibleChildren, gone);
        for (int i = 0; i < parent->ChildCount(); ++i)
            parent->Children[i]->fIndex = i;
    }
    for (TreeNode* node : inOrder) {
        node->Parent = nullptr;
        freeSubtree(node);
    }
    if (hadSelection && fSelected.isEmpty())
        Q_EMIT selectionChanged();
}

void CategoryTree::DeleteChildren(TreeNode* node)
{
    if (!node)
        node = fRoot;
    if (node->Children.empty())
        return;
    TreeUpdate update(this);
    structuralChangeAhead();
    // The children are dropped below without unlink, so their bookmarks are taken off the
    // ancestors here in one step. The node's own counts fall to zero.
    for (TreeNode* p = node->Parent; p; p = p->Parent)
        p->fSubtreeLinks -= node->fSubtreeLinks;
    node->fSubtreeLinks = 0;
    node->fDirectLinks = 0;
    // Detaching from the back keeps the erase cheap for folders with many bookmarks.
    while (!node->Children.empty()) {
        TreeNode* child = node->Children.back();
        // Both lists keep the same order, so a visible child at the back of Children is also the
        // last of VisibleChildren.
        if (child->Visible)
            node->VisibleChildren.pop_back();
        node->Children.pop_back();
        child->Parent = nullptr;
        freeSubtree(child);
    }
}

void CategoryTree::Clear()
{
    // The id counter carries on, so ids from before the clearing do not match nodes added later.
    DeleteChildren(fRoot);
}

// Strict: a node is not its own ancestor, and a null node has none. The invisible root counts as
// an ancestor of every attached node.
bool CategoryTree::HasAsParent(const TreeNode* node, const TreeNode* ancestor) const
{
    for (const TreeNode* p = node ? node->Parent : nullptr; p; p = p->Parent)
        if (p == ancestor)
            return true;
    return false;
}

bool CategoryTree::MoveTo(TreeNode* node, TreeNode* target, AttachMode mode)
{
    if (!node || node == fRoot)
        return false;
    if (!target)
        target = fRoot;
    const bool intoChildren =
        mode == AttachMode::amAddChildFirst || mode == AttachMode::amAddChildLast;
    // The parent the node would get. It is null for a place beside the root, which placeFor turns
    // into a place among the top-level nodes.
    const TreeNode* newParent = intoChildren ? target : target->Parent;
    if (target == node || (newParent && (newParent == node || HasAsParent(newParent, node))))
        return false;
    // Asked only after the move has proved possible and while the tree is unchanged, so a refusal
    // needs no undoing.
    if (OnNodeMoving && !OnNodeMoving(node, target, mode))
        return false;
    relocate(node, target, mode);
    // The place is noted before the handler runs and compared afterwards, so a handler that moves
    // the node elsewhere makes the result false. The node is read again then, so the handler must
    // not delete it.
    const TreeNode* placedIn = node->Parent;
    const int placedAt = node->fIndex;
    if (OnNodeMoved)
        OnNodeMoved(node);
    return node->Parent == placedIn && node->fIndex == placedAt;
}

// The order of fields must match readNode exactly. Id, Expanded and Selected are not written, so a
// copy gets a new id and starts collapsed and unselected.
void CategoryTree::writeNode(QDataStream& s, const TreeNode& node) const
{
    const bool hasRecord = node.Data.Obj != nullptr;
    s << hasRecord;
    if (hasRecord)
        SaveNode(s, *node.Data.Obj);
    s << node.Visible << qint32(node.fCheckType) << qint32(node.fCheckState) << qint32(node.ChildCount());
}

void CategoryTree::writeSubtree(QDataStream& s, const TreeNode* node) const
{
    // Each node before its children, first child first: the order readStream expects.
    std::vector<const TreeNode*> pending{node};
    while (!pending.empty()) {
        const TreeNode* current = pending.back();
        pending.pop_back();
        writeNode(s, *current);
        // Pushed in reverse because the stack gives back the last entry first: with children A and
        // B, A ends on top, and its whole subtree is written before B.
        pending.insert(pending.end(), current->Children.rbegin(), current->Children.rend());
    }
}

// The leading count tells readStream how many top nodes follow. The nodes must not be null, and
// one given together with its ancestor is written twice, within the ancestor and as a top node.
QByteArray CategoryTree::SaveSubtree(const QList<TreeNode*>& nodes) const
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s << qint32(nodes.size());
    for (const TreeNode* node : nodes)
        writeSubtree(s, node);
    return bytes;
}

TreeNode* CategoryTree::readNode(QDataStream& s, qint32& childCount)
{
    bool hasRecord = false;
    s >> hasRecord;
    std::unique_ptr<BookmarkRecord> record;
    if (hasRecord)
        record = LoadNode(s); // null when the stream is damaged
    bool visible = true;
    qint32 checkType = 0, checkState = 0;
    s >> visible >> checkType >> checkState >> childCount;
    // On failure the record is still held by the unique_ptr and is freed on return. No node exists
    // yet, so the index needs no clean-up.
    if (s.status() != QDataStream::Ok || (hasRecord && !record) || childCount < 0)
        return nullptr;
    TreeNode* node = newNode(record.release());
    node->Visible = visible;
    // Values outside the enumerations are brought into range: an unknown check type becomes
    // ctNone, and any state other than zero counts as checked.
    node->fCheckType =
        checkType == TreeNode::ctCheckBox ? TreeNode::ctCheckBox : TreeNode::ctNone;
    node->fCheckState = checkState ? TreeNode::csCheckedNormal : TreeNode::csUncheckedNormal;
    return node;
}

// Rebuilds the nesting from the child counts alone. For one folder with two bookmarks the stack
// starts with (null, 1); reading the folder leaves 0 there and pushes (folder, 2). Each bookmark
// lowers that 2 by one and pushes an entry with 0, which is popped at once. When all counts are
// used up the stack empties and reading ends.
std::vector<TreeNode*> CategoryTree::readStream(const QByteArray& stream)
{
    QDataStream s(stream);
    qint32 topCount = 0;
    s >> topCount;
    std::vector<TreeNode*> tops;
    // The nodes still waiting for children, with how many; null stands for the top level.
    std::vector<std::pair<TreeNode*, qint32>> open{{nullptr, topCount}};
    bool ok = s.status() == QDataStream::Ok && topCount >= 0;
    while (ok && !open.empty()) {
        auto& [parent, missing] = open.back();
        if (missing == 0) {
            open.pop_back();
            continue;
        }
        // Count and parent are dealt with before emplace_back below, which may move the vector and
        // invalidate both references.
        --missing;
        TreeNode* owner = parent;
        qint32 childCount = 0;
        TreeNode* node = readNode(s, childCount);
        ok = node != nullptr;
        if (!ok)
            break;
        // Joined with link rather than attach, since a subtree outside the tree has no rows to
        // announce. The link counts build up to the top node, so attaching it later adds them to
        // the ancestors as one sum.
        if (owner)
            link(node, owner, owner->ChildCount());
        else
            tops.push_back(node);
        open.emplace_back(node, childCount);
    }
    // freeNode also takes the nodes out of fById, where newNode entered them, and runs OnFreeNode
    // for each.
    if (!ok) {
        // The nodes read so far never reached the tree; no copy event is due for them.
        for (TreeNode* top : tops)
            freeSubtree(top);
        tops.clear();
    }
    return tops;
}

QList<TreeNode*> CategoryTree::LoadSubtree(const QByteArray& stream, TreeNode* target,
                                               AttachMode mode)
{
    // The whole stream is read before anything is attached, so that a copy cut short
    // never leaves half a subtree in the tree or in the file.
    QList<TreeNode*> made;
    TreeNode* anchor = target ? target : fRoot;
    AttachMode anchorMode = mode;
    for (TreeNode* node : readStream(stream)) {
        // Only the first node uses the caller's mode. Using amAddChildFirst or amInsertAfter with
        // the same target for each one would reverse their order.
        attach(node, anchor, anchorMode);
        made << node;
        // Later nodes of the stream follow the first in their order.
        anchor = node;
        anchorMode = AttachMode::amInsertAfter;
    }
    if (OnNodeCopied) {
        // Ids are collected instead of pointers because a handler may delete this copy or another
        // one of the batch; NodeById then returns null and the node is skipped.
        QList<quint64> ids;
        for (const TreeNode* node : made)
            ids << node->Id;
        for (const quint64 id : ids)
            if (TreeNode* node = NodeById(id))
                OnNodeCopied(node);
        // A handler may have removed a copy it could not keep.
        made.clear();
        for (const quint64 id : ids)
            if (TreeNode* node = NodeById(id))
                made << node;
    }
    return made;
}

TreeNode* CategoryTree::CopyTo(TreeNode* node, TreeNode* target, AttachMode mode)
{
    if (!node)
        return nullptr;
    // The source is written out in full before the copy is attached, so a folder can be copied
    // into its own subtree without the copy growing into itself.
    const QList<TreeNode*> made = LoadSubtree(SaveSubtree({node}), target, mode);
    return made.isEmpty() ? nullptr : made.first();
}

void CategoryTree::SetChildOrder(TreeNode* parent, const std::vector<TreeNode*>& first)
{
    if (!parent)
        return;
    // Visible rows that may change their order need a reset; hidden children need nothing.
    const bool movesRows = std::any_of(first.begin(), first.end(), [parent](const TreeNode* node) {
        return node && node->Visible && node->Parent == parent;
    });
    // If no visible child is listed, no reset becomes pending and the bracket closes silently.
    TreeUpdate update(this);
    if (movesRows)
        structuralChangeAhead();
    std::vector<TreeNode*> order;
    order.reserve(parent->Children.size());
    QSet<const TreeNode*> taken;
    taken.reserve(qsizetype(first.size()));
    // Null entries, nodes of other parents and repeats are passed over, so the result holds each
    // child exactly once. With children A, B, C, D and the list C, A, C the order becomes C, A, B,
    // D.
    for (TreeNode* node : first)
        if (node && node->Parent == parent && !taken.contains(node)) {
            taken.insert(node);
            order.push_back(node);
        }
    for (TreeNode* node : parent->Children)
        if (!taken.contains(node))
            order.push_back(node);
    parent->Children = std::move(order);
    parent->VisibleChildren.clear();
    for (int i = 0; i < parent->ChildCount(); ++i) {
        TreeNode* child = parent->Children[size_t(i)];
        child->fIndex = i;
        if (child->Visible)
            parent->VisibleChildren.push_back(child);
    }
}

void CategoryTree::SetVisible(TreeNode* node, bool visible)
{
    if (!node || node->Visible == visible)
        return;
    TreeNode* parent = node->Parent;
    // The root and a detached node occupy no row, so only the flag changes; link reads it when the
    // node is attached.
    if (!parent) {
        node->Visible = visible;
        return;
    }
    const bool signal = fUpdateCount == 0;
    // Counts the visible siblings before the node, which is both the row it takes when shown and
    // the row it leaves when hidden. The flag changes only after the announcing signal, so
    // listeners still see the old state then.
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

void CategoryTree::SetExpanded(TreeNode* node, bool expanded)
{
    if (!node || node->Expanded == expanded)
        return;
    // Only an expansion can be refused, not a collapse. The handler runs before the flag changes,
    // so children it adds are in place when expandedChanged is sent.
    if (expanded && OnExpanding && !OnExpanding(node))
        return;
    node->Expanded = expanded;
    Q_EMIT expandedChanged(node, expanded);
}

void CategoryTree::SetCheckType(TreeNode* node, TreeNode::CheckType type)
{
    if (!node || node->fCheckType == type)
        return;
    node->fCheckType = type;
    InvalidateNode(node);
}

void CategoryTree::SetCheckState(TreeNode* node, TreeNode::CheckState state)
{
    if (!node || node->fCheckState == state)
        return;
    node->fCheckState = state;
    InvalidateNode(node);
    // Unlike nodeChanged, this signal is also sent inside an update bracket.
    Q_EMIT checkStateChanged(node);
}

void CategoryTree::InvalidateNode(TreeNode* node)
{
    // Inside a bracket the signal is dropped, not queued; the closing reset comes only if a
    // structural change was recorded.
    if (node && fUpdateCount == 0)
        Q_EMIT nodeChanged(node);
}

TreeNode* CategoryTree::GetNext(TreeNode* node) const
{
    if (!node)
        return nullptr;
    if (!node->Children.empty())
        return node->Children.front();
    return GetNextNoChild(node);
}

TreeNode* CategoryTree::GetNextNoChild(TreeNode* node) const
{
    // Climbs until some ancestor has a next sibling: from the last bookmark of a folder it goes on
    // to the node after that folder. Null means the tree order has ended.
    for (TreeNode* n = node; n && n != fRoot; n = n->Parent)
        if (TreeNode* sibling = n->NextSibling())
            return sibling;
    return nullptr;
}

// Top-level nodes have level 0; the invisible root and a null node give -1.
int CategoryTree::GetNodeLevel(const TreeNode* node) const
{
    int level = -1;
    for (const TreeNode* p = node; p && p != fRoot; p = p->Parent)
        ++level;
    return level;
}

void CategoryTree::SetFocusedNode(TreeNode* node)
{
    if (fFocused == node)
        return;
    fFocused = node;
    Q_EMIT focusChanged(node);
}

void CategoryTree::SetSelected(TreeNode* node, bool selected)
{
    if (!node || node->Selected == selected)
        return;
    // The flag and the fSelected list must change together, because forgetState consults the list
    // only when the flag is set.
    node->Selected = selected;
    if (selected)
        fSelected << node;
    else
        fSelected.removeOne(node);
    Q_EMIT selectionChanged();
}

void CategoryTree::ClearSelection()
{
    if (fSelected.isEmpty())
        return;
    for (TreeNode* node : fSelected)
        node->Selected = false;
    fSelected.clear();
    Q_EMIT selectionChanged();
}

QList<TreeNode*> CategoryTree::GetSelectedNodes() const
{
    // In the order in which the nodes were selected; GetSortedSelection gives tree order.
    return fSelected;
}

QList<TreeNode*> CategoryTree::GetSortedSelection() const
{
    // Tree order is the order of the paths of child indexes from the root.
    auto path = [](const TreeNode* node) {
        std::vector<int> indexes;
        for (; node && node->Parent; node = node->Parent)
            indexes.push_back(node->fIndex);
        std::reverse(indexes.begin(), indexes.end());
        return indexes;
    };
    std::vector<std::pair<std::vector<int>, TreeNode*>> keyed;
    keyed.reserve(size_t(fSelected.size()));
    for (TreeNode* node : fSelected)
        keyed.emplace_back(path(node), node);
    // Paths compare number by number, and a path that is the start of another comes first, so a
    // folder precedes its contents: [0], then [0, 2], then [1].
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<TreeNode*> sorted;
    sorted.reserve(qsizetype(keyed.size()));
    for (const auto& entry : keyed)
        sorted << entry.second;
    return sorted;
}

void CategoryTree::BeginUpdate()
{
    ++fUpdateCount;
}

void CategoryTree::EndUpdate()
{
    // A surplus call is ignored, so the count cannot go below zero and disturb later brackets.
    if (fUpdateCount == 0)
        return;
    if (--fUpdateCount == 0 && fResetPending) {
        // Cleared before the signal, so a listener that opens a new bracket starts with a fresh
        // aboutToReset.
        fResetPending = false;
        Q_EMIT resetDone();
    }
}
