// The category tree's commands of the main window: the selection driver and the listing
// of a folder, adding, deleting, dragging and dropping, and the tree's action states.
#include "ui/Main/TfMain.h"

#include "common/UserPrompt.h"
#include "model/BookmarkList.h"
#include "model/TreeHelpers.h"
#include "model/VirtualTree.h"
#include "search/NodeDeletion.h"
#include "settings/Language.h"
#include "store/CategoryStore.h"
#include "store/PVPB.h"
#include "ui/Main/TBookmarkListModel.h"
#include "ui/Main/TCategoryTreeModel.h"
#include "ui/Main/TImageLists.h"
#include "ui/Main/TTagListWidget.h"
#include "ui/Password/TPasswordCommands.h"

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
bool InBrowserSection(const TVirtualNode* node)
{
    const TMBookmarks* record = NodeRecord(node);
    return record && record->BrowserID() >= 1 && record->BrowserID() <= 4;
}

bool IntoTarget(TVTNodeAttachMode mode)
{
    return mode == TVTNodeAttachMode::amAddChildFirst || mode == TVTNodeAttachMode::amAddChildLast;
}

// The folder a node dropped at `target` with `mode` ends up in.
TVirtualNode* DropParent(TVirtualNode* target, TVTNodeAttachMode mode)
{
    return IntoTarget(mode) ? target : target->Parent;
}

// The live nodes of the list's selected items: a copy whose node is gone drags nothing.
QList<TVirtualNode*> SelectedListNodes(const TBookmarkList& list)
{
    QList<TVirtualNode*> nodes;
    for (int i : list.SelectedIndexes())
        if (TVirtualNode* node = list.Node(i); NodeRecord(node))
            nodes << node;
    return nodes;
}

// The selected nodes a drag or a delete works on: no node inside another selected one.
QList<TVirtualNode*> SelectedTreeNodes(const TVirtualTree& tree)
{
    QList<TVirtualNode*> nodes;
    for (TVirtualNode* node : TopMostNodes(&tree, tree.GetSortedSelection()))
        if (NodeRecord(node))
            nodes << node;
    return nodes;
}

// Moves or copies `nodes` to the drop place, keeping their order: the first goes to the
// place itself, each further one behind the one before. A node moves when the effect is
// a move and it stays within its source (the browser id of the target); else it is
// copied. Returns the nodes that moved.
QList<TVirtualNode*> MoveOrCopyNodes(TVirtualTree* tree, const QList<TVirtualNode*>& nodes, bool copy,
                                     TVirtualNode* target, TVTNodeAttachMode mode)
{
    const qint16 targetId = NodeRecord(target)->BrowserID();
    QList<TVirtualNode*> moved;
    TVirtualNode* place = target;
    for (TVirtualNode* node : nodes) {
        TVirtualNode* placed = nullptr;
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
        mode = TVTNodeAttachMode::amInsertAfter;
    }
    return moved;
}

} // namespace

void TfMain::vPVCategoryClick(QWidget* sender)
{
    elBookmarks->Clear();
    LastUsedTree = sender;
    SearchSelectedText = false;
    vChange(sender);
    TVirtualNode* node = vPVCategory->FocusedNode();
    if (!oPinvault || !node)
        return;
    if (node == oPinvault->FavoriteNode() || node == oPinvault->DeadLinksNode() ||
        node == oPinvault->MostVisitedNode() || node == oPinvault->SearchResultNode()) {
        if (FillComputedView)
            FillComputedView(node);
        if (node == oPinvault->MostVisitedNode()) {
            elBookmarks->SetColumnSortDirection(TBookmarkListModel::colVisitCount,
                                                TBookmarkList::sdDescending);
            SortBookmarks(TBookmarkListModel::colVisitCount);
        }
        return;
    }
    if (node == oPinvault->ReportsNode() || node == oPinvault->Monitoring())
        return; // containers: nothing to list
    LoadCategoryBookmarks(node);
}

void TfMain::LoadCategoryBookmarks(TVirtualNode* node)
{
    TListUpdate update(elBookmarks);
    elBookmarks->Clear();
    if (!node || (fPassword && !fPassword->FolderUnlocked(node, isVisible())))
        return;
    // Each copy looks up its favicon: one listing of the folder answers them all.
    const TFaviconFolderSnapshot favicons;
    for (TVirtualNode* child : node->ChildList())
        if (const TMBookmarks* record = NodeRecord(child); record && !record->Folder())
            elBookmarks->Add(*record, child);
}

void TfMain::SelectAddedNode(TVirtualNode* node)
{
    const int item = elBookmarks->IndexOfNode(node);
    {
        TListUpdate update(elBookmarks);
        elBookmarks->ClearSelection();
        elBookmarks->SetSelected(item, true);
        elBookmarks->SetFocusedIndex(item);
    }
    if (item < 0)
        return;
    const QModelIndex index = fBookmarkModel->index(item, 0);
    elBookmarksView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
    elBookmarksView->scrollTo(index);
    LastUsedTree = elBookmarksView;
    vChange(elBookmarksView);
}

void TfMain::vPVCategoryDeleteSelected()
{
    if (!oPinvault)
        return;
    TVirtualNode* trash = oPinvault->TrashNode();
    // Each node is judged by itself: one trashed node in the selection must not take the
    // others away for good.
    // A folder that cannot be deleted stays, and so it does not stand for what is
    // selected inside it.
    QList<TVirtualNode*> editable, kept;
    for (TVirtualNode* node : vPVCategory->GetSortedSelection())
        if (const TMBookmarks* record = NodeRecord(node))
            (record->Editable() ? editable : kept) << node;
    QList<TVirtualNode*> forGood, intoTrash;
    bool own = false;
    for (TVirtualNode* node : TopMostNodes(vPVCategory, editable)) {
        const TMBookmarks* record = NodeRecord(node);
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
    for (TVirtualNode* node : kept)
        vPVCategory->SetSelected(node, false);
    {
        std::optional<TPinvaultUpdate> transaction;
        if (own)
            transaction.emplace(oPinvault);
        TTreeUpdate update(vPVCategory);
        for (TVirtualNode* node : intoTrash)
            oPinvault->Store()->MoveToTrash(vPVCategory, node);
        DeleteNodesForGood(forGood);
    }
    if (own)
        UpdatePopularity(vPVCategory, oPinvault->RootNode());
    TotalLinks(oPinvault->RootNode());
    if (vPVCategory->SelectedCount() == 0)
        elBookmarks->Clear();
    fCategoryModel->RefreshCounts();
}

bool TfMain::DeleteNodesForGood(const QList<TVirtualNode*>& nodes)
{
    return ::DeleteNodesForGood(vPVCategory, oPinvault->Store(), nodes);
}

void TfMain::aDeleteExecute()
{
    if (focusWidget() == vPVCategoryView)
        vPVCategoryDeleteSelected();
    else if (ListFocused())
        elBookmarksDeleteSelected();
}

void TfMain::AddBookmarkOrFolder(int tag)
{
    TVirtualNode* parent = vPVCategory->FocusedNode();
    // The reserved folders and the browser sections lie outside the collection.
    if (!InCollection(parent))
        return;
    const bool folder = tag == 2;
    auto* record = new TMBookmarks;
    record->SetName(Localized(folder ? QStringLiteral("New Folder") : QStringLiteral("New Bookmark")));
    record->SetFolder(folder);
    TVirtualNode* node = AddNodeToVT(vPVCategory, parent, record);
    // Stored before it is listed, so that the list's copy carries the row id.
    if (!oPinvault->Store()->InsertDataToBase(vPVCategory, node)) {
        vPVCategory->DeleteNode(node);
        return;
    }
    if (pnEdit->isHidden())
        aEditExecute();
    if (folder) {
        vPVCategory->SetExpanded(parent, true);
        vPVCategory->ClearSelection();
        vPVCategory->SetSelected(node, true);
        vPVCategory->SetFocusedNode(node);
        vPVCategory->ScrollIntoView(node);
        vPVCategoryClick(vPVCategoryView);
    } else {
        vPVCategoryClick(vPVCategoryView);
        SelectAddedNode(node);
    }
    UpdateDataFromEditWindow();
    TotalLinks(oPinvault->RootNode());
    fCategoryModel->RefreshCounts();
}

void TfMain::pmiExpandAllClick()
{
    // A protected folder that is locked stays shut, without a question per folder.
    for (TVirtualNode* n = vPVCategory->GetFirst(); n;) {
        if (n->VisibleChildList().empty()) {
            n = vPVCategory->GetNext(n);
            continue;
        }
        if (fPassword && !fPassword->FolderUnlocked(n, false)) {
            n = vPVCategory->GetNextNoChild(n);
            continue;
        }
        vPVCategory->SetExpanded(n, true);
        n = vPVCategory->GetNext(n);
    }
}

void TfMain::pmiCollapseAllClick()
{
    for (TVirtualNode* n = vPVCategory->GetFirst(); n; n = vPVCategory->GetNext(n))
        vPVCategory->SetExpanded(n, false);
}

bool TfMain::AcceptNodeOnDrag(bool editable, const TVirtualNode* node, const TVirtualNode* target) const
{
    return editable && !IsNodeParent(vPVCategory, target, node) && node->Parent != target && node != target &&
           !oPinvault->IsEmptyNodes(target);
}

bool TfMain::vPVCategoryDragOver(const QMimeData* data, Qt::DropAction, TVirtualNode* target,
                                 TVTNodeAttachMode mode)
{
    TVirtualNode* parent = DropParent(target, mode);
    // Nothing goes to the top level, next to the collection and the special folders.
    if (!oPinvault || !data || !NodeRecord(target) || !NodeRecord(parent) || target == oPinvault->Separator())
        return false;
    if (fPassword && !fPassword->FolderUnlocked(parent, false))
        return false;
    if (data->hasFormat(TBookmarkListModel::ListItemsMimeType())) {
        // Another copy's list drag names items of that copy: nothing of them is here.
        if (!fBookmarkModel->IsOwnDrag(data))
            return false;
        const QList<TVirtualNode*> nodes = SelectedListNodes(*elBookmarks);
        if (nodes.isEmpty())
            return false;
        if (target == oPinvault->FavoriteNode() && IntoTarget(mode))
            return true;
        if (ReservedNode(target) || ReservedNode(parent))
            return false;
        return std::all_of(nodes.begin(), nodes.end(),
                           [&](const TVirtualNode* node) { return AcceptNodeOnDrag(true, node, target); });
    }
    if (ReservedNode(target) || ReservedNode(parent))
        return false;
    // A tag picture from the image manager names the tag of a collection folder; the
    // window's other tag lists drop nothing here.
    if (data->hasFormat(TTagListWidget::ImageMimeType()))
        return InCollection(target) && NodeRecord(target)->Folder() &&
               !TTagListWidget::ImageTagOf(data).isEmpty();
    if (data->hasFormat(TTagListWidget::MimeType()))
        return false;
    if (fCategoryModel->IsOwnDrag(data)) {
        // Every dragged node must pass: one folder dropped into its own subtree would
        // take the whole drop with it.
        const QList<TVirtualNode*> nodes = SelectedTreeNodes(*vPVCategory);
        return !nodes.isEmpty() && std::all_of(nodes.begin(), nodes.end(), [&](const TVirtualNode* node) {
            return AcceptNodeOnDrag(NodeRecord(node)->Editable(), node, target);
        });
    }
    // Data from another program goes into the collection only.
    return InsertDropData && NodeRecord(target)->BrowserID() == 0 && InCollection(target) &&
           !ReservedNode(GetParentOfNode(vPVCategory, target));
}

bool TfMain::vPVCategoryDragDrop(const QMimeData* data, Qt::DropAction action, TVirtualNode* target,
                                 TVTNodeAttachMode mode)
{
    // The drop is judged again: what was dragged over may have changed meanwhile.
    if (!vPVCategoryDragOver(data, action, target, mode))
        return false;
    const bool copy = action == Qt::CopyAction;
    const bool fromTree = fCategoryModel->IsOwnDrag(data);
    {
        std::optional<TPinvaultUpdate> transaction;
        if (NodeRecord(target)->BrowserID() == 0)
            transaction.emplace(oPinvault);
        if (fromTree) {
            MoveOrCopyNodes(vPVCategory, SelectedTreeNodes(*vPVCategory), copy, target, mode);
            // The drop ends the drag: the stored folder order follows the tree.
            oPinvault->Store()->UpdateFoldersPosition(vPVCategory);
        } else if (data->hasFormat(TBookmarkListModel::ListItemsMimeType())) {
            const QList<TVirtualNode*> nodes = SelectedListNodes(*elBookmarks);
            if (target == oPinvault->FavoriteNode()) {
                for (TVirtualNode* node : nodes)
                    oPinvault->Store()->EditBooleanOfBookmark(true, vPVCategory, TBookProperties::bpFavorite,
                                                              node);
                UpdateNodesOfSelectedCategory(nodes);
            } else {
                const QList<TVirtualNode*> moved = MoveOrCopyNodes(vPVCategory, nodes, copy, target, mode);
                const QSet<const TVirtualNode*> gone(moved.begin(), moved.end());
                TListUpdate update(elBookmarks);
                for (int i = elBookmarks->Count() - 1; i >= 0; --i)
                    if (gone.contains(elBookmarks->Node(i)))
                        elBookmarks->Delete(i);
            }
        } else if (data->hasFormat(TTagListWidget::ImageMimeType())) {
            oPinvault->Store()->EditStringOfBookmark(TTagListWidget::ImageTagOf(data), vPVCategory,
                                                     TBookProperties::bpTag, target);
            UpdateDataFromEditWindow();
        } else {
            InsertDropData(data, target, mode, action);
            vPVCategoryClick(vPVCategoryView);
        }
    }
    if (!fromTree)
        TotalLinks(oPinvault->RootNode());
    fCategoryModel->RefreshCounts();
    return true;
}

void TfMain::WireTreeCommands()
{
    // The separator row is one pixel high, so rows differ in height.
    vPVCategoryView->setUniformRowHeights(false);
    vPVCategoryView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vPVCategoryView->setDragDropMode(QAbstractItemView::DragDrop);
    vPVCategoryView->setDefaultDropAction(Qt::MoveAction);
    vPVCategoryView->setDropIndicatorShown(true);
    fCategoryModel->setFolderIcons(TImageLists::Icon(TImageLists::iml_DrawNode, 0),
                                   TImageLists::Icon(TImageLists::iml_DrawNode, 3));
    fCategoryModel->OnDragOver = [this](const QMimeData* data, Qt::DropAction action, TVirtualNode* target,
                                        TVTNodeAttachMode mode) {
        return vPVCategoryDragOver(data, action, target, mode);
    };
    fCategoryModel->OnDragDrop = [this](const QMimeData* data, Qt::DropAction action, TVirtualNode* target,
                                        TVTNodeAttachMode mode) {
        return vPVCategoryDragDrop(data, action, target, mode);
    };

    connect(vPVCategoryView, &TCategoryTreeView::deleteRequested, this, &TfMain::vPVCategoryDeleteSelected);
    connect(vPVCategoryView, &TCategoryTreeView::editRequested, this, [this]() {
        pnEdit->setVisible(pnEdit->isHidden());
        UpdateDataFromEditWindow();
    });
    connect(vPVCategoryView, &TCategoryTreeView::currentRightClicked, this,
            [this]() { vPVCategoryClick(vPVCategoryView); });
    connect(Action(QStringLiteral("aDelete")), &QAction::triggered, this, &TfMain::aDeleteExecute);
    connect(Action(QStringLiteral("pmiAddNewBookmark")), &QAction::triggered, this,
            [this]() { AddBookmarkOrFolder(1); });
    connect(Action(QStringLiteral("pmiAddNewFolder")), &QAction::triggered, this,
            [this]() { AddBookmarkOrFolder(2); });
    connect(Action(QStringLiteral("pmiExpandAll")), &QAction::triggered, this, &TfMain::pmiExpandAllClick);
    connect(Action(QStringLiteral("pmiCollapseAll")), &QAction::triggered, this,
            &TfMain::pmiCollapseAllClick);
    for (const char* name :
         {"aDelete", "pmiAddNewBookmark", "pmiAddNewFolder", "pmiExpandAll", "pmiCollapseAll"})
        SetBuilt(QString::fromLatin1(name));
}

void TfMain::UpdateTreeActions()
{
    if (!oPinvault)
        return;
    const bool treeFocused = focusWidget() == vPVCategoryView;
    const bool listFocused = ListFocused();
    TVirtualNode* focused = vPVCategory->FocusedNode();

    bool openWith = false;
    if (treeFocused)
        if (const TMBookmarks* record = NodeRecord(focused))
            openWith = record->Editable();
    if (listFocused)
        if (const TMBookmarks* item = elBookmarks->Item(elBookmarks->FocusedIndex()))
            openWith = !item->Folder();
    Menu(QStringLiteral("pmiOpenWith"))->setEnabled(openWith);

    const bool addNew = (treeFocused || listFocused) && InCollection(focused);
    Menu(QStringLiteral("pmiAddNew"))->setEnabled(addNew);
    Action(QStringLiteral("pmiAddNewBookmark"))->setEnabled(addNew);
    Action(QStringLiteral("pmiAddNewFolder"))->setEnabled(addNew);
    Action(QStringLiteral("pmiExpandAll"))->setVisible(treeFocused);
    Action(QStringLiteral("pmiCollapseAll"))->setVisible(treeFocused);
    Action(QStringLiteral("aRefresh"))
        ->setVisible(treeFocused && IsBrowserListNode && IsBrowserListNode(focused));

    bool mayDelete = false;
    const bool anySelected = vPVCategory->SelectedCount() > 0 || !elBookmarks->SelectedIndexes().isEmpty();
    if (treeFocused)
        mayDelete = anySelected && focused && !ReservedNode(focused) && focused != oPinvault->RootNode() &&
                    !InBrowserSection(focused);
    else if (listFocused)
        mayDelete = !elBookmarks->SelectedIndexes().isEmpty() &&
                    !InBrowserSection(elBookmarks->Node(elBookmarks->FocusedIndex()));
    Action(QStringLiteral("aDelete"))->setEnabled(mayDelete);

    // Counts of hidden bookmarks change without a row signal; every command that changes
    // them ends in a click, key or selection change that brings this here.
    fCategoryModel->RefreshCounts();
}
