// The bookmark list's commands of the main window: following the view's focus and
// selection, keys, sorting and the stored order, dragging, deleting, the views and zoom.
#include "ui/Main/MainWindow.h"

#include "common/Globals.h"
#include "common/UserPrompt.h"
#include "model/BookmarkList.h"
#include "model/TreeHelpers.h"
#include "model/CategoryTree.h"
#include "settings/LanguageFile.h"
#include "store/CategoryStore.h"
#include "store/BookmarkCollection.h"
#include "ui/Main/BookmarkListDelegate.h"
#include "ui/Main/BookmarkListKeys.h"
#include "ui/Main/BookmarkListModel.h"
#include "ui/Main/BookmarkListView.h"
#include "ui/Main/BookmarkThumbnailView.h"

#include <QAction>
#include <QDockWidget>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSet>
#include <QStackedWidget>

#include <algorithm>
#include <numeric>

namespace {

// Keeps the bookmark list, its two views and the stored order in step, and carries out the
// commands on the list. bookmarkList holds items, focus and selection; WireListCommands ties it to
// the selection model in both directions, with fListSyncing stopping one side's change from
// echoing back. Column clicks and drops reorder bookmarkList first and then store the positions,
// which happens only for a folder of the collection. Deleting splits the selection into nodes for
// the Trash and nodes removed for good. Zoom and display commands change shared state, then lay
// out or repaint the views.
const struct
{
    Command action;
    int size;
} kZoom[] = {{Command::ZoomSmall, 8}, {Command::ZoomMedium, 10}, {Command::ZoomLarge, 12}, {Command::ZoomExtraLarge, 14}};

// Each of these ends in RepaintVT, which reads the checked states afresh and so needs no word of
// which action fired.
const Command kDisplayStyles[] = {Command::LinkAllBrowsersAndText,       Command::LinkChangedBrowsersAndText, Command::LinkText,
                                      Command::CommentSymbolAndText,    Command::CommentText,    Command::TagSymbolAndText,
                                      Command::TagIconsAndText,     Command::TagText,        Command::HintDetails,
                                      Command::HintText,           Command::HintDisable};

// The order that sorts `keys` (one per item) in `direction`; equal keys keep their order.
template <typename Key, typename Compare>
std::vector<int> sortedOrder(const std::vector<Key>& keys, bool descending, Compare compare)
{
    // Holds old positions in their new sequence: keys {3, 1, 2} sorted ascending give {1, 2, 0},
    // so the item from position 1 comes first.
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = compare(keys[size_t(a)], keys[size_t(b)]);
        // Descending turns the comparison round instead of reversing the finished order; reversing
        // would also turn round items with equal keys. A result of 0 gives false both ways, as
        // std::stable_sort requires.
        return descending ? c > 0 : c < 0;
    });
    return order;
}

template <typename T> int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

} // namespace

BookmarkListDelegate* MainWindow::ListDelegate() const
{
    return static_cast<BookmarkListDelegate*>(bookmarkView->itemDelegate());
}

void MainWindow::UpdateNodesOfSelectedCategory(TreeNode* node)
{
    // A node without a record leaves the list as it is.
    if (const BookmarkRecord* master = NodeRecord(node))
        UpdateNodeData(*master, node);
}

void MainWindow::UpdateNodesOfSelectedCategory(const QList<TreeNode*>& nodes)
{
    // One pass over the list, however many nodes changed.
    const QSet<quint64> changed = [&nodes]() {
        // Items are matched by node Id, so the list is searched once against this set instead of
        // once per node. Null entries are skipped.
        QSet<quint64> ids;
        for (const TreeNode* node : nodes)
            if (node)
                ids.insert(node->Id);
        return ids;
    }();
    for (int i = 0; i < bookmarkList->Count(); ++i)
        if (changed.contains(bookmarkList->listItem(i)->NodeId)) {
            TreeNode* node = bookmarkList->Node(i);
            bookmarkList->Item(i)->Assign(*NodeRecord(node), node);
            bookmarkList->InvalidateItem(i);
        }
}

void MainWindow::UpdateNodeData(const BookmarkRecord& record, TreeNode* node)
{
    if (!node)
        return;
    // The loop goes on after a hit, so a node that is listed more than once is refreshed in each
    // of its items.
    for (int i = 0; i < bookmarkList->Count(); ++i)
        if (bookmarkList->listItem(i)->NodeId == node->Id) {
            bookmarkList->Item(i)->Assign(record, node);
            bookmarkList->InvalidateItem(i);
        }
}

void MainWindow::elBookmarksItemClick()
{
    // The list becomes the selection in use before the edit panel is filled from it.
    fSelection->Use(ViewSelection::View::List);
    ShowInEditPanel(ViewSelection::View::List);
}

void MainWindow::elBookmarksColumnClick(int column)
{
    TreeNode* folder = categoryTree->FocusedNode();
    if (!InCollection(folder)) {
        // Of the computed views only the search result may be sorted; it has no order to keep.
        if (fCollection && folder && folder == fCollection->SearchResultNode()) {
            // The search result is sorted ascending on each click, and no direction is written to
            // its record.
            bookmarkList->SetColumnSortDirection(column, BookmarkList::sdAscending);
            SortBookmarks(column);
        }
        return;
    }
    BookmarkRecord* record = NodeRecord(folder);
    if (!record)
        return;
    // The folder remembers the last direction, whichever column was clicked.
    const auto direction = record->Sorting() == 2 ? BookmarkList::sdAscending : BookmarkList::sdDescending;
    // Set first, because SortBookmarks reads the direction back from the list. Only a stored 2
    // leads to ascending: a folder with 0 sorts descending and stores 2, the next click sorts
    // ascending and stores 1, the one after that descending again.
    bookmarkList->SetColumnSortDirection(column, direction);
    SortBookmarks(column);
    record->SetSorting(direction == BookmarkList::sdAscending ? 1 : 2);
    record->SetSortColumn(qint16(column));
}

void MainWindow::SortBookmarks(int column)
{
    // A column without a direction leaves both the order and the header's indicator alone.
    const BookmarkList::SortDirection direction = bookmarkList->ColumnSortDirection(column);
    if (direction == BookmarkList::sdNone)
        return;
    const bool descending = direction == BookmarkList::sdDescending;
    const int count = bookmarkList->Count();
    // The keys are built once; comparing then costs no formatting and no allocation.
    std::vector<int> order;
    if (column == BookmarkListModel::colVisitCount) {
        std::vector<qint32> keys(size_t(count), 0);
        for (int i = 0; i < count; ++i)
            keys[size_t(i)] = bookmarkList->Item(i)->Hits();
        order = sortedOrder(keys, descending, threeWay<qint32>);
    } else if (column >= BookmarkListModel::colCheckResult) {
        // Dates by their values: their texts would put 1/10 before 1/9.
        std::vector<DateTime> keys(size_t(count), 0);
        for (int i = 0; i < count; ++i) {
            const BookmarkRecord* r = bookmarkList->Item(i);
            // The last branch takes whatever column is left, so a new column placed after
            // colCheckResult would be sorted by last visit until it gets a branch of its own.
            const DateTime value = column == BookmarkListModel::colCheckResult ? r->DateCheck()
                                    : column == BookmarkListModel::colAdded     ? r->DateAdded()
                                    : column == BookmarkListModel::colModified  ? r->DateModified()
                                                                                 : r->LastVisit();
            // Raising -1 to 0 makes it equal to an unset date, and the stable sort then leaves
            // such rows in their present order.
            keys[size_t(i)] = qMax<DateTime>(value, 0); // cells of 0 or less are all empty
        }
        order = sortedOrder(keys, descending, threeWay<DateTime>);
    } else {
        // The keys are the texts the model displays, so the order follows what the user sees in
        // the cell, with case ignored.
        std::vector<QString> keys(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            keys[size_t(i)] = fBookmarkModel->data(fBookmarkModel->index(i, column), Qt::DisplayRole)
                                  .toString()
                                  .toCaseFolded();
        // Plain comparison by character code, not by language rules: "item 10" comes before "item
        // 9", and "ä" after "z".
        order = sortedOrder(keys, descending, [](const QString& a, const QString& b) { return a.compare(b); });
    }
    bookmarkList->Reorder(order);
    bookmarkView->header()->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    // Has to follow Reorder, since the positions are taken from the list as it now stands.
    UpdateBookmarksPosition();
}

void MainWindow::UpdateBookmarksPosition()
{
    // Computed views have no stored order, so a sorted search result changes only what is on
    // screen.
    if (fCollection && InCollection(categoryTree->FocusedNode()))
        fCollection->Store()->UpdateBookmarksPosition(*bookmarkList);
}

bool MainWindow::ListMayReorder() const
{
    return InCollection(categoryTree->FocusedNode());
}

void MainWindow::elBookmarksDragDrop(int insertBefore)
{
    // The view asks the same question through MayReorder; asking again here keeps a drop from
    // changing a computed view by whatever way the signal arrives.
    if (!ListMayReorder())
        return;
    bookmarkList->MoveItems(bookmarkList->SelectedIndexes(), insertBefore);
    UpdateBookmarksPosition();
}

void MainWindow::elBookmarksDeleteSelected()
{
    const QList<int> selected = bookmarkList->SelectedIndexes();
    if (selected.isEmpty() || !fCollection)
        return;
    TreeNode* folder = categoryTree->FocusedNode();
    const BookmarkRecord* folderRecord = NodeRecord(folder);
    TreeNode* trash = fCollection->TrashNode();
    // The Trash node itself counts as being in the Trash, as does anything at any depth below it.
    auto inTrash = [&](const TreeNode* n) { return trash && n && (n == trash || categoryTree->HasAsParent(n, trash)); };
    // Only own bookmarks outside the Trash have a Trash to go to; the rest goes for good.
    auto forGood = [&](const TreeNode* n) { return !InCollection(n) || NodeRecord(n)->BrowserID() != 0; };

    // Each item's live node, once; a selection holding a folder and something inside it is
    // handled through the folder.
    QList<TreeNode*> nodes;
    // Rows by node: a node listed twice is handled once, yet both of its rows can be taken out
    // afterwards.
    QHash<TreeNode*, QList<int>> itemsOf;
    bool anyForGood = false;
    for (int i : selected) {
        TreeNode* node = bookmarkList->Node(i);
        // Items without a record or not editable are passed over silently; the message below
        // appears only if nothing else was selected.
        const BookmarkRecord* r = NodeRecord(node);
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
    // Moving own bookmarks to the Trash goes ahead without a question. It is asked when the
    // focused folder is in the Trash or belongs to a browser, or when at least one node would be
    // gone for good.
    const bool ask = inTrash(folder) || (folderRecord && folderRecord->BrowserID() > 0) || anyForGood;
    if (ask && !Prompt()->Question(Localized(QStringLiteral("Delete selected bookmarks")) + '?'))
        return;

    const QList<TreeNode*> top = TopMostNodes(categoryTree, nodes);
    const QSet<TreeNode*> topSet(top.begin(), top.end());
    QList<int> removed;
    for (TreeNode* node : nodes)
        if (!topSet.contains(node))
            removed << itemsOf[node]; // goes with its selected ancestor
    {
        // These three end at the closing brace in reverse order, the list's first and the
        // collection's last, so popularity and totals are worked out after the updates are closed.
        CollectionUpdate transaction(*fCollection);
        TreeUpdate treeUpdate(categoryTree);
        ListUpdate listUpdate(bookmarkList);
        QList<TreeNode*> doomed;
        // A node that could not be moved to the Trash keeps its rows in the list.
        for (TreeNode* node : top) {
            if (forGood(node))
                doomed << node;
            else if (fCollection->Store()->MoveToTrash(categoryTree, node))
                removed << itemsOf[node];
        }
        // The nodes to be removed for good go in one call, and their rows leave the list only if
        // it reports success.
        if (DeleteNodesForGood(doomed))
            for (TreeNode* node : doomed)
                removed << itemsOf[node];
        // The row numbers date from before the deletion, so the rows go in a single call; taking
        // out row 2 on its own would turn row 5 into row 4 and make the remaining numbers wrong.
        bookmarkList->DeleteItems(removed);
    }
    // Popularity is left alone when the focused folder belongs to a browser; the link totals are
    // counted again either way.
    if (!folderRecord || folderRecord->BrowserID() == 0)
        UpdatePopularity(categoryTree, fCollection->RootNode());
    TotalLinks(categoryTree, fCollection->RootNode());
}

bool MainWindow::ShowThumbnails() const
{
    // The action's check mark is the only record of the mode, so whoever changes it must also call
    // ShowHideColumns.
    return action(Command::ShowThumbnails)->isChecked();
}

void MainWindow::ShowHideColumns(bool thumbnails)
{
    QAbstractItemView* shown = thumbnails ? static_cast<QAbstractItemView*>(thumbnailView)
                                          : static_cast<QAbstractItemView*>(bookmarkView);
    // Read before the switch, because the view being hidden loses the focus and could no longer
    // tell.
    const bool hadFocus = bookmarkViews->currentWidget()->hasFocus();
    bookmarkViews->setCurrentWidget(shown);
    if (!thumbnails)
        bookmarkView->doItemsLayout(); // the row height follows GetFontSize()
    // The current index comes from bookmarkView for both views, which works only while
    // thumbnailView shows the same model.
    shown->scrollTo(bookmarkView->selectionModel()->currentIndex());
    if (hadFocus)
        shown->setFocus();
}

void MainWindow::FontSize(QAction* sender)
{
    // setChecked does not emit triggered, so this cannot call FontSize again through the
    // connection made in WireListCommands.
    sender->setChecked(true);
    for (const auto& zoom : kZoom)
        if (sender == action(zoom.action))
            FONT_SIZE = qint16(zoom.size);
    ChangeFont(FONT_SIZE);
    // Called with the mode unchanged, for its side effect: the table is laid out again with the
    // new row height and the current item is scrolled back into view.
    ShowHideColumns(ShowThumbnails());
}

void MainWindow::ChangeFont(int size)
{
    for (QWidget* view : {static_cast<QWidget*>(categoryView), static_cast<QWidget*>(bookmarkView),
                          static_cast<QWidget*>(thumbnailView)}) {
        QFont font = view->font();
        font.setPointSize(size);
        view->setFont(font);
    }
    // Only the tree is laid out here; the bookmark table gets its layout from ShowHideColumns.
    categoryView->doItemsLayout();
}

void MainWindow::RepaintVT()
{
    BookmarkListDelegate* delegate = ListDelegate();
    delegate->CommentSymbol = action(Command::CommentSymbolAndText)->isChecked();
    // Symbol and text is the fallback when neither of the other two actions is checked.
    delegate->tagDisplay = action(Command::TagIconsAndText)->isChecked() ? BookmarkListDelegate::tdIconsAndText
                           : action(Command::TagText)->isChecked()
                               ? BookmarkListDelegate::tdText
                               : BookmarkListDelegate::tdSymbolAndText;
    delegate->Reload();
    bookmarkView->viewport()->update();
    thumbnailView->viewport()->update();
}

void MainWindow::ShowListSelection()
{
    QItemSelectionModel* selection = bookmarkView->selectionModel();
    // Held over both calls below, as each makes the selection model emit signals whose handlers
    // would write a half-finished state back into bookmarkList.
    fListSyncing = true;
    QItemSelection rows;
    // Each range runs from the first to the last column, so whole rows are selected.
    for (int i : bookmarkList->SelectedIndexes())
        rows.select(fBookmarkModel->index(i, 0), fBookmarkModel->index(i, BookmarkListModel::ColumnCount - 1));
    selection->select(rows, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current item without touching the selection just made.
    selection->setCurrentIndex(fBookmarkModel->index(bookmarkList->FocusedIndex(), 0), QItemSelectionModel::NoUpdate);
    fListSyncing = false;
}

void MainWindow::WireListCommands()
{
    auto* view = static_cast<BookmarkListView*>(bookmarkView);
    QItemSelectionModel* selection = bookmarkView->selectionModel();
    // The component holds focus and selection; the views mirror them both ways.
    connect(selection, &QItemSelectionModel::selectionChanged, this,
            [this, selection](const QItemSelection& selected, const QItemSelection& deselected) {
                if (fListSyncing)
                    return;
                fListSyncing = true;
                // The two selections only say which rows may have changed; the new state is asked
                // of the selection model itself, so a row found in both still ends up right.
                for (const QItemSelection& changed : {deselected, selected})
                    for (const QItemSelectionRange& range : changed)
                        for (int row = range.top(); row <= range.bottom(); ++row)
                            bookmarkList->SetSelected(row, selection->isSelected(fBookmarkModel->index(row, 0)));
                fListSyncing = false;
            });
    // Mouse or keyboard alike: the item that becomes current is shown in the edit panel.
    connect(selection, &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (fListSyncing)
            return;
        fListSyncing = true;
        // An invalid index has row -1, so the list's focus is cleared when no item is current. The
        // edit panel is then left as it is.
        bookmarkList->SetFocusedIndex(current.row());
        fListSyncing = false;
        if (current.isValid())
            elBookmarksItemClick();
    });
    connect(bookmarkList, &BookmarkList::selectionChanged, this, [this]() {
        if (!fListSyncing)
            ShowListSelection();
    });
    connect(bookmarkList, &BookmarkList::focusChanged, this, [this]() {
        if (!fListSyncing)
            ShowListSelection();
    });
    // A model reset empties the selection model, so the selection kept in bookmarkList is put back
    // afterwards.
    connect(fBookmarkModel, &QAbstractItemModel::modelReset, this, &MainWindow::ShowListSelection);

    // The thumbnails pass bookmarkView as the sender too, so opening works alike from both views.
    auto open = [this]() { OpenBookmarkSender(bookmarkView); };
    connect(view, &QAbstractItemView::doubleClicked, this, open);
    connect(thumbnailView, &QAbstractItemView::doubleClicked, this, open);
    auto* keys = new BookmarkListKeys(this);
    keys->Watch(bookmarkView);
    keys->Watch(thumbnailView);
    connect(keys, &BookmarkListKeys::openRequested, this, open);
    connect(keys, &BookmarkListKeys::editPanelRequested, this, [this]() {
        pnEdit->setVisible(!pnEdit->isVisible());
        UpdateDataFromEditWindow();
    });
    connect(keys, &BookmarkListKeys::deleteRequested, this, &MainWindow::elBookmarksDeleteSelected);

    connect(bookmarkView->header(), &QHeaderView::sectionClicked, this, &MainWindow::elBookmarksColumnClick);
    view->MayReorder = [this]() { return ListMayReorder(); };
    view->ForeignDrop = [this](const QMimeData* data, int row, bool ctrl) {
        return TagDropOnList(data, row, ctrl);
    };
    connect(view, &BookmarkListView::itemsDropped, this, &MainWindow::elBookmarksDragDrop);

    QAction* thumbnails = action(Command::ShowThumbnails);
    // Connected to triggered, which only the user's action emits; code that sets the check mark
    // has to switch the views itself.
    connect(thumbnails, &QAction::triggered, this, [this](bool checked) { ShowHideColumns(checked); });
    for (const auto& zoom : kZoom) {
        QAction* size = action(zoom.action);
        connect(size, &QAction::triggered, this, [this, size]() { FontSize(size); });
    }
    for (const Command style : kDisplayStyles)
        connect(action(style), &QAction::triggered, this, &MainWindow::RepaintVT);
}

void MainWindow::UpdateListActions() {}
