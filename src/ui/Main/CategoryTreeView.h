#pragma once

#include <QTreeView>

class CategoryTree;
class CategoryTreeModel;

// The view of the category tree. A folder opens only after its owner agreed: the clicks
// and keys that would open a folder become an expandRequested signal instead, and the
// view expands when the owner tells it to. A folder that must stay shut (a protected one
// behind its password question) never shows its children, not even for the length of the
// question.
//
// The keys and clicks the window gives a meaning of its own (Delete, F2, a right click on
// the row that is already current) become signals.
class CategoryTreeView : public QTreeView
{
    Q_OBJECT
public:
    using QTreeView::QTreeView;

    // Keeps the view and the tree component in step both ways: the component holds focus,
    // selection and expansion, and the view mirrors them through `model`; the user's clicks
    // and keys go back into the component.
    void Mirror(CategoryTree* tree, CategoryTreeModel* model);

Q_SIGNALS:
    // The user made another row current, by click or by key (the component's focus follows).
    void currentNodeChanged();
    // The user asked to open `index`; the owner expands it (setExpanded) when it may open.
    void expandRequested(const QModelIndex& index);
    // The Delete key.
    void deleteRequested();
    // The F2 key.
    void editRequested();
    // A right click on the current row, before its context menu: it changes nothing in
    // the selection, yet the menu must act on what the row shows now. (A left click on it
    // stays a plain click: as the first half of a double click it must not ask a locked
    // folder's password twice.)
    void currentRightClicked(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void ShowTreeSelection();
    void ShowTreeFocus();
    bool mayOpen(const QModelIndex& index) const;
    bool onBranch(const QModelIndex& index, const QPoint& pos) const;
    // Handles a press or release that opens a folder on its branch; false leaves the event
    // to the view.
    bool branchClicked(QMouseEvent* event);
    // Asks for `top` and then for every folder below it that is open to the view.
    void requestSubtree(const QModelIndex& top);

    CategoryTree* fTree = nullptr;
    CategoryTreeModel* fModel = nullptr;
    // Set while a change of one side is being copied to the other.
    bool fSyncing = false;
};
