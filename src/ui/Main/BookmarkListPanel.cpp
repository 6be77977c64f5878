/*
 * Shows one list of bookmarks in two stacked views, a report and thumbnails, and carries out the
 * commands on it: listing, sorting, finding, reordering, deleting and editing thumbnails. The list
 * data holds copies of the records, while the tree nodes hold the live ones, so changes go to the
 * nodes or the store and the copies are then refreshed or removed. Both views share one model and
 * one selection, which is mirrored to and from the list data; fSyncing stops the two directions
 * from calling each other in a loop.
 */
#include "ui/Main/BookmarkListPanel.h"

#include "common/Globals.h"
#include "common/UserPrompt.h"
#include "model/BookmarkList.h"
#include "model/CategoryTree.h"
#include "model/TreeHelpers.h"
#include "search/BookmarkSearch.h"
#include "search/NodeDeletion.h"
#include "search/WordSplit.h"
#include "settings/LanguageFile.h"
#include "store/BookmarkCollection.h"
#include "store/CategoryStore.h"
#include "ui/EditThumbnail/ThumbnailEditor.h"
#include "ui/Main/BookmarkListDelegate.h"
#include "ui/Main/BookmarkListKeys.h"
#include "ui/Main/BookmarkListModel.h"
#include "ui/Main/BookmarkListView.h"
#include "ui/Main/BookmarkThumbnailDelegate.h"
#include "ui/Main/BookmarkThumbnailView.h"
#include "ui/Main/CommandActions.h"
#include "ui/Main/ModalRunner.h"
#include "ui/Main/TagListWidget.h"
#include "ui/Main/ThumbnailCache.h"
#include "ui/Password/PasswordCommands.h"
#include "webinfo/ThumbnailFile.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>

#include <algorithm>
#include <memory>
#include <numeric>

namespace {

// The point size that belongs to each zoom command; Zoom finds the size by comparing actions.
const struct
{
    Command action;
    int size;
} kZoom[] = {{Command::ZoomSmall, 8}, {Command::ZoomMedium, 10}, {Command::ZoomLarge, 12}, {Command::ZoomExtraLarge, 14}};

const Command kDisplayStyles[] = {Command::LinkAllBrowsersAndText, Command::LinkChangedBrowsersAndText,
                                  Command::LinkText,               Command::CommentSymbolAndText,
                                  Command::CommentText,            Command::TagSymbolAndText,
                                  Command::TagIconsAndText,        Command::TagText,
                                  Command::HintDetails,            Command::HintText,
                                  Command::HintDisable};

// The order that sorts `keys` (one per item) in `direction`; equal keys keep their order.
template <typename Key, typename Compare>
std::vector<int> sortedOrder(const std::vector<Key>& keys, bool descending, Compare compare)
{
    // The result names, for each place, the old index of the item that goes there: keys 5, 9, 5 in
    // descending order give 1, 0, 2.
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = compare(keys[size_t(a)], keys[size_t(b)]);
        // Turning the comparison round, rather than the finished order, keeps equal keys in their
        // old order when descending too.
        return descending ? c > 0 : c < 0;
    });
    return order;
}

template <typename T> int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

bool foundWord(const BookmarkRecord& record, const QString& word)
{
    // Separators between the fields keep the last word of one from running into the first word of
    // the next. The match is on a whole entry of GetWord's result, not on part of a word, and
    // ignores case.
    const QString text = record.Name() + QStringLiteral(" ") + record.Link() + QStringLiteral("/ ") +
                         record.Comment() + QStringLiteral(" ") + record.Tag();
    return GetWord(text.toLower()).contains(word.toLower());
}

} // namespace

BookmarkListPanel::BookmarkListPanel(BookmarkList& items, BookmarkCollection& collection, BookmarkSearch& search,
                                     PasswordCommands& password, CommandActions& commands, ModalRunner& modal,
                                     WebPageInfo& webPageInfo, QWidget* parent)
    : QStackedWidget(parent), fItems(items), fCollection(collection), fTree(*collection.Tree()), fSearch(search),
      fPassword(password), fCommands(commands), fModal(modal), fWebPageInfo(webPageInfo)
{
    setObjectName(QStringLiteral("elBookmarksStack"));
    // The order matters: the views are built on the model, and the wiring needs the views and
    // their shared selection.
    fModel = new BookmarkListModel(&fItems, this);
    CreateViews();
    WireViews();
    WireCommands();
}

void BookmarkListPanel::CreateViews()
{
    fView = new BookmarkListView(this);
    fView->setObjectName(QStringLiteral("elBookmarks"));
    fView->setRootIsDecorated(false);
    // Lets the view measure one row and use its height for the rest, which keeps long lists fast.
    // It holds only while rows do not differ in height.
    fView->setUniformRowHeights(true);
    fView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fView->setSelectionBehavior(QAbstractItemView::SelectRows);
    fView->setModel(fModel);
    // Delegate() casts back to this type without a check, so a delegate of another class must not
    // be set on this view.
    fView->setItemDelegate(new BookmarkListDelegate(fModel, fView));
    fView->setContextMenuPolicy(Qt::CustomContextMenu);
    fView->setDragEnabled(true);
    fView->setAcceptDrops(true);
    fView->setDragDropMode(QAbstractItemView::DragDrop);
    fView->setDropIndicatorShown(false); // the view draws its own insert mark
    fView->header()->setSectionsMovable(true);
    fView->header()->setSectionsClickable(true);
    fView->header()->setSortIndicatorShown(true);
    // No column is marked as sorted until SortBookmarks has sorted one.
    fView->header()->setSortIndicator(-1, Qt::AscendingOrder);
    fThumbnails = new BookmarkThumbnailView(fModel, this);
    fThumbnails->setObjectName(QStringLiteral("elBookmarksThumbnails"));
    fThumbnails->setSelectionBehavior(QAbstractItemView::SelectRows);
    fThumbnails->setContextMenuPolicy(Qt::CustomContextMenu);
    // One selection for both views: switching the view keeps what is selected.
    QItemSelectionModel* ownSelection = fThumbnails->selectionModel();
    fThumbnails->setSelectionModel(fView->selectionModel());
    // Setting another selection model does not delete the one the view made for itself.
    delete ownSelection;
    addWidget(fView);
    addWidget(fThumbnails);
}

void BookmarkListPanel::WireViews()
{
    QItemSelectionModel* selection = fView->selectionModel();
    // The list data holds focus and selection; the views mirror them both ways.
    connect(selection, &QItemSelectionModel::selectionChanged, this,
            [this, selection](const QItemSelection& selected, const QItemSelection& deselected) {
                // Set while either side is being updated. Without it, SetSelected would report a
                // change, ShowSelection would select again, and so on.
                if (fSyncing)
                    return;
                fSyncing = true;
                // The ranges only tell which rows changed; the state itself is asked of the
                // selection model, so a row that occurs in both lists ends up right.
                for (const QItemSelection& changed : {deselected, selected})
                    for (const QItemSelectionRange& range : changed)
                        for (int row = range.top(); row <= range.bottom(); ++row)
                            fItems.SetSelected(row, selection->isSelected(fModel->index(row, 0)));
                fSyncing = false;
            });
    // Mouse or keyboard alike: the item that becomes current is the chosen one.
    connect(selection, &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (fSyncing)
            return;
        fSyncing = true;
        // An invalid current index has row -1, which is passed on as no focus; itemChosen is then
        // not sent.
        fItems.SetFocusedIndex(current.row());
        fSyncing = false;
        if (current.isValid())
            Q_EMIT itemChosen();
    });
    // These two serve changes made to the list by code, such as SelectNode or FindAll, and bring
    // the views in line.
    connect(&fItems, &BookmarkList::selectionChanged, this, [this]() {
        if (!fSyncing)
            ShowSelection();
    });
    connect(&fItems, &BookmarkList::focusChanged, this, [this]() {
        if (!fSyncing)
            ShowSelection();
    });
    // A model reset empties the selection model, so the selection is put back from the list data.
    connect(fModel, &QAbstractItemModel::modelReset, this, &BookmarkListPanel::ShowSelection);

    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(fView), static_cast<QAbstractItemView*>(fThumbnails)}) {
        connect(view, &QAbstractItemView::doubleClicked, this, &BookmarkListPanel::openRequested);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint& pos) { Q_EMIT contextMenuRequested(view->mapToGlobal(pos)); });
    }
    auto* keys = new BookmarkListKeys(this);
    keys->Watch(fView);
    keys->Watch(fThumbnails);
    connect(keys, &BookmarkListKeys::openRequested, this, &BookmarkListPanel::openRequested);
    connect(keys, &BookmarkListKeys::editPanelRequested, this, &BookmarkListPanel::editPanelToggleRequested);
    connect(keys, &BookmarkListKeys::deleteRequested, this, &BookmarkListPanel::DeleteSelected);

    connect(fView->header(), &QHeaderView::sectionClicked, this, &BookmarkListPanel::SortByColumnClick);
    // The view asks the panel through these callbacks whether rows may move and whether a foreign
    // drop is one of tags; the move itself arrives as itemsDropped.
    fView->MayReorder = [this]() { return MayReorder(); };
    fView->ForeignDrop = [this](const QMimeData* data, int row, bool ctrl) { return TakeTagDrop(data, row, ctrl); };
    connect(fView, &BookmarkListView::itemsDropped, this, &BookmarkListPanel::MoveSelectionBefore);
}

void BookmarkListPanel::WireCommands()
{
    // triggered comes from the user or trigger(), not from setChecked, so checking the action in
    // code does not switch the view.
    connect(fCommands[Command::ShowThumbnails], &QAction::triggered, this,
            [this](bool checked) { ShowThumbnails(checked); });
    for (const auto& zoom : kZoom) {
        QAction* size = fCommands[zoom.action];
        connect(size, &QAction::triggered, this, [this, size]() { Zoom(size); });
    }
    for (const Command style : kDisplayStyles)
        connect(fCommands[style], &QAction::triggered, this, &BookmarkListPanel::ApplyDisplayStyles);
}

QTreeView* BookmarkListPanel::View() const
{
    return fView;
}

bool BookmarkListPanel::HasFocus() const
{
    // The window remembers its focus widget while it is inactive, so this still answers true when
    // another window is in front.
    const QWidget* focused = window()->focusWidget();
    return focused && (focused == fView || focused == fThumbnails);
}

BookmarkListDelegate* BookmarkListPanel::Delegate() const
{
    return static_cast<BookmarkListDelegate*>(fView->itemDelegate());
}

// Chooses how a tree node is listed: the four computed views are gathered from the whole
// collection, Reports and Monitoring leave the list as it is, and any other node is shown as a
// folder.
void BookmarkListPanel::ShowListed(TreeNode* node)
{
    if (!node)
        return;
    if (node == fCollection.FavoriteNode() || node == fCollection.DeadLinksNode() ||
        node == fCollection.MostVisitedNode() || node == fCollection.SearchResultNode()) {
        ShowComputedView(node);
        if (node == fCollection.MostVisitedNode()) {
            // The direction must be set first, because SortBookmarks reads it from the list and
            // does nothing when there is none.
            fItems.SetColumnSortDirection(BookmarkListModel::colVisitCount, BookmarkList::sdDescending);
            SortBookmarks(BookmarkListModel::colVisitCount);
        }
        return;
    }
    if (node == fCollection.ReportsNode() || node == fCollection.Monitoring())
        return; // containers: nothing to list
    ShowFolder(node);
}

void BookmarkListPanel::ShowFolder(TreeNode* folder)
{
    ListUpdate update(&fItems);
    // Cleared before the password check, so that a folder that stays locked shows an empty list
    // and not the previous folder's bookmarks.
    fItems.Clear();
    if (!folder || !fPassword.FolderUnlocked(folder, window()->isVisible()))
        return;
    // Each copy looks up its favicon: one listing of the folder answers them all.
    const FaviconFolderSnapshot favicons;
    for (TreeNode* child : folder->ChildList())
        if (const BookmarkRecord* record = NodeRecord(child); record && !record->Folder())
            fItems.Add(*record, child);
}

void BookmarkListPanel::ShowComputedView(TreeNode* view)
{
    // Search result is the fallback for any node that is not one of the other three.
    ComputedView kind = ComputedView::SearchResult;
    if (view == fCollection.FavoriteNode())
        kind = ComputedView::Favorites;
    else if (view == fCollection.MostVisitedNode())
        kind = ComputedView::MostVisited;
    else if (view == fCollection.DeadLinksNode())
        kind = ComputedView::DeadLinks;
    ListUpdate update(&fItems);
    fItems.Clear();
    const FaviconFolderSnapshot favicons;
    // The record is used without a check, so the search must return only nodes that have one.
    for (TreeNode* node : fSearch.ComputedViewNodes(kind, fCollection.RootNode()))
        fItems.Add(*NodeRecord(node), node);
}

// Selects the node's item alone and scrolls to it. When the node is not listed, the old selection
// is cleared all the same and the result is false.
bool BookmarkListPanel::SelectNode(TreeNode* node)
{
    const int item = fItems.IndexOfNode(node);
    {
        ListUpdate update(&fItems);
        fItems.ClearSelection();
        fItems.SetSelected(item, true);
        fItems.SetFocusedIndex(item);
    }
    if (item < 0)
        return false;
    const QModelIndex index = fModel->index(item, 0);
    fView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    fView->scrollTo(index);
    return true;
}

void BookmarkListPanel::RefreshNode(TreeNode* node)
{
    RefreshNodes({node});
}

void BookmarkListPanel::RefreshNodes(const QList<TreeNode*>& nodes)
{
    // One pass over the list, however many nodes changed.
    QSet<quint64> changed;
    // Nodes without a record are left out here, which is why the record can be used unchecked in
    // the loop below.
    for (const TreeNode* node : nodes)
        if (NodeRecord(node))
            changed.insert(node->Id);
    for (int i = 0; i < fItems.Count(); ++i)
        if (changed.contains(fItems.listItem(i)->NodeId)) {
            TreeNode* node = fItems.Node(i);
            // The list item is a copy, so it is filled again from the live record before its row
            // is repainted.
            fItems.Item(i)->Assign(*NodeRecord(node), node);
            fItems.InvalidateItem(i);
        }
}

void BookmarkListPanel::SortByColumnClick(int column)
{
    TreeNode* folder = fTree.FocusedNode();
    if (!fCollection.Contains(folder)) {
        // Of the computed views only the search result may be sorted; it has no order to keep.
        if (folder && folder == fCollection.SearchResultNode()) {
            // The search result is sorted in ascending order at each click; there is no folder
            // record to remember a direction in.
            fItems.SetColumnSortDirection(column, BookmarkList::sdAscending);
            SortBookmarks(column);
        }
        return;
    }
    BookmarkRecord* record = NodeRecord(folder);
    if (!record)
        return;
    // The folder remembers the last direction, whichever column was clicked.
    const auto direction = record->Sorting() == 2 ? BookmarkList::sdAscending : BookmarkList::sdDescending;
    fItems.SetColumnSortDirection(column, direction);
    SortBookmarks(column);
    // 1 stands for ascending and 2 for descending. A folder at 0 or 1 is sorted descending and
    // stores 2; the next click finds 2, sorts ascending and stores 1.
    record->SetSorting(direction == BookmarkList::sdAscending ? 1 : 2);
    record->SetSortColumn(qint16(column));
}

// Sorts by the direction already set for the column: collects one key per item, works out the new
// order, applies it to the list in one step, then marks the header and stores the order.
void BookmarkListPanel::SortBookmarks(int column)
{
    const BookmarkList::SortDirection direction = fItems.ColumnSortDirection(column);
    if (direction == BookmarkList::sdNone)
        return;
    const bool descending = direction == BookmarkList::sdDescending;
    const int count = fItems.Count();
    // The keys are built once; comparing then costs no formatting and no allocation.
    std::vector<int> order;
    if (column == BookmarkListModel::colVisitCount) {
        std::vector<qint32> keys(size_t(count), 0);
        for (int i = 0; i < count; ++i)
            keys[size_t(i)] = fItems.Item(i)->Hits();
        order = sortedOrder(keys, descending, threeWay<qint32>);
    } else if (column >= BookmarkListModel::colCheckResult) {
        // Dates by their values: their texts would put 1/10 before 1/9.
        std::vector<DateTime> keys(size_t(count), 0);
        // This branch relies on the order of the columns: from the check result on, all but the
        // visit count, which was dealt with above, are dates.
        for (int i = 0; i < count; ++i) {
            const BookmarkRecord* r = fItems.Item(i);
            // The check result column sorts by the date of the check, as its text does, not by the
            // result's picture.
            const DateTime value = column == BookmarkListModel::colCheckResult ? r->DateCheck()
                                   : column == BookmarkListModel::colAdded     ? r->DateAdded()
                                   : column == BookmarkListModel::colModified  ? r->DateModified()
                                                                               : r->LastVisit();
            keys[size_t(i)] = qMax<DateTime>(value, 0); // cells of 0 or less are all empty
        }
        order = sortedOrder(keys, descending, threeWay<DateTime>);
    } else {
        std::vector<QString> keys(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            keys[size_t(i)] = fModel->data(fModel->index(i, column), Qt::DisplayRole).toString().toCaseFolded();
        // The keys are case-folded, so "apple" and "Apple" count as equal and stay in their old
        // order. The comparison goes by character codes, not by the rules of a language.
        order = sortedOrder(keys, descending, [](const QString& a, const QString& b) { return a.compare(b); });
    }
    fItems.Reorder(order);
    fView->header()->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    StoreOrder();
}

void BookmarkListPanel::StoreOrder()
{
    // A computed view is not part of the collection, so its order lives in the list only and is
    // not written to the store.
    if (fCollection.Contains(fTree.FocusedNode()))
        fCollection.Store()->UpdateBookmarksPosition(fItems);
}

bool BookmarkListPanel::MayReorder() const
{
    return fCollection.Contains(fTree.FocusedNode());
}

void BookmarkListPanel::MoveSelectionBefore(int insertBefore)
{
    if (!MayReorder())
        return;
    // Moves the selected items as a group to stand before the given row, then saves the new order.
    fItems.MoveItems(fItems.SelectedIndexes(), insertBefore);
    StoreOrder();
}

// Sorts the selected nodes into those that move to the Trash and those deleted for good, asks
// first where needed, and takes rows out of the list only once their nodes are dealt with.
void BookmarkListPanel::DeleteSelected()
{
    const QList<int> selected = fItems.SelectedIndexes();
    if (selected.isEmpty())
        return;
    TreeNode* folder = fTree.FocusedNode();
    const BookmarkRecord* folderRecord = NodeRecord(folder);
    TreeNode* trash = fCollection.TrashNode();
    auto inTrash = [&](const TreeNode* n) { return trash && n && (n == trash || fTree.HasAsParent(n, trash)); };
    // Only own bookmarks outside the Trash have a Trash to go to; the rest goes for good.
    auto forGood = [&](const TreeNode* n) { return !fCollection.Contains(n) || NodeRecord(n)->BrowserID() != 0; };

    // Each item's live node, once; a selection holding a folder and something inside it is
    // handled through the folder.
    QList<TreeNode*> nodes;
    // Remembers the rows of each node, so that a node listed twice is deleted once but loses both
    // rows.
    QHash<TreeNode*, QList<int>> itemsOf;
    bool anyForGood = false;
    for (int i : selected) {
        TreeNode* node = fItems.Node(i);
        const BookmarkRecord* r = NodeRecord(node);
        // Items whose node has no record or may not be edited are passed over; the message appears
        // only if nothing else was selected.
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
    // Moving own bookmarks to the Trash needs no question. It is asked inside the Trash, in a
    // browser's folder, or as soon as one selected node would go for good.
    const bool ask = inTrash(folder) || (folderRecord && folderRecord->BrowserID() > 0) || anyForGood;
    if (ask && !Prompt()->Question(Localized(QStringLiteral("Delete selected bookmarks")) + '?'))
        return;

    // If a folder and a bookmark inside it are both selected, only the folder is handled; treating
    // the bookmark separately would touch a node that has already moved or gone.
    const QList<TreeNode*> top = TopMostNodes(&fTree, nodes);
    const QSet<TreeNode*> topSet(top.begin(), top.end());
    QList<int> removed;
    for (TreeNode* node : nodes)
        if (!topSet.contains(node))
            removed << itemsOf[node]; // goes with its selected ancestor
    {
        // These three last until the end of the block and end in reverse order: the list first,
        // then the tree, the collection last.
        CollectionUpdate transaction(fCollection);
        TreeUpdate treeUpdate(&fTree);
        ListUpdate listUpdate(&fItems);
        QList<TreeNode*> doomed;
        for (TreeNode* node : top) {
            // Nodes to delete for good are gathered for one call, while moves to the Trash succeed
            // or fail one by one; a node that could not be moved keeps its row.
            if (forGood(node))
                doomed << node;
            else if (fCollection.Store()->MoveToTrash(&fTree, node))
                removed << itemsOf[node];
        }
        if (DeleteNodesForGood(&fTree, fCollection.Store(), doomed))
            for (TreeNode* node : doomed)
                removed << itemsOf[node];
        // One call at the end, because deleting row 2 on its own would turn a waiting row 5 into
        // row 4.
        fItems.DeleteItems(removed);
    }
    // A browser's folder does not change the popularity figures, so they are worked out again only
    // outside one; the totals are always renewed.
    if (!folderRecord || folderRecord->BrowserID() == 0)
        UpdatePopularity(&fTree, fCollection.RootNode());
    TotalLinks(&fTree, fCollection.RootNode());
}

bool BookmarkListPanel::ThumbnailsShown() const
{
    return fCommands[Command::ShowThumbnails]->isChecked();
}

void BookmarkListPanel::ShowThumbnails(bool thumbnails)
{
    QAbstractItemView* shown = thumbnails ? static_cast<QAbstractItemView*>(fThumbnails)
                                          : static_cast<QAbstractItemView*>(fView);
    // Asked before the switch, since hiding the current view takes the focus away from it.
    const bool hadFocus = currentWidget()->hasFocus();
    setCurrentWidget(shown);
    if (!thumbnails)
        fView->doItemsLayout(); // the row height follows GetFontSize()
    // The selection is shared, so the report's current index is valid for the thumbnails too.
    shown->scrollTo(fView->selectionModel()->currentIndex());
    if (hadFocus)
        shown->setFocus();
}

void BookmarkListPanel::Zoom(QAction* size)
{
    size->setChecked(true);
    for (const auto& zoom : kZoom)
        if (size == fCommands[zoom.action])
            FONT_SIZE = qint16(zoom.size);
    // Sent after FONT_SIZE is set, so that receivers reading either find the same value. The fonts
    // of the two views change in SetFontSize, not here.
    Q_EMIT fontSizeChanged(FONT_SIZE);
    // Shows the same view again for its side effects: a new layout of the report rows and a scroll
    // to the current item.
    ShowThumbnails(ThumbnailsShown());
}

void BookmarkListPanel::SetFontSize(int size)
{
    for (QWidget* view : {static_cast<QWidget*>(fView), static_cast<QWidget*>(fThumbnails)}) {
        QFont font = view->font();
        font.setPointSize(size);
        view->setFont(font);
    }
}

void BookmarkListPanel::ApplyDisplayStyles()
{
    BookmarkListDelegate* delegate = Delegate();
    delegate->CommentSymbol = fCommands[Command::CommentSymbolAndText]->isChecked();
    // With neither of the two commands checked, the symbol with text applies.
    delegate->tagDisplay = fCommands[Command::TagIconsAndText]->isChecked() ? BookmarkListDelegate::tdIconsAndText
                           : fCommands[Command::TagText]->isChecked()      ? BookmarkListDelegate::tdText
                                                                           : BookmarkListDelegate::tdSymbolAndText;
    // Dropping the cached pictures here means that choosing a style also picks up changed icon
    // files.
    delegate->Reload();
    fView->viewport()->update();
    fThumbnails->viewport()->update();
}

// Copies selection and focus from the list data to the views. Since fSyncing is set, the handlers
// do not write them back and itemChosen is not sent: only a choice made in the views counts as
// one.
void BookmarkListPanel::ShowSelection()
{
    QItemSelectionModel* selection = fView->selectionModel();
    fSyncing = true;
    QItemSelection rows;
    // Whole rows are gathered first and selected in a single step, so the views get one change
    // instead of one per row.
    for (int i : fItems.SelectedIndexes())
        rows.select(fModel->index(i, 0), fModel->index(i, BookmarkListModel::ColumnCount - 1));
    selection->select(rows, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current item without touching the selection just made. A focus of -1
    // gives an invalid index, that is, no current item.
    selection->setCurrentIndex(fModel->index(fItems.FocusedIndex(), 0), QItemSelectionModel::NoUpdate);
    fSyncing = false;
}

QSize BookmarkListPanel::ThumbnailCellSize() const
{
    return BookmarkThumbnailDelegate::CellSize(fThumbnails->fontMetrics());
}

void BookmarkListPanel::EditThumbnail()
{
    const BookmarkRecord* record = NodeRecord(fItems.Node(fItems.FocusedIndex()));
    if (!record || record->Folder())
        return;
    // Link and file are copied because the record may be changed or gone by the time the dialog
    // closes.
    const QString link = record->Link();
    const QString file = ThumbnailFile(link);
    auto editor = std::make_unique<ThumbnailEditor>(file, false, ThumbnailCellSize(),
                                                    fCommands[Command::GetScreenshot], &fWebPageInfo, window());
    // ForgetThumbnail sends this signal, so a picture that arrives while the dialog is open
    // reaches the editor too.
    connect(this, &BookmarkListPanel::thumbnailArrived, editor.get(), &ThumbnailEditor::ThumbnailWritten);
    fModal.ExecDialog(editor.get());
    const bool saved = editor->Saved();
    // The answer is read before the editor is destroyed, and the editor is gone before anyone
    // reacts to thumbnailEdited.
    editor.reset();
    if (saved)
        Q_EMIT thumbnailEdited(link, file);
}

void BookmarkListPanel::ForgetThumbnail(const QString& file)
{
    // The cached picture must go before the repaint, or the old one would be drawn again.
    fThumbnails->Cache()->Forget(file);
    fThumbnails->viewport()->update();
    Q_EMIT thumbnailArrived(file);
}

void BookmarkListPanel::FindSelectedText()
{
    const BookmarkRecord* record = fItems.Item(fItems.FocusedIndex());
    if (!record)
        return;
    // The first call takes the name of the focused bookmark and selects all matches; later calls
    // keep that text, whatever is focused by then, and go on to the next match.
    if (!fRepeatFind) {
        fFindText = record->Name();
        FindAll(fFindText, 0);
    } else {
        FindAll(fFindText, 1);
    }
    fRepeatFind = true;
}

// Mode 0 selects every match, mode 1 goes to the next one and any other mode to the previous one.
// A bookmark matches if it contains at least one of the words; folders are passed over.
void BookmarkListPanel::FindAll(const QString& text, int mode)
{
    int found = 0;
    const QStringList words = GetWord(text);
    const int count = fItems.Count();
    const auto hit = [&](int i) {
        const BookmarkRecord* r = fItems.Item(i);
        return r && !r->Folder() &&
               std::any_of(words.cbegin(), words.cend(), [&](const QString& w) { return foundWord(*r, w); });
    };
    {
        ListUpdate update(&fItems);
        if (mode == 0) {
            fItems.ClearSelection();
            for (int i = 0; i < count; ++i)
                if (hit(i)) {
                    fItems.SetSelected(i, true);
                    // The focus follows each match and so rests on the last: matches at 2, 5 and 7
                    // are all selected, 7 has the focus and rowsFound reports 3.
                    fItems.SetFocusedIndex(i);
                    ++found;
                }
        } else {
            const QList<int> selected = fItems.SelectedIndexes();
            // The search goes on from the first selected item. With 2, 5 and 7 selected and 2
            // given first, the next call moves to 5 and the one after to 7.
            int from = !selected.isEmpty() ? selected.first() : fItems.FocusedIndex();
            const int step = mode == 1 ? 1 : -1;
            // With no starting point the search begins just outside the list, so that the first
            // step lands on item 0, or on the last item when going back.
            if (from < 0)
                from = mode == 1 ? -1 : count;
            // The search does not wrap round; when no further match is found, selection and focus
            // stay as they are.
            for (int i = from + step; i >= 0 && i < count; i += step)
                if (hit(i)) {
                    fItems.ClearSelection();
                    fItems.SetSelected(i, true);
                    fItems.SetFocusedIndex(i);
                    break;
                }
        }
    }
    // Called after the block, when the update of the list has ended.
    ShowSelection();
    fView->scrollTo(fModel->index(fItems.FocusedIndex(), 0));
    if (mode == 0)
        Q_EMIT rowsFound(found);
}

bool BookmarkListPanel::IsOwnDrag(const QMimeData* data) const
{
    return fModel->IsOwnDrag(data);
}

QList<TreeNode*> BookmarkListPanel::DraggedNodes() const
{
    QList<TreeNode*> nodes;
    // Rows whose node has no record any more are left out, so the result can be shorter than the
    // selection.
    for (int i : fItems.SelectedIndexes())
        if (TreeNode* node = fItems.Node(i); NodeRecord(node))
            nodes << node;
    return nodes;
}

void BookmarkListPanel::RemoveRowsOf(const QSet<const TreeNode*>& nodes)
{
    ListUpdate update(&fItems);
    // Runs from the end, because deleting a row moves up those after it; going forwards would skip
    // the next one.
    for (int i = fItems.Count() - 1; i >= 0; --i)
        if (nodes.contains(fItems.Node(i)))
            fItems.Delete(i);
}

// Handles tags dropped on the list. False means that the data holds no tags or the row has no
// node; the tags are not applied here but handed on through tagsDropped.
bool BookmarkListPanel::TakeTagDrop(const QMimeData* data, int row, bool ctrl)
{
    const QStringList tags = TagListWidget::TagsOf(data);
    if (tags.isEmpty())
        return false;
    // Tags dropped beside the rows count as handled but change nothing.
    if (row < 0)
        return true;
    if (!fItems.Node(row))
        return false;
    QList<TreeNode*> targets;
    // With Ctrl the tags go to the selected items, whether or not the row under the mouse is among
    // them; without it, to that row alone.
    if (ctrl)
        for (int index : fItems.SelectedIndexes())
            targets << fItems.Node(index);
    else
        targets << fItems.Node(row);
    Q_EMIT tagsDropped(tags, targets);
    return true;
}
