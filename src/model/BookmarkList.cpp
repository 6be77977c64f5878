/*
 * Holds the list items and announces structural changes to listeners in before/after pairs.
 * Outside an update bracket, Add and Delete report the exact rows; inside one, the first
 * structural change emits aboutToReset and the outermost EndUpdate emits resetDone, so a batch
 * reaches views as a single reset. Bulk changes such as Reorder and Clear open their own bracket
 * and call resetAhead before they touch the items. Focus is an index kept apart from the items,
 * while the selected flag lives in each item and travels with it.
 */
#include "model/BookmarkList.h"

#include "model/CategoryTree.h"

#include <algorithm>

BookmarkList::BookmarkList(int columnCount, QObject* parent)
    : QObject(parent), fSortDirections(columnCount, sdNone)
{
}

BookmarkList::~BookmarkList() = default;

BookmarkRecord* BookmarkList::Item(int index) const
{
    const ListItem* item = listItem(index);
    return item ? item->Data.get() : nullptr;
}

ListItem* BookmarkList::listItem(int index) const
{
    return index >= 0 && index < Count() ? fItems[size_t(index)].get() : nullptr;
}

// Must run before the items change, because listeners have to hear aboutToReset while the old rows
// still stand. The pending flag limits it to one signal per outermost bracket; outside a bracket
// it does nothing.
void BookmarkList::resetAhead()
{
    if (fUpdateCount > 0 && !fResetPending) {
        fResetPending = true;
        Q_EMIT aboutToReset();
    }
}

int BookmarkList::Add(const BookmarkRecord& source, TreeNode* node)
{
    auto item = std::make_unique<ListItem>();
    item->Data = std::make_unique<BookmarkRecord>();
    item->Data->Assign(source, node);
    // Id 0 stands for "no node"; Node() answers null for it without asking the tree.
    item->NodeId = node ? node->Id : 0;
    const int index = Count();
    if (fUpdateCount == 0)
        Q_EMIT itemsAboutToBeInserted(index, index);
    else
        resetAhead();
    fItems.push_back(std::move(item));
    if (fUpdateCount == 0)
        Q_EMIT itemsInserted();
    return index;
}

void BookmarkList::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    if (fUpdateCount == 0)
        Q_EMIT itemsAboutToBeRemoved(index, index);
    else
        resetAhead();
    // Read now, because the erase frees the item.
    const bool wasSelected = fItems[size_t(index)]->Selected;
    fItems.erase(fItems.begin() + index);
    // With focus on 5, deleting 2 moves it to 4, deleting 5 clears it and deleting 7 leaves it
    // alone.
    if (fFocused == index)
        fFocused = -1;
    else if (fFocused > index)
        --fFocused;
    if (fUpdateCount == 0)
        Q_EMIT itemsRemoved();
    if (wasSelected)
        Q_EMIT selectionChanged();
}

void BookmarkList::DeleteItems(const QList<int>& indexes)
{
    // One flag per item absorbs repeated and out-of-range indexes, and a call that names no valid
    // item returns before it can cause a reset.
    std::vector<bool> doomed(fItems.size(), false);
    bool any = false;
    for (int index : indexes)
        if (index >= 0 && index < Count()) {
            doomed[size_t(index)] = true;
            any = true;
        }
    if (!any)
        return;
    ListUpdate update(this);
    resetAhead();
    bool selectionLost = false;
    int focused = -1;
    size_t kept = 0;
    for (size_t i = 0; i < fItems.size(); ++i) {
        if (doomed[i]) {
            selectionLost = selectionLost || fItems[i]->Selected;
            continue;
        }
        if (int(i) == fFocused)
            focused = int(kept);
        // Survivors slide down over the gaps: with A B C D and B, C doomed, D goes from 3 to 1 and
        // takes the focus along if it had it. Doomed items are freed when overwritten or by the
        // resize below. Before the first gap an item is moved onto itself, which unique_ptr
        // survives.
        fItems[kept++] = std::move(fItems[i]);
    }
    fItems.resize(kept);
    fFocused = focused;
    // The bracket is still open here, so listeners hear this before resetDone.
    if (selectionLost)
        Q_EMIT selectionChanged();
}

int BookmarkList::MoveItems(const QList<int>& indexes, int insertBefore)
{
    std::vector<bool> moving(fItems.size(), false);
    for (int index : indexes)
        if (index >= 0 && index < Count())
            moving[size_t(index)] = true;
    insertBefore = std::clamp(insertBefore, 0, Count());
    std::vector<int> order;
    order.reserve(fItems.size());
    std::vector<int> moved;
    for (int i = 0; i < Count(); ++i)
        (moving[size_t(i)] ? moved : order).push_back(i);
    if (moved.empty())
        return -1;
    // The place counts the items that stay in front of it.
    const auto before = std::count(moving.begin(), moving.begin() + insertBefore, false);
    // Moving A and C of A B C D in front of index 3: only B stays among the first three, so the
    // block lands at 1 and the list becomes B A C D.
    order.insert(order.begin() + before, moved.begin(), moved.end());
    Reorder(order);
    return int(before);
}

void BookmarkList::Reorder(const std::vector<int>& order)
{
    if (order.size() != fItems.size())
        return;
    // Checked whole before anything moves: an order that is not a permutation would
    // lose items.
    std::vector<bool> seen(fItems.size(), false);
    for (int from : order) {
        if (from < 0 || from >= Count() || seen[size_t(from)])
            return;
        seen[size_t(from)] = true;
    }
    ListUpdate update(this);
    resetAhead();
    std::vector<std::unique_ptr<ListItem>> items;
    items.reserve(fItems.size());
    int focused = -1;
    // Each entry is an old index and its position is the new one: {2, 0, 1} turns A B C into C A
    // B, and focus on A goes from 0 to 1.
    for (int from : order) {
        if (from == fFocused)
            focused = int(items.size());
        items.push_back(std::move(fItems[size_t(from)]));
    }
    fItems = std::move(items);
    fFocused = focused;
}

void BookmarkList::Clear()
{
    if (fItems.empty())
        return;
    ListUpdate update(this);
    resetAhead();
    fItems.clear();
    fFocused = -1;
}

void BookmarkList::Move(int from, int to)
{
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
        return;
    ListUpdate update(this);
    resetAhead();
    auto item = std::move(fItems[size_t(from)]);
    fItems.erase(fItems.begin() + from);
    // The erase has already closed the gap, so `to` is the final position: moving 0 to 2 in A B C
    // D gives B C A D.
    fItems.insert(fItems.begin() + to, std::move(item));
    if (fFocused == from)
        fFocused = to;
}

int BookmarkList::IndexOfNode(const TreeNode* node) const
{
    if (!node)
        return -1;
    for (int i = 0; i < Count(); ++i)
        if (fItems[size_t(i)]->NodeId == node->Id)
            return i;
    return -1;
}

TreeNode* BookmarkList::Node(int index) const
{
    const ListItem* item = listItem(index);
    return item && fTree && item->NodeId != 0 ? fTree->NodeById(item->NodeId) : nullptr;
}

void BookmarkList::InvalidateItem(int index)
{
    if (index >= 0 && index < Count() && fUpdateCount == 0)
        Q_EMIT itemChanged(index);
}

void BookmarkList::SetFocusedIndex(int index)
{
    // An index outside the list clears the focus instead of being refused.
    if (index < -1 || index >= Count())
        index = -1;
    if (fFocused == index)
        return;
    fFocused = index;
    Q_EMIT focusChanged(index);
}

void BookmarkList::SetSelected(int index, bool selected)
{
    ListItem* item = listItem(index);
    if (!item || item->Selected == selected)
        return;
    item->Selected = selected;
    Q_EMIT selectionChanged();
}

void BookmarkList::ClearSelection()
{
    bool changed = false;
    for (auto& item : fItems) {
        changed = changed || item->Selected;
        item->Selected = false;
    }
    if (changed)
        Q_EMIT selectionChanged();
}

QList<int> BookmarkList::SelectedIndexes() const
{
    QList<int> indexes;
    for (int i = 0; i < Count(); ++i)
        if (fItems[size_t(i)]->Selected)
            indexes << i;
    return indexes;
}

BookmarkList::SortDirection BookmarkList::ColumnSortDirection(int column) const
{
    return column >= 0 && column < fSortDirections.size() ? fSortDirections[column] : sdNone;
}

void BookmarkList::SetColumnSortDirection(int column, SortDirection direction)
{
    if (column < 0 || column >= fSortDirections.size() || fSortDirections[column] == direction)
        return;
    fSortDirections[column] = direction;
    Q_EMIT sortDirectionChanged(column);
}

void BookmarkList::BeginUpdate()
{
    ++fUpdateCount;
}

void BookmarkList::EndUpdate()
{
    // A call without a matching BeginUpdate is ignored, so the count cannot drop below zero.
    if (fUpdateCount == 0)
        return;
    if (--fUpdateCount == 0 && fResetPending) {
        // Cleared before the signal, so that a listener that opens a bracket of its own starts
        // with a fresh reset.
        fResetPending = false;
        Q_EMIT resetDone();
    }
}
