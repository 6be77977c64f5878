/*
 * Turns mouse and key input on the category tree into requests and keeps the view in step with a
 * CategoryTree. Opening a closed folder by branch, double click or key sends expandRequested, and
 * the handler set up in Mirror asks the tree before it expands the view. Focus, selection and
 * expansion pass both ways between the two, and fSyncing stops a focus or selection change from
 * echoing back to its sender. Mirror must run after setModel, which gives the view a new selection
 * model, because it connects to that object.
 */
#include "ui/Main/CategoryTreeView.h"

#include "model/CategoryTree.h"
#include "ui/Main/CategoryTreeModel.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QStyle>
#include <QStyleOption>

#include <vector>

// False for an open folder too, so closing it and stepping into it stay with QTreeView.
bool CategoryTreeView::mayOpen(const QModelIndex& index) const
{
    return index.isValid() && itemsExpandable() && !isExpanded(index) && model()->hasChildren(index);
}

bool CategoryTreeView::onBranch(const QModelIndex& index, const QPoint& pos) const
{
    if (!index.isValid() || (!rootIsDecorated() && index.parent() == rootIndex()))
        return false;
    // The branch takes the last step of the indentation, just before the item.
    const QRect item = visualRect(index);
    QStyleOption option;
    option.initFrom(this);
    // With an item starting at x 40 and an indentation of 20, the branch covers x 20 to 39. Right
    // to left it starts at right() + 1, the first pixel past the item.
    option.rect = QRect(isRightToLeft() ? item.right() + 1 : item.left() - indentation(), item.top(),
                        indentation(), item.height());
    return style()->subElementRect(QStyle::SE_TreeViewDisclosureItem, &option, this).contains(pos);
}

// True means the click was used up as a request to open, and the caller must not pass it on:
// QTreeView would open the folder without asking the tree.
bool CategoryTreeView::branchClicked(QMouseEvent* event)
{
    // Styles differ in whether the press or the release opens a folder.
    if (style()->styleHint(QStyle::SH_ListViewExpand_SelectMouseType, nullptr, this) != event->type())
        return false;
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (!mayOpen(index) || !onBranch(index, pos))
        return false;
    Q_EMIT expandRequested(index);
    return true;
}

void CategoryTreeView::mousePressEvent(QMouseEvent* event)
{
    if (branchClicked(event))
        return;
    // Persistent, because the base handler can set off slots that change rows. A right click on
    // the row that is already current causes no currentChanged, so it is reported separately; one
    // that moves the current row has already sent currentNodeChanged.
    const QPersistentModelIndex before = currentIndex();
    QTreeView::mousePressEvent(event);
    const QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() == Qt::RightButton && at.isValid() && at == before && currentIndex() == before)
        Q_EMIT currentRightClicked(at);
}

void CategoryTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!branchClicked(event))
        QTreeView::mouseReleaseEvent(event);
}

void CategoryTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QPersistentModelIndex index = indexAt(pos);
    if (!expandsOnDoubleClick() || !mayOpen(index) || onBranch(index, pos)) {
        QTreeView::mouseDoubleClickEvent(event);
        return;
    }
    // Activation and editing as the view does them, without its own opening.
    setExpandsOnDoubleClick(false);
    QTreeView::mouseDoubleClickEvent(event);
    setExpandsOnDoubleClick(true);
    // If the double click started an editor, the state is no longer NoState and the folder stays
    // shut. The index is invalid if a slot removed the row.
    if (index.isValid() && state() == NoState)
        Q_EMIT expandRequested(index);
}

void CategoryTreeView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    const int openKey = isRightToLeft() ? Qt::Key_Left : Qt::Key_Right;
    if (event->key() == Qt::Key_Asterisk && current.isValid() && itemsExpandable()) {
        requestSubtree(current);
        return;
    }
    if ((event->key() == Qt::Key_Plus || event->key() == openKey) && mayOpen(current)) {
        Q_EMIT expandRequested(current);
        return;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        Q_EMIT deleteRequested();
        return;
    }
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        Q_EMIT editRequested();
        return;
    }
    QTreeView::keyPressEvent(event);
}

// Relies on expandRequested being handled before the emit returns: isExpanded then tells whether
// the tree let the folder open. Persistent indexes survive row changes made by that handling.
void CategoryTreeView::requestSubtree(const QModelIndex& top)
{
    // A stack of its own: the folders may nest deeper than the call stack allows.
    std::vector<QPersistentModelIndex> pending{top};
    while (!pending.empty()) {
        const QPersistentModelIndex index = pending.back();
        pending.pop_back();
        if (mayOpen(index))
            Q_EMIT expandRequested(index);
        if (!index.isValid() || !isExpanded(index))
            continue; // a folder that stayed shut keeps its subfolders shut
        // Pushed last to first, so that they are taken from the top down: rows 2, 1, 0 go in and
        // 0, 1, 2 come out.
        for (int row = model()->rowCount(index) - 1; row >= 0; --row)
            pending.emplace_back(model()->index(row, 0, index));
    }
}

void CategoryTreeView::Mirror(CategoryTree* tree, CategoryTreeModel* model)
{
    fTree = tree;
    fModel = model;
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (fSyncing)
            return;
        fSyncing = true;
        fTree->SetFocusedNode(fModel->nodeFromIndex(current));
        fSyncing = false;
        // Sent after the tree has its new focus, so that listeners asking for the focused node get
        // this one.
        Q_EMIT currentNodeChanged();
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this]() {
        if (fSyncing)
            return;
        fSyncing = true;
        // The whole selection is written anew. Without the guard, a selectionChanged from the tree
        // midway would put the half-built selection back into the view.
        fTree->ClearSelection();
        for (const QModelIndex& index : selectionModel()->selectedIndexes())
            fTree->SetSelected(fModel->nodeFromIndex(index), true);
        fSyncing = false;
    });
    // Within a reset the view still holds rows of freed nodes; modelReset shows the state.
    connect(tree, &CategoryTree::selectionChanged, this, [this]() {
        if (!fSyncing && !fModel->IsResetting())
            ShowTreeSelection();
    });
    connect(tree, &CategoryTree::focusChanged, this, [this]() {
        if (!fSyncing && !fModel->IsResetting())
            ShowTreeFocus();
    });
    connect(tree, &CategoryTree::scrollRequested, this,
            [this](TreeNode* node) { scrollTo(fModel->indexFromNode(node)); });
    // A folder the user opens passes the component's gate before the view shows a child.
    connect(this, &CategoryTreeView::expandRequested, this, [this](const QModelIndex& index) {
        TreeNode* node = fModel->nodeFromIndex(index);
        fTree->SetExpanded(node, true);
        if (node && node->Expanded) // also when the component was open while the view was not
            expand(index);
    });
    // Catches folders the view opened without a request. The row is already open here, so a
    // refusal is undone by collapsing it again.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        TreeNode* node = fModel->nodeFromIndex(index);
        fTree->SetExpanded(node, true);
        if (node && !node->Expanded) // a protected folder stayed shut
            collapse(index);
    });
    connect(this, &QTreeView::collapsed, this,
            [this](const QModelIndex& index) { fTree->SetExpanded(fModel->nodeFromIndex(index), false); });
    connect(tree, &CategoryTree::expandedChanged, this, [this](TreeNode* node, bool expanded) {
        // A hidden node has an invalid index, which setExpanded ignores.
        setExpanded(fModel->indexFromNode(node), expanded);
    });
    // A reset forgets the view's expansion, focus and selection; the component remembers them.
    connect(model, &QAbstractItemModel::modelReset, this, [this]() {
        for (TreeNode* n = fTree->GetFirst(); n; n = fTree->GetNext(n))
            if (n->Expanded && n->Visible)
                setExpanded(fModel->indexFromNode(n), true);
        ShowTreeFocus();
        ShowTreeSelection();
    });
}

// Selected nodes that are hidden have no index and are left out. They stay selected in the tree,
// because the guard keeps the shorter view selection from being written back.
void CategoryTreeView::ShowTreeSelection()
{
    QItemSelection selection;
    for (TreeNode* node : fTree->GetSelectedNodes())
        if (const QModelIndex index = fModel->indexFromNode(node); index.isValid())
            selection.select(index, index);
    fSyncing = true;
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    fSyncing = false;
}

void CategoryTreeView::ShowTreeFocus()
{
    fSyncing = true;
    // NoUpdate moves the current row without touching the selection, which ShowTreeSelection sets
    // separately. Under the guard no currentNodeChanged is sent for a focus that came from the
    // tree.
    selectionModel()->setCurrentIndex(fModel->indexFromNode(fTree->FocusedNode()), QItemSelectionModel::NoUpdate);
    fSyncing = false;
}
