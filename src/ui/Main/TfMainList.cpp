// The bookmark list's commands of the main window: following the view's focus and
// selection, keys, sorting and the stored order, dragging, deleting, the views and zoom.
#include "ui/Main/TfMain.h"

#include "common/Globals.h"
#include "common/UserPrompt.h"
#include "model/BookmarkList.h"
#include "model/TreeHelpers.h"
#include "model/VirtualTree.h"
#include "settings/Language.h"
#include "store/CategoryStore.h"
#include "store/PVPB.h"
#include "ui/Main/TBookmarkListDelegate.h"
#include "ui/Main/TBookmarkListKeys.h"
#include "ui/Main/TBookmarkListModel.h"
#include "ui/Main/TBookmarkListView.h"
#include "ui/Main/TBookmarkThumbnailView.h"

#include <QAction>
#include <QDockWidget>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSet>
#include <QStackedWidget>

#include <algorithm>
#include <numeric>

namespace {

// Point sizes for the zoom actions. Wiring and FontSize both walk this table, so a further step
// needs a row here and an action of that name.
const struct
{
    const char* action;
    int size;
} kZoom[] = {{"actZoomSmall", 8}, {"actZoomMedium", 10}, {"actZoomLarge", 12}, {"aZoomExtraLarge", 14}};

// Any of these runs RepaintVT, which reads the checked states afresh and therefore needs no
// sender.
const char* const kDisplayStyles[] = {"actLinkNormal",       "actChangedBrowser", "actLinkText",
                                      "actCommentNormal",    "actCommentText",    "actTagSymbolAndText",
                                      "actIconsAndText",     "actTagText",        "aHintDetails",
                                      "aHintText",           "aHintDisable"};

// The order that sorts `keys` (one per item) in `direction`; equal keys keep their order.
template <typename Key, typename Compare>
std::vector<int> sortedOrder(const std::vector<Key>& keys, bool descending, Compare compare)
{
    // The result lists old indexes in their new order: keys 3, 1, 2 give 1, 2, 0 ascending and 0,
    // 2, 1 descending.
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = compare(keys[size_t(a)], keys[size_t(b)]);
        // Descending turns the comparison round instead of reversing the finished order, which
        // would also reverse equal keys. Keys 5, 7, 5 give 1, 0, 2 this way; reversing the
        // ascending 0, 2, 1 would give 1, 2, 0.
        return descending ? c > 0 : c < 0;
    });
    return order;
}

// Needs nothing but operator<. Subtracting the values instead could overflow a qint32.
template <typename T> int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

} // namespace

TBookmarkListDelegate* TfMain::ListDelegate() const
{
    // The cast is unchecked: whatever delegate is set on the list view must be a
    // TBookmarkListDelegate.
    return static_cast<TBookmarkListDelegate*>(elBookmarksView->itemDelegate());
}

void TfMain::UpdateNodesOfSelectedCategory(TVirtualNode* node)
{
    if (const TMBookmarks* master = NodeRecord(node))
        UpdateNodeData(*master, node);
}

void TfMain::UpdateNodesOfSelectedCategory(const QList<TVirtualNode*>& nodes)
{
    // One pass over the list, however many nodes changed.
    const QSet<quint64> changed = [&nodes]() {
        // The list items carry node ids, so ids are collected rather than pointers; null entries
        // are skipped.
        QSet<quint64> ids;
        for (const TVirtualNode* node : nodes)
            if (node)
                ids.insert(node->Id);
        return ids;
    }();
    for (int i = 0; i < elBookmarks->Count(); ++i)
        if (changed.contains(elBookmarks->ListItem(i)->NodeId)) {
            TVirtualNode* node = elBookmarks->Node(i);
            // The record is dereferenced without a test, so the changed nodes must still be in the
            // tree, with their records, when this is called.
            elBookmarks->Item(i)->Assign(*NodeRecord(node), node);
            elBookmarks->InvalidateItem(i);
        }
}

void TfMain::UpdateNodeData(const TMBookmarks& record, TVirtualNode* node)
{
    if (!node)
        return;
    // The loop goes on after a hit, because one node may stand behind several list items and each
    // has to be refreshed.
    for (int i = 0; i < elBookmarks->Count(); ++i)
        if (elBookmarks->ListItem(i)->NodeId == node->Id) {
            elBookmarks->Item(i)->Assign(record, node);
            elBookmarks->InvalidateItem(i);
        }
}

void TfMain::elBookmarksItemClick()
{
    LastUsedTree = elBookmarksView;
    SearchSelectedText = false;
    vChange(elBookmarksView);
}

// The direction has to be set on the list before SortBookmarks, which reads it from there. In a
// collection folder the clicks alternate; in the search result each click sorts ascending and
// nothing is remembered.
void TfMain::elBookmarksColumnClick(int column)
{
    TVirtualNode* folder = vPVCategory->FocusedNode();
    if (!InCollection(folder)) {
        // Of the computed views only the search result may be sorted; it has no order to keep.
        if (oPinvault && folder && folder == oPinvault->SearchResultNode()) {
            elBookmarks->SetColumnSortDirection(column, TBookmarkList::sdAscending);
            SortBookmarks(column);
        }
        return;
    }
    TMBookmarks* record = NodeRecord(folder);
    if (!record)
        return;
    // The folder remembers the last direction, whichever column was clicked.
    const auto direction = record->Sorting() == 2 ? TBookmarkList::sdAscending : TBookmarkList::sdDescending;
    elBookmarks->SetColumnSortDirection(column, direction);
    SortBookmarks(column);
    // 1 stands for ascending and 2 for descending; any value but 2 makes the next click
    // descending. A folder starting at 0 is sorted descending and stores 2, then ascending and
    // stores 1, then descending again.
    record->SetSorting(direction == TBookmarkList::sdAscending ? 1 : 2);
    record->SetSortColumn(qint16(column));
}

// Builds one key per item, works out the new order from the keys, and applies it to the list in a
// single step. A column without a direction leaves the list as it is.
void TfMain::SortBookmarks(int column)
{
    const TBookmarkList::SortDirection direction = elBookmarks->ColumnSortDirection(column);
    if (direction == TBookmarkList::sdNone)
        return;
    const bool descending = direction == TBookmarkList::sdDescending;
    const int count = elBookmarks->Count();
    // The keys are built once; comparing then costs no formatting and no allocation.
    std::vector<int> order;
    if (column == TBookmarkListModel::colVisitCount) {
        std::vector<qint32> keys(size_t(count), 0);
        for (int i = 0; i < count; ++i)
            keys[size_t(i)] = elBookmarks->Item(i)->Hits();
        order = sortedOrder(keys, descending, threeWay<qint32>);
    } else if (column >= TBookmarkListModel::colCheckResult) {
        // Dates by their values: their texts would put 1/10 before 1/9.
        std::vector<TDateTime> keys(size_t(count), 0);
        for (int i = 0; i < count; ++i) {
            const TMBookmarks* r = elBookmarks->Item(i);
            // The test above takes every column from colCheckResult on as a date, so the order of
            // the column constants matters here. A column not named in this chain is sorted by
            // LastVisit.
            const TDateTime value = column == TBookmarkListModel::colCheckResult ? r->DateCheck()
                                    : column == TBookmarkListModel::colAdded     ? r->DateAdded()
                                    : column == TBookmarkListModel::colModified  ? r->DateModified()
                                                                                 : r->LastVisit();
            keys[size_t(i)] = qMax<TDateTime>(value, 0); // cells of 0 or less are all empty
        }
        order = sortedOrder(keys, descending, threeWay<TDateTime>);
    } else {
        // The remaining columns sort by the text the model displays. Case folding puts "apple"
        // before "Banana"; plain character codes would put the capital first.
        std::vector<QString> keys(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            keys[size_t(i)] = fBookmarkModel->data(fBookmarkModel->index(i, column), Qt::DisplayRole)
                                  .toString()
                                  .toCaseFolded();
        order = sortedOrder(keys, descending, [](const QString& a, const QString& b) { return a.compare(b); });
    }
    // Reorder comes before the positions are stored, because UpdateBookmarksPosition hands over
    // the list in whatever order it then has.
    elBookmarks->Reorder(order);
    elBookmarksView->header()->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    UpdateBookmarksPosition();
}

void TfMain::UpdateBookmarksPosition()
{
    // A sorted search result passes through here too and stores nothing, as its folder is not in
    // the collection.
    if (oPinvault && InCollection(vPVCategory->FocusedNode()))
        oPinvault->Store()->UpdateBookmarksPosition(*elBookmarks);
}

bool TfMain::ListMayReorder() const
{
    // The same condition as in UpdateBookmarksPosition, so a drag is allowed exactly where its
    // outcome can be stored.
    return InCollection(vPVCategory->FocusedNode());
}

void TfMain::elBookmarksDragDrop(int insertBefore)
{
    if (!ListMayReorder())
        return;
    elBookmarks->MoveItems(elBookmarks->SelectedIndexes(), insertBefore);
    UpdateBookmarksPosition();
}

// Works in four stages: gather the live nodes behind the selected items, ask where needed, move or
// delete the topmost nodes, then take their items off the list and recount.
void TfMain::elBookmarksDeleteSelected()
{
    const QList<int> selected = elBookmarks->SelectedIndexes();
    if (selected.isEmpty() || !oPinvault)
        return;
    TVirtualNode* folder = vPVCategory->FocusedNode();
    const TMBookmarks* folderRecord = NodeRecord(folder);
    TVirtualNode* trash = oPinvault->TrashNode();
    // The Trash folder counts as inside itself. Without a Trash, or for a null node, the answer is
    // false.
    auto inTrash = [&](const TVirtualNode* n) { return trash && n && (n == trash || vPVCategory->HasAsParent(n, trash)); };
    // Only own bookmarks outside the Trash have a Trash to go to; the rest goes for good.
    auto forGood = [&](const TVirtualNode* n) { return !InCollection(n) || NodeRecord(n)->BrowserID() != 0; };

    // Each item's live node, once; a selection holding a folder and something inside it is
    // handled through the folder.
    QList<TVirtualNode*> nodes;
    // Several items may show the same node. If items 2 and 5 do, the node is handled once and both
    // indexes are kept, so both leave the list with it.
    QHash<TVirtualNode*, QList<int>> itemsOf;
    bool anyForGood = false;
    for (int i : selected) {
        TVirtualNode* node = elBookmarks->Node(i);
        const TMBookmarks* r = NodeRecord(node);
        // Items without an editable record are passed over silently; the message below appears
        // when none of the selection is left. The test also guarantees forGood a record to read.
        if (!r || !r->Editable())
            continue;
        if (!itemsOf.contains(node))
            nodes << node;
        itemsOf[node] << i;
        anyForGood = anyForGood || forGood(node);
    }
    if (nodes.isEmpty()) {
        Prompt()->ShowMessage(Localized(QStringLiteral("This folder cannot be deleted")));
        return;
    }
    // Moving own bookmarks from an ordinary folder to the Trash asks nothing. The question comes
    // for a folder in the Trash or in a browser section, and when at least one node would go for
    // good.
    const bool ask = inTrash(folder) || (folderRecord && folderRecord->BrowserID() > 0) || anyForGood;
    if (ask && !Prompt()->Question(Localized(QStringLiteral("Delete selected bookmarks")) + '?'))
        return;

    // With a folder and a bookmark inside it selected, this holds the folder alone, so the
    // bookmark is not moved or deleted a second time.
    const QList<TVirtualNode*> top = TopMostNodes(vPVCategory, nodes);
    const QSet<TVirtualNode*> topSet(top.begin(), top.end());
    QList<int> removed;
    for (TVirtualNode* node : nodes)
        if (!topSet.contains(node))
            removed << itemsOf[node]; // goes with its selected ancestor
    {
        // The three guards last to the end of this block and end in reverse order: list, tree,
        // transaction. The recounts stand below the block so that they run after all three.
        TPinvaultUpdate transaction(oPinvault);
        TTreeUpdate treeUpdate(vPVCategory);
        TListUpdate listUpdate(elBookmarks);
        QList<TVirtualNode*> doomed;
        for (TVirtualNode* node : top) {
            // Nodes for good are collected and deleted in one call, whose single answer decides
            // for all their items. Moves to the Trash are answered node by node, and an item whose
            // move fails stays listed.
            if (forGood(node))
                doomed << node;
            else if (oPinvault->Store()->MoveToTrash(vPVCategory, node))
                removed << itemsOf[node];
        }
        if (DeleteNodesForGood(doomed))
            for (TVirtualNode* node : doomed)
                removed << itemsOf[node];
        // The indexes date from before the deletion, so the items go in one call at the end.
        // Removing item 1 on its own would shift the former item 3 to 2.
        elBookmarks->DeleteItems(removed);
    }
    if (!folderRecord || folderRecord->BrowserID() == 0)
        UpdatePopularity(vPVCategory, oPinvault->RootNode());
    TotalLinks(oPinvault->RootNode());
}

bool TfMain::ShowThumbnails() const
{
    return Action(QStringLiteral("actThumbnail"))->isChecked();
}

void TfMain::ShowHideColumns(bool thumbnails)
{
    QAbstractItemView* shown = thumbnails ? static_cast<QAbstractItemView*>(elBookmarksThumbnails)
                                          : static_cast<QAbstractItemView*>(elBookmarksView);
    // Asked before the switch, because hiding a page takes the focus from it and the answer would
    // then be false.
    const bool hadFocus = elBookmarksStack->currentWidget()->hasFocus();
    elBookmarksStack->setCurrentWidget(shown);
    if (!thumbnails)
        elBookmarksView->doItemsLayout(); // the row height follows GetFontSize()
    // The index comes from the list view's selection model for either page, so both views have to
    // show the same model.
    shown->scrollTo(elBookmarksView->selectionModel()->currentIndex());
    if (hadFocus)
        shown->setFocus();
}

void TfMain::FontSize(QAction* sender)
{
    // Clicking a checkable action can switch it off; this keeps the chosen size marked. setChecked
    // does not emit triggered, so the handler is not entered again.
    sender->setChecked(true);
    for (const auto& zoom : kZoom)
        if (sender == Action(QString::fromLatin1(zoom.action)))
            FONT_SIZE = qint16(zoom.size);
    ChangeFont(FONT_SIZE);
    // Keeps the present page, but has the list view lay out its rows again for the new size.
    ShowHideColumns(ShowThumbnails());
}

void TfMain::ChangeFont(int size)
{
    for (QWidget* view : {static_cast<QWidget*>(vPVCategoryView), static_cast<QWidget*>(elBookmarksView),
                          static_cast<QWidget*>(elBookmarksThumbnails)}) {
        // Changing a copy of each view's own font keeps its family and style and replaces just the
        // size.
        QFont font = view->font();
        font.setPointSize(size);
        view->setFont(font);
    }
    vPVCategoryView->doItemsLayout();
}

void TfMain::RepaintVT()
{
    TBookmarkListDelegate* delegate = ListDelegate();
    delegate->CommentSymbol = Action(QStringLiteral("actCommentNormal"))->isChecked();
    // Icons and text wins over text alone; with neither checked, symbol and text applies, so the
    // third action is not asked.
    delegate->TagDisplay = Action(QStringLiteral("actIconsAndText"))->isChecked() ? TBookmarkListDelegate::tdIconsAndText
                           : Action(QStringLiteral("actTagText"))->isChecked()
                               ? TBookmarkListDelegate::tdText
                               : TBookmarkListDelegate::tdSymbolAndText;
    // Comes after the fields are set and before the repaint, so that the views are drawn with the
    // new settings.
    delegate->Reload();
    elBookmarksView->viewport()->update();
    elBookmarksThumbnails->viewport()->update();
}

void TfMain::ShowListSelection()
{
    QItemSelectionModel* selection = elBookmarksView->selectionModel();
    // Changing the selection model emits its signals at once. The flag stops the handlers in
    // WireListCommands from writing the half-made state back into the list.
    fListSyncing = true;
    QItemSelection rows;
    for (int i : elBookmarks->SelectedIndexes())
        rows.select(fBookmarkModel->index(i, 0), fBookmarkModel->index(i, TBookmarkListModel::ColumnCount - 1));
    // All rows are collected first because ClearAndSelect drops what was selected before; row by
    // row, just the last would remain.
    selection->select(rows, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current row without touching the selection just made.
    selection->setCurrentIndex(fBookmarkModel->index(elBookmarks->FocusedIndex(), 0), QItemSelectionModel::NoUpdate);
    fListSyncing = false;
}

void TfMain::WireListCommands()
{
    auto* view = static_cast<TBookmarkListView*>(elBookmarksView);
    // Setting a model on a view gives it a new selection model, so the view must have its model
    // before this runs; otherwise the connections below would hang on the old one.
    QItemSelectionModel* selection = elBookmarksView->selectionModel();
    // The component holds focus and selection; the views mirror them both ways.
    connect(selection, &QItemSelectionModel::selectionChanged, this,
            [this, selection](const QItemSelection& selected, const QItemSelection& deselected) {
                if (fListSyncing)
                    return;
                // SetSelected may make the component report a change. Answering that in mid-loop
                // would overwrite the view's selection with a state only partly copied.
                fListSyncing = true;
                // Just the rows that changed are visited, and each row's final state is asked of
                // the selection model, so a row found in both sets still comes out right.
                for (const QItemSelection& changed : {deselected, selected})
                    for (const QItemSelectionRange& range : changed)
                        for (int row = range.top(); row <= range.bottom(); ++row)
                            elBookmarks->SetSelected(row, selection->isSelected(fBookmarkModel->index(row, 0)));
                fListSyncing = false;
            });
    // Mouse or keyboard alike: the item that becomes current is shown in the edit panel.
    connect(selection, &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (fListSyncing)
            return;
        fListSyncing = true;
        // With no current item the row is -1, which is passed on as the focused index.
        elBookmarks->SetFocusedIndex(current.row());
        fListSyncing = false;
        // Reached for moves made in the view; those made by ShowListSelection return at the flag
        // above and do not count as a click.
        if (current.isValid())
            elBookmarksItemClick();
    });
    connect(elBookmarks, &TBookmarkList::selectionChanged, this, [this]() {
        if (!fListSyncing)
            ShowListSelection();
    });
    connect(elBookmarks, &TBookmarkList::focusChanged, this, [this]() {
        if (!fListSyncing)
            ShowListSelection();
    });
    // A model reset empties the view's selection and current row, so both are filled in again from
    // the component.
    connect(fBookmarkModel, &QAbstractItemModel::modelReset, this, &TfMain::ShowListSelection);

    // Shared by double clicks in both views and by the keys. The list view is passed as sender
    // even when the thumbnails were used, and nothing happens while no handler is set.
    auto open = [this]() {
        if (OpenBookmarkSender)
            OpenBookmarkSender(elBookmarksView);
    };
    connect(view, &QAbstractItemView::doubleClicked, this, open);
    connect(elBookmarksThumbnails, &QAbstractItemView::doubleClicked, this, open);
    auto* keys = new TBookmarkListKeys(this);
    keys->Watch(elBookmarksView);
    keys->Watch(elBookmarksThumbnails);
    connect(keys, &TBookmarkListKeys::openRequested, this, open);
    connect(keys, &TBookmarkListKeys::editPanelRequested, this, [this]() {
        pnEdit->setVisible(!pnEdit->isVisible());
        UpdateDataFromEditWindow();
    });
    connect(keys, &TBookmarkListKeys::deleteRequested, this, &TfMain::elBookmarksDeleteSelected);

    connect(elBookmarksView->header(), &QHeaderView::sectionClicked, this, &TfMain::elBookmarksColumnClick);
    // Asked anew at each call, since the answer depends on the folder focused at that moment.
    view->MayReorder = [this]() { return ListMayReorder(); };
    view->ForeignDrop = [this](const QMimeData* data, int row, bool ctrl) {
        // With no TagDrop set, the drop is reported as not taken.
        return TagDrop && TagDrop(data, row, ctrl);
    };
    connect(view, &TBookmarkListView::itemsDropped, this, &TfMain::elBookmarksDragDrop);

    QAction* thumbnails = Action(QStringLiteral("actThumbnail"));
    // The signal is triggered, not toggled: code that sets the check mark itself must also call
    // ShowHideColumns to change the page.
    connect(thumbnails, &QAction::triggered, this, [this](bool checked) { ShowHideColumns(checked); });
    SetBuilt(QStringLiteral("actThumbnail"));
    for (const auto& zoom : kZoom) {
        QAction* action = Action(QString::fromLatin1(zoom.action));
        // The action is captured by value because the loop variable is gone when the click comes;
        // FontSize needs it to find the size.
        connect(action, &QAction::triggered, this, [this, action]() { FontSize(action); });
        SetBuilt(QString::fromLatin1(zoom.action));
    }
    for (const char* name : kDisplayStyles) {
        connect(Action(QString::fromLatin1(name)), &QAction::triggered, this, &TfMain::RepaintVT);
        SetBuilt(QString::fromLatin1(name));
    }
}

void TfMain::UpdateListActions() {}
