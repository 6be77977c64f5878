#pragma once

#include "common/UpdateGuard.h"
#include "model/BookmarkRecord.h"

#include <QObject>
#include <QVector>

#include <memory>
#include <vector>

// One item of the bookmark list: an owned copy of a tree record, pointing back at its node.
struct ListItem
{
    std::unique_ptr<BookmarkRecord> Data;
    // The tree node the copy mirrors, by its stable id: a node may be freed while the item
    // lives, and an id is looked up, never dereferenced.
    quint64 NodeId = 0;
    bool Selected = false;
};

// The bookmark list as a data component: the copies of the records of the selected
// folder, with selection, focus and a sort direction per column. Views show it through
// a table model; all calls belong to the main thread.
class CategoryTree;

class BookmarkList : public QObject
{
    Q_OBJECT
public:
    enum SortDirection
    {
        sdNone = 0,
        sdAscending = 1,
        sdDescending = 2
    };

    explicit BookmarkList(int columnCount, QObject* parent = nullptr);
    ~BookmarkList() override;

    int Count() const { return int(fItems.size()); }
    BookmarkRecord* Item(int index) const;
    ListItem* listItem(int index) const;
    // Adds a copy of `source` mirroring `node`; returns its index.
    int Add(const BookmarkRecord& source, TreeNode* node);
    void Delete(int index);
    // Deletes the items at `indexes` (any order, repeats allowed) in one pass, so that
    // emptying a big selection costs no more than one sweep of the list.
    void DeleteItems(const QList<int>& indexes);
    void Clear();
    // Moves the item at `from` so that it ends up at `to`.
    void Move(int from, int to);
    // Moves the items at `indexes` together, in list order, in front of the item that was
    // at `insertBefore` (Count() for the end); answers the index of the first moved item.
    int MoveItems(const QList<int>& indexes, int insertBefore);
    // Puts the items in the order `order` names them by their present indexes (a
    // permutation of 0..Count()-1); focus and selection stay with their items.
    void Reorder(const std::vector<int>& order);
    // Index of the item that mirrors `node`, or -1.
    int IndexOfNode(const TreeNode* node) const;
    // The tree whose nodes the items mirror.
    void SetTree(const CategoryTree* tree) { fTree = tree; }
    // The live tree node of an item, or null when the item has none or its node is gone.
    TreeNode* Node(int index) const;
    // Tells listeners that the item's copy changed.
    void InvalidateItem(int index);

    int FocusedIndex() const { return fFocused; }
    void SetFocusedIndex(int index);
    void SetSelected(int index, bool selected);
    void ClearSelection();
    QList<int> SelectedIndexes() const;

    int ColumnCount() const { return int(fSortDirections.size()); }
    SortDirection ColumnSortDirection(int column) const;
    void SetColumnSortDirection(int column, SortDirection direction);
    // Reorders the items with `less`, a strict weak order; the order is stable.
    template <typename Less> void Sort(Less less);

    void BeginUpdate();
    void EndUpdate();

Q_SIGNALS:
    void aboutToReset();
    void resetDone();
    void itemsAboutToBeInserted(int first, int last);
    void itemsInserted();
    void itemsAboutToBeRemoved(int first, int last);
    void itemsRemoved();
    void itemChanged(int index);
    void focusChanged(int index);
    void selectionChanged();
    void sortDirectionChanged(int column);

private:
    void resetAhead();

    std::vector<std::unique_ptr<ListItem>> fItems;
    const CategoryTree* fTree = nullptr;
    QVector<SortDirection> fSortDirections;
    int fFocused = -1;
    int fUpdateCount = 0;
    bool fResetPending = false;
};

template <typename Less> void BookmarkList::Sort(Less less)
{
    BeginUpdate();
    resetAhead();
    std::stable_sort(fItems.begin(), fItems.end(),
                     [&](const auto& a, const auto& b) { return less(*a->Data, *b->Data); });
    fFocused = -1;
    EndUpdate();
}

// Closes a list's update bracket on every path.
using ListUpdate = UpdateGuard<BookmarkList>;
