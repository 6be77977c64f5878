// The category tree's commands of the main window: the selection driver and the listing
// of a folder, adding, deleting, dragging and dropping, and the tree's action states.
#include "ui/Main/MainWindow.h"

#include "common/UserPrompt.h"
#include "model/BookmarkList.h"
#include "model/TreeHelpers.h"
#include "model/CategoryTree.h"
#include "search/NodeDeletion.h"
#include "settings/LanguageFile.h"
#include "store/CategoryStore.h"
#include "store/BookmarkCollection.h"
#include "ui/Main/BookmarkListModel.h"
#include "ui/Main/CategoryTreeModel.h"
#include "ui/ImageLists.h"
#include "ui/Main/TagListWidget.h"
#include "ui/Password/PasswordCommands.h"

#include <QAction>
#include <QDockWidget>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMimeData>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {

// The browser sections' nodes carry the ids 1 to 4; their bookmarks are the browsers'.
bool InBrowserSection(const TreeNode* node)
{
    const BookmarkRecord* record = NodeRecord(node);
    return record && record->BrowserID() >= 1 && record->BrowserID() <= 4;
}

bool IntoTarget(AttachMode mode)
{
    return mode == AttachMode::amAddChildFirst || mode == AttachMode::amAddChildLast;
}

// The folder a node dropped at `target` with `mode` ends up in.
TreeNode* DropParent(TreeNode* target, AttachMode mode)
{
    return IntoTarget(mode) ? target : target->Parent;
}

// The live nodes of the list's selected items: a copy whose node is gone drags nothing.
QList<TreeNode*> SelectedListNodes(const BookmarkList& list)
{
    QList<TreeNode*> nodes;
    for (int i : list.SelectedIndexes())
        if (TreeNode* node = list.Node(i); NodeRecord(node))
            nodes << node;
    return nodes;
}

// The selected nodes a drag or a delete works on: no node inside another selected one.
QList<TreeNode*> SelectedTreeNodes(const CategoryTree& tree)
{
    QList<TreeNode*> nodes;
    for (TreeNode* node : TopMostNodes(&tree, tree.GetSortedSelection()))
        if (NodeRecord(node))
            nodes << node;
    return nodes;
}

// Moves or copies `nodes` to the drop place, keeping their order: the first goes to the
// place itself, each further one behind the one before. A node moves when the effect is
// a move and it stays within its source (the browser id of the target); else it is
// copied. Returns the nodes that moved.
QList<TreeNode*> MoveOrCopyNodes(CategoryTree* tree, const QList<TreeNode*>& nodes, bool copy,
                                     TreeNode* target, AttachMode mode)
{
    const qint16 targetId = NodeRecord(target)->BrowserID();
    QList<TreeNode*> moved;
    TreeNode* place = target;
    for (TreeNode* node : nodes) {
        TreeNode* placed = nullptr;
        if (!copy && NodeRecord(node)->BrowserID() == targetId) {
            if (tree->MoveTo(node, place, mode)) {
                placed = node;
                moved << node;
            }
        } else {
            placed = tree->CopyTo(node, place, mode);
        }
        if (!placed)
            continue;
        tree->SetExpanded(placed->Parent, true);
        place = placed;
        mode = AttachMode::amInsertAfter;
    }
    return moved;
}

} // namespace

void MainWindow::ShowFocusedFolder()
{
    bookmarkList->Clear();
    fSelection->Use(ViewSelection::View::Tree);
    ShowInEditPanel(ViewSelection::View::Tree);
    TreeNode* node = categoryTree->FocusedNode();
    if (!fCollection || !node)
        return;
    if (node == fCollection->FavoriteNode() || node == fCollection->DeadLinksNode() ||
        node == fCollection->MostVisitedNode() || node == fCollection->SearchResultNode()) {
        FillComputedView(node);
        if (node == fCollection->MostVisitedNode()) {
            bookmarkList->SetColumnSortDirection(BookmarkListModel::colVisitCount,
                                                BookmarkList::sdDescending);
            SortBookmarks(BookmarkListModel::colVisitCount);
        }
        return;
    }
    if (node == fCollection->ReportsNode() || node == fCollection->Monitoring())
        return; // containers: nothing to list
    LoadCategoryBookmarks(node);
}

void MainWindow::LoadCategoryBookmarks(TreeNode* node)
{
    ListUpdate update(bookmarkList);
    bookmarkList->Clear();
    if (!node || (fPassword && !fPassword->FolderUnlocked(node, isVisible())))
        return;
    // Each copy looks up its favicon: one listing of the folder answers them all.
    const FaviconFolderSnapshot favicons;
    for (TreeNode* child : node->ChildList())
        if (const BookmarkRecord* record = NodeRecord(child); record && !record->Folder())
            bookmarkList->Add(*record, child);
}

void MainWindow::SelectAddedNode(TreeNode* node)
{
    const int item = bookmarkList->IndexOfNode(node);
    {
        ListUpdate update(bookmarkList);
        bookmarkList->ClearSelection();
        bookmarkList->SetSelected(item, true);
        bookmarkList->SetFocusedIndex(item);
    }
    if (item < 0)
        return;
    const QModelIndex index = fBookmarkModel->index(item, 0);
    bookmarkView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
    bookmarkView->scrollTo(index);
    fSelection->Use(ViewSelection::View::List);
    ShowInEditPanel(ViewSelection::View::List);
}

void MainWindow::vPVCategoryDeleteSelected()
{
    if (!fCollection)
        return;
    TreeNode* trash = fCollection->TrashNode();
    // Each node is judged by itself: one trashed node in the selection must not take the
    // others away for good.
    // A folder that cannot be deleted stays, and so it does not stand for what is
    // selected inside it.
    QList<TreeNode*> editable, kept;
    for (TreeNode* node : categoryTree->GetSortedSelection())
        if (const BookmarkRecord* record = NodeRecord(node))
            (record->Editable() ? editable : kept) << node;
    QList<TreeNode*> forGood, intoTrash;
    bool own = false;
    for (TreeNode* node : TopMostNodes(categoryTree, editable)) {
        const BookmarkRecord* record = NodeRecord(node);
        own = own || record->BrowserID() == 0;
        (ParentOfNode(trash, node) || record->BrowserID() > 0 ? forGood : intoTrash) << node;
    }
    if (forGood.isEmpty() && intoTrash.isEmpty()) {
        if (!kept.isEmpty())
            ShowMessage(Localized(QStringLiteral("This folder cannot be deleted")));
        return;
    }
    if (!forGood.isEmpty() &&
        !Question(Localized(QStringLiteral("Delete selected bookmarks")) + QLatin1Char('?')))
        return;
    for (TreeNode* node : kept)
        categoryTree->SetSelected(node, false);
    {
        std::optional<CollectionUpdate> transaction;
        if (own)
            transaction.emplace(*fCollection);
        TreeUpdate update(categoryTree);
        for (TreeNode* node : intoTrash)
            fCollection->Store()->MoveToTrash(categoryTree, node);
        DeleteNodesForGood(forGood);
    }
    if (own)
        UpdatePopularity(categoryTree, fCollection->RootNode());
    TotalLinks(categoryTree, fCollection->RootNode());
    if (categoryTree->SelectedCount() == 0)
        bookmarkList->Clear();
    fCategoryModel->RefreshCounts();
}

bool MainWindow::DeleteNodesForGood(const QList<TreeNode*>& nodes)
{
    return ::DeleteNodesForGood(categoryTree, fCollection->Store(), nodes);
}

void MainWindow::aDeleteExecute()
{
    if (focusWidget() == categoryView)
        vPVCategoryDeleteSelected();
    else if (ListFocused())
        elBookmarksDeleteSelected();
}

void MainWindow::AddBookmarkOrFolder(int tag)
{
    TreeNode* parent = categoryTree->FocusedNode();
    // The reserved folders and the browser sections lie outside the collection.
    if (!InCollection(parent))
        return;
    const bool folder = tag == 2;
    auto* record = new BookmarkRecord;
    record->SetName(Localized(folder ? QStringLiteral("New Folder") : QStringLiteral("New Bookmark")));
    record->SetFolder(folder);
    TreeNode* node = AddNodeToVT(categoryTree, parent, record);
    // Stored before it is listed, so that the list's copy carries the row id.
    if (!fCollection->Store()->InsertDataToBase(categoryTree, node)) {
        categoryTree->DeleteNode(node);
        return;
    }
    if (pnEdit->isHidden())
        aEditExecute();
    if (folder) {
        categoryTree->SetExpanded(parent, true);
        categoryTree->ClearSelection();
        categoryTree->SetSelected(node, true);
        categoryTree->SetFocusedNode(node);
        categoryTree->ScrollIntoView(node);
        ShowFocusedFolder();
    } else {
        ShowFocusedFolder();
        SelectAddedNode(node);
    }
    UpdateDataFromEditWindow();
    TotalLinks(categoryTree, fCollection->RootNode());
    fCategoryModel->RefreshCounts();
}

void MainWindow::pmiExpandAllClick()
{
    // A protected folder that is locked stays shut, without a question per folder.
    for (TreeNode* n = categoryTree->GetFirst(); n;) {
        if (n->VisibleChildList().empty()) {
            n = categoryTree->GetNext(n);
            continue;
        }
        if (fPassword && !fPassword->FolderUnlocked(n, false)) {
            n = categoryTree->GetNextNoChild(n);
            continue;
        }
        categoryTree->SetExpanded(n, true);
        n = categoryTree->GetNext(n);
    }
}

void MainWindow::pmiCollapseAllClick()
{
    for (TreeNode* n = categoryTree->GetFirst(); n; n = categoryTree->GetNext(n))
        categoryTree->SetExpanded(n, false);
}

bool MainWindow::AcceptNodeOnDrag(bool editable, const TreeNode* node, const TreeNode* target) const
{
    return editable && !IsNodeParent(categoryTree, target, node) && node->Parent != target && node != target &&
           !fCollection->IsEmptyNodes(target);
}

bool MainWindow::vPVCategoryDragOver(const QMimeData* data, Qt::DropAction, TreeNode* target,
                                 AttachMode mode)
{
    TreeNode* parent = DropParent(target, mode);
    // Nothing goes to the top level, next to the collection and the special folders.
    if (!fCollection || !data || !NodeRecord(target) || !NodeRecord(parent) || target == fCollection->Separator())
        return false;
    if (fPassword && !fPassword->FolderUnlocked(parent, false))
        return false;
    if (data->hasFormat(BookmarkListModel::ListItemsMimeType())) {
        // Another copy's list drag names items of that copy: nothing of them is here.
        if (!fBookmarkModel->IsOwnDrag(data))
            return false;
        const QList<TreeNode*> nodes = SelectedListNodes(*bookmarkList);
        if (nodes.isEmpty())
            return false;
        if (target == fCollection->FavoriteNode() && IntoTarget(mode))
            return true;
        if (ReservedNode(target) || ReservedNode(parent))
            return false;
        return std::all_of(nodes.begin(), nodes.end(),
                           [&](const TreeNode* node) { return AcceptNodeOnDrag(true, node, target); });
    }
    if (ReservedNode(target) || ReservedNode(parent))
        return false;
    // A tag picture from the image manager names the tag of a collection folder; the
    // window's other tag lists drop nothing here.
    if (data->hasFormat(TagListWidget::ImageMimeType()))
        return InCollection(target) && NodeRecord(target)->Folder() &&
               !TagListWidget::ImageTagOf(data).isEmpty();
    if (data->hasFormat(TagListWidget::MimeType()))
        return false;
    if (fCategoryModel->IsOwnDrag(data)) {
        // Every dragged node must pass: one folder dropped into its own subtree would
        // take the whole drop with it.
        const QList<TreeNode*> nodes = SelectedTreeNodes(*categoryTree);
        return !nodes.isEmpty() && std::all_of(nodes.begin(), nodes.end(), [&](const TreeNode* node) {
            return AcceptNodeOnDrag(NodeRecord(node)->Editable(), node, target);
        });
    }
    // Data from another program goes into the collection only.
    return NodeRecord(target)->BrowserID() == 0 && InCollection(target) &&
           !ReservedNode(GetParentOfNode(categoryTree, target));
}

bool MainWindow::vPVCategoryDragDrop(const QMimeData* data, Qt::DropAction action, TreeNode* target,
                                 AttachMode mode)
{
    // The drop is judged again: what was dragged over may have changed meanwhile.
    if (!vPVCategoryDragOver(data, action, target, mode))
        return false;
    const bool copy = action == Qt::CopyAction;
    const bool fromTree = fCategoryModel->IsOwnDrag(data);
    {
        std::optional<CollectionUpdate> transaction;
        if (NodeRecord(target)->BrowserID() == 0)
            transaction.emplace(*fCollection);
        if (fromTree) {
            MoveOrCopyNodes(categoryTree, SelectedTreeNodes(*categoryTree), copy, target, mode);
            // The drop ends the drag: the stored folder order follows the tree.
            fCollection->Store()->UpdateFoldersPosition(categoryTree);
        } else if (data->hasFormat(BookmarkListModel::ListItemsMimeType())) {
            const QList<TreeNode*> nodes = SelectedListNodes(*bookmarkList);
            if (target == fCollection->FavoriteNode()) {
                for (TreeNode* node : nodes)
                    fCollection->Store()->EditBooleanOfBookmark(true, categoryTree, BookProperties::bpFavorite,
                                                              node);
                UpdateNodesOfSelectedCategory(nodes);
            } else {
                const QList<TreeNode*> moved = MoveOrCopyNodes(categoryTree, nodes, copy, target, mode);
                const QSet<const TreeNode*> gone(moved.begin(), moved.end());
                ListUpdate update(bookmarkList);
                for (int i = bookmarkList->Count() - 1; i >= 0; --i)
                    if (gone.contains(bookmarkList->Node(i)))
                        bookmarkList->Delete(i);
            }
        } else if (data->hasFormat(TagListWidget::ImageMimeType())) {
            fCollection->Store()->EditStringOfBookmark(TagListWidget::ImageTagOf(data), categoryTree,
                                                     BookProperties::bpTag, target);
            UpdateDataFromEditWindow();
        } else {
            InsertDropData(data, target, mode);
            ShowFocusedFolder();
        }
    }
    if (!fromTree)
        TotalLinks(categoryTree, fCollection->RootNode());
    fCategoryModel->RefreshCounts();
    return true;
}

void MainWindow::WireTreeCommands()
{
    // The separator row is one pixel high, so rows differ in height.
    categoryView->setUniformRowHeights(false);
    categoryView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    categoryView->setDragDropMode(QAbstractItemView::DragDrop);
    categoryView->setDefaultDropAction(Qt::MoveAction);
    categoryView->setDropIndicatorShown(true);
    fCategoryModel->setFolderIcons(ImageLists::Icon(ImageLists::iml_DrawNode, 0),
                                   ImageLists::Icon(ImageLists::iml_DrawNode, 3));
    fCategoryModel->OnDragOver = [this](const QMimeData* data, Qt::DropAction action, TreeNode* target,
                                        AttachMode mode) {
        return vPVCategoryDragOver(data, action, target, mode);
    };
    fCategoryModel->OnDragDrop = [this](const QMimeData* data, Qt::DropAction action, TreeNode* target,
                                        AttachMode mode) {
        return vPVCategoryDragDrop(data, action, target, mode);
    };

    connect(categoryView, &CategoryTreeView::deleteRequested, this, &MainWindow::vPVCategoryDeleteSelected);
    connect(categoryView, &CategoryTreeView::editRequested, this, [this]() {
        pnEdit->setVisible(pnEdit->isHidden());
        UpdateDataFromEditWindow();
    });
    connect(categoryView, &CategoryTreeView::currentRightClicked, this,
            [this]() { ShowFocusedFolder(); });
    connect(action(Command::Delete), &QAction::triggered, this, &MainWindow::aDeleteExecute);
    connect(action(Command::AddBookmark), &QAction::triggered, this,
            [this]() { AddBookmarkOrFolder(1); });
    connect(action(Command::AddFolder), &QAction::triggered, this,
            [this]() { AddBookmarkOrFolder(2); });
    connect(action(Command::ExpandAll), &QAction::triggered, this, &MainWindow::pmiExpandAllClick);
    connect(action(Command::CollapseAll), &QAction::triggered, this,
            &MainWindow::pmiCollapseAllClick);
}

void MainWindow::UpdateTreeActions()
{
    if (!fCollection)
        return;
    const bool treeFocused = focusWidget() == categoryView;
    const bool listFocused = ListFocused();
    TreeNode* focused = categoryTree->FocusedNode();

    bool openWith = false;
    if (treeFocused)
        if (const BookmarkRecord* record = NodeRecord(focused))
            openWith = record->Editable();
    if (listFocused)
        if (const BookmarkRecord* item = bookmarkList->Item(bookmarkList->FocusedIndex()))
            openWith = !item->Folder();
    Menu(QStringLiteral("pmiOpenWith"))->setEnabled(openWith);

    const bool addNew = (treeFocused || listFocused) && InCollection(focused);
    Menu(QStringLiteral("pmiAddNew"))->setEnabled(addNew);
    action(Command::AddBookmark)->setEnabled(addNew);
    action(Command::AddFolder)->setEnabled(addNew);
    action(Command::ExpandAll)->setVisible(treeFocused);
    action(Command::CollapseAll)->setVisible(treeFocused);
    action(Command::Refresh)
        ->setVisible(treeFocused && IsBrowserListNode(focused));

    bool mayDelete = false;
    const bool anySelected = categoryTree->SelectedCount() > 0 || !bookmarkList->SelectedIndexes().isEmpty();
    if (treeFocused)
        mayDelete = anySelected && focused && !ReservedNode(focused) && focused != fCollection->RootNode() &&
                    !InBrowserSection(focused);
    else if (listFocused)
        mayDelete = !bookmarkList->SelectedIndexes().isEmpty() &&
                    !InBrowserSection(bookmarkList->Node(bookmarkList->FocusedIndex()));
    action(Command::Delete)->setEnabled(mayDelete);

    // Counts of hidden bookmarks change without a row signal; every command that changes
    // them ends in a click, key or selection change that brings this here.
    fCategoryModel->RefreshCounts();
}
