#include "ui/Main/CategoryTreePane.h"

#include "browsers/DropIntake.h"
#include "common/UserPrompt.h"
#include "model/BookmarkList.h"
#include "model/CategoryTree.h"
#include "model/NodeTransfer.h"
#include "model/TreeHelpers.h"
#include "search/NodeDeletion.h"
#include "settings/LanguageFile.h"
#include "store/BookmarkCollection.h"
#include "store/CategoryStore.h"
#include "ui/ImageLists.h"
#include "ui/Main/BookmarkListModel.h"
#include "ui/Main/CategoryTreeDelegate.h"
#include "ui/Main/CategoryTreeModel.h"
#include "ui/Main/CategoryTreeView.h"
#include "ui/Main/CommandActions.h"
#include "ui/Main/ListDragSource.h"
#include "ui/Main/TagListWidget.h"
#include "ui/Password/PasswordCommands.h"

#include <QAction>
#include <QMimeData>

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
QList<TreeNode*> MoveOrCopyNodes(CategoryTree* tree, const QList<TreeNode*>& nodes, bool copy, TreeNode* target,
                                 AttachMode mode)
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

CategoryTreePane::CategoryTreePane(BookmarkCollection& collection, PasswordCommands& password, ListDragSource& list,
                                   BookmarkList& items, CommandActions& commands, QWidget* viewParent)
    : QObject(viewParent), fCollection(collection), fTree(*collection.Tree()), fPassword(password), fList(list),
      fItems(items), fCommands(commands)
{
    fModel = new CategoryTreeModel(&fTree, this);
    fModel->SetCollection(&fCollection);
    fView = new CategoryTreeView(viewParent);
    ConfigureView();
    WireCommands();
}

void CategoryTreePane::ConfigureView()
{
    fView->setObjectName(QStringLiteral("vPVCategory"));
    fView->setHeaderHidden(true);
    // The separator row is one pixel high, so rows differ in height.
    fView->setUniformRowHeights(false);
    fView->setModel(fModel);
    fView->setItemDelegate(new CategoryTreeDelegate(fModel, fView));
    fView->setContextMenuPolicy(Qt::CustomContextMenu);
    fView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fView->setDragDropMode(QAbstractItemView::DragDrop);
    fView->setDefaultDropAction(Qt::MoveAction);
    fView->setDropIndicatorShown(true);
    fModel->setFolderIcons(ImageLists::Icon(ImageLists::iml_DrawNode, 0), ImageLists::Icon(ImageLists::iml_DrawNode, 3));
    fModel->OnDragOver = [this](const QMimeData* data, Qt::DropAction, TreeNode* target, AttachMode mode) {
        return MayDrop(data, target, mode);
    };
    fModel->OnDragDrop = [this](const QMimeData* data, Qt::DropAction action, TreeNode* target, AttachMode mode) {
        return Drop(data, action, target, mode);
    };
    fView->Mirror(&fTree, fModel);
}

void CategoryTreePane::WireCommands()
{
    connect(fView, &CategoryTreeView::currentNodeChanged, this, &CategoryTreePane::listingRequested);
    connect(fView, &CategoryTreeView::currentRightClicked, this, &CategoryTreePane::listingRequested);
    connect(fView, &CategoryTreeView::deleteRequested, this, &CategoryTreePane::DeleteSelected);
    connect(fView, &CategoryTreeView::editRequested, this, &CategoryTreePane::editPanelToggleRequested);
    connect(fView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { Q_EMIT contextMenuRequested(fView->mapToGlobal(pos)); });
    connect(fCommands[Command::AddBookmark], &QAction::triggered, this, [this]() { AddNode(false); });
    connect(fCommands[Command::AddFolder], &QAction::triggered, this, [this]() { AddNode(true); });
    connect(fCommands[Command::ExpandAll], &QAction::triggered, this, &CategoryTreePane::ExpandAll);
    connect(fCommands[Command::CollapseAll], &QAction::triggered, this, &CategoryTreePane::CollapseAll);
}

bool CategoryTreePane::HasFocus() const
{
    return fView->window()->focusWidget() == fView;
}

void CategoryTreePane::SelectNode(TreeNode* node)
{
    fTree.ClearSelection();
    fTree.SetSelected(node, true);
    fTree.SetFocusedNode(node);
    fTree.ScrollIntoView(node);
}

void CategoryTreePane::RevealNode(TreeNode* node)
{
    for (TreeNode* above = node->Parent; above; above = above->Parent)
        fTree.SetExpanded(above, true);
    SelectNode(node);
}

void CategoryTreePane::DeleteSelected()
{
    TreeNode* trash = fCollection.TrashNode();
    // Each node is judged by itself: one trashed node in the selection must not take the
    // others away for good.
    // A folder that cannot be deleted stays, and so it does not stand for what is
    // selected inside it.
    QList<TreeNode*> editable, kept;
    for (TreeNode* node : fTree.GetSortedSelection())
        if (const BookmarkRecord* record = NodeRecord(node))
            (record->Editable() ? editable : kept) << node;
    QList<TreeNode*> forGood, intoTrash;
    bool own = false;
    for (TreeNode* node : TopMostNodes(&fTree, editable)) {
        const BookmarkRecord* record = NodeRecord(node);
        own = own || record->BrowserID() == 0;
        (ParentOfNode(trash, node) || record->BrowserID() > 0 ? forGood : intoTrash) << node;
    }
    if (forGood.isEmpty() && intoTrash.isEmpty()) {
        if (!kept.isEmpty())
            ShowMessage(Localized(QStringLiteral("This folder cannot be deleted")));
        return;
    }
    if (!forGood.isEmpty() && !Question(Localized(QStringLiteral("Delete selected bookmarks")) + QLatin1Char('?')))
        return;
    for (TreeNode* node : kept)
        fTree.SetSelected(node, false);
    {
        std::optional<CollectionUpdate> transaction;
        if (own)
            transaction.emplace(fCollection);
        TreeUpdate update(&fTree);
        for (TreeNode* node : intoTrash)
            fCollection.Store()->MoveToTrash(&fTree, node);
        DeleteNodesForGood(&fTree, fCollection.Store(), forGood);
    }
    if (own)
        UpdatePopularity(&fTree, fCollection.RootNode());
    TotalLinks(&fTree, fCollection.RootNode());
    if (fTree.SelectedCount() == 0)
        fItems.Clear();
    fModel->RefreshCounts();
}

void CategoryTreePane::AddNode(bool folder)
{
    TreeNode* parent = fTree.FocusedNode();
    // The reserved folders and the browser sections lie outside the collection.
    if (!fCollection.Contains(parent))
        return;
    auto* record = new BookmarkRecord;
    record->SetName(Localized(folder ? QStringLiteral("New Folder") : QStringLiteral("New Bookmark")));
    record->SetFolder(folder);
    TreeNode* node = AddNodeToVT(&fTree, parent, record);
    // Stored before it is listed, so that the list's copy carries the row id.
    if (!fCollection.Store()->InsertDataToBase(&fTree, node)) {
        fTree.DeleteNode(node);
        return;
    }
    if (folder) {
        fTree.SetExpanded(parent, true);
        SelectNode(node);
    }
    Q_EMIT nodeAdded(node);
    TotalLinks(&fTree, fCollection.RootNode());
    fModel->RefreshCounts();
}

void CategoryTreePane::ExpandAll()
{
    // A protected folder that is locked stays shut, without a question per folder.
    for (TreeNode* n = fTree.GetFirst(); n;) {
        if (n->VisibleChildList().empty()) {
            n = fTree.GetNext(n);
            continue;
        }
        if (!fPassword.FolderUnlocked(n, false)) {
            n = fTree.GetNextNoChild(n);
            continue;
        }
        fTree.SetExpanded(n, true);
        n = fTree.GetNext(n);
    }
}

void CategoryTreePane::CollapseAll()
{
    for (TreeNode* n = fTree.GetFirst(); n; n = fTree.GetNext(n))
        fTree.SetExpanded(n, false);
}

void CategoryTreePane::SetFontSize(int size)
{
    QFont font = fView->font();
    font.setPointSize(size);
    fView->setFont(font);
    fView->doItemsLayout();
}

bool CategoryTreePane::AcceptNode(bool editable, const TreeNode* node, const TreeNode* target) const
{
    return editable && !IsNodeParent(&fTree, target, node) && node->Parent != target && node != target &&
           !fCollection.IsEmptyNodes(target);
}

bool CategoryTreePane::MayDrop(const QMimeData* data, TreeNode* target, AttachMode mode) const
{
    TreeNode* parent = DropParent(target, mode);
    // Nothing goes to the top level, next to the collection and the special folders.
    if (!data || !NodeRecord(target) || !NodeRecord(parent) || target == fCollection.Separator())
        return false;
    if (!fPassword.FolderUnlocked(parent, false))
        return false;
    if (data->hasFormat(BookmarkListModel::ListItemsMimeType())) {
        // Another copy's list drag names items of that copy: nothing of them is here.
        if (!fList.IsOwnDrag(data))
            return false;
        const QList<TreeNode*> nodes = fList.DraggedNodes();
        if (nodes.isEmpty())
            return false;
        if (target == fCollection.FavoriteNode() && IntoTarget(mode))
            return true;
        if (fCollection.IsReserved(target) || fCollection.IsReserved(parent))
            return false;
        return std::all_of(nodes.begin(), nodes.end(),
                           [&](const TreeNode* node) { return AcceptNode(true, node, target); });
    }
    if (fCollection.IsReserved(target) || fCollection.IsReserved(parent))
        return false;
    // A tag picture from the image manager names the tag of a collection folder; the
    // window's other tag lists drop nothing here.
    if (data->hasFormat(TagListWidget::ImageMimeType()))
        return fCollection.Contains(target) && NodeRecord(target)->Folder() && !TagListWidget::ImageTagOf(data).isEmpty();
    if (data->hasFormat(TagListWidget::MimeType()))
        return false;
    if (fModel->IsOwnDrag(data)) {
        // Every dragged node must pass: one folder dropped into its own subtree would
        // take the whole drop with it.
        const QList<TreeNode*> nodes = SelectedTreeNodes(fTree);
        return !nodes.isEmpty() && std::all_of(nodes.begin(), nodes.end(), [&](const TreeNode* node) {
            return AcceptNode(NodeRecord(node)->Editable(), node, target);
        });
    }
    // Data from another program goes into the collection only.
    return NodeRecord(target)->BrowserID() == 0 && fCollection.Contains(target) &&
           !fCollection.IsReserved(GetParentOfNode(&fTree, target));
}

bool CategoryTreePane::Drop(const QMimeData* data, Qt::DropAction action, TreeNode* target, AttachMode mode)
{
    // The drop is judged again: what was dragged over may have changed meanwhile.
    if (!MayDrop(data, target, mode))
        return false;
    const bool copy = action == Qt::CopyAction;
    const bool fromTree = fModel->IsOwnDrag(data);
    {
        std::optional<CollectionUpdate> transaction;
        if (NodeRecord(target)->BrowserID() == 0)
            transaction.emplace(fCollection);
        if (fromTree) {
            MoveOrCopyNodes(&fTree, SelectedTreeNodes(fTree), copy, target, mode);
            // The drop ends the drag: the stored folder order follows the tree.
            fCollection.Store()->UpdateFoldersPosition(&fTree);
        } else if (data->hasFormat(BookmarkListModel::ListItemsMimeType())) {
            const QList<TreeNode*> nodes = fList.DraggedNodes();
            if (target == fCollection.FavoriteNode()) {
                for (TreeNode* node : nodes)
                    fCollection.Store()->EditBooleanOfBookmark(true, &fTree, BookProperties::bpFavorite, node);
                Q_EMIT nodesChanged(nodes);
            } else {
                const QList<TreeNode*> moved = MoveOrCopyNodes(&fTree, nodes, copy, target, mode);
                fList.RemoveRowsOf(QSet<const TreeNode*>(moved.begin(), moved.end()));
            }
        } else if (data->hasFormat(TagListWidget::ImageMimeType())) {
            fCollection.Store()->EditStringOfBookmark(TagListWidget::ImageTagOf(data), &fTree, BookProperties::bpTag,
                                                      target);
            Q_EMIT editedRecordChanged();
        } else {
            InsertDropData(data, target, mode);
            Q_EMIT listingRequested();
        }
    }
    if (!fromTree)
        TotalLinks(&fTree, fCollection.RootNode());
    fModel->RefreshCounts();
    return true;
}

bool CategoryTreePane::InsertDropData(const QMimeData* data, TreeNode* target, AttachMode mode)
{
    if (NodeTransfer::Offers(data))
        return !NodeTransfer::Insert(data, &fTree, target, mode).isEmpty();
    CategoryStore* store = fCollection.Store();
    return DropIntake::AddUnicodeText(data, &fTree, store, target, mode) ||
           DropIntake::AddFile(data, &fTree, store, target, mode);
}

void CategoryTreePane::UpdateActions(bool listFocused)
{
    const bool treeFocused = HasFocus();
    TreeNode* focused = fTree.FocusedNode();
    const bool addNew = (treeFocused || listFocused) && fCollection.Contains(focused);
    fCommands[Command::AddBookmark]->setEnabled(addNew);
    fCommands[Command::AddFolder]->setEnabled(addNew);
    fCommands[Command::ExpandAll]->setVisible(treeFocused);
    fCommands[Command::CollapseAll]->setVisible(treeFocused);

    bool mayDelete = false;
    const bool anySelected = fTree.SelectedCount() > 0 || !fItems.SelectedIndexes().isEmpty();
    if (treeFocused)
        mayDelete = anySelected && focused && !fCollection.IsReserved(focused) && focused != fCollection.RootNode() &&
                    !InBrowserSection(focused);
    else if (listFocused)
        mayDelete = !fItems.SelectedIndexes().isEmpty() && !InBrowserSection(fItems.Node(fItems.FocusedIndex()));
    fCommands[Command::Delete]->setEnabled(mayDelete);

    // Counts of hidden bookmarks change without a row signal; every command that changes
    // them ends in a click, key or selection change that brings this here.
    fModel->RefreshCounts();
}
