#pragma once

#include <QTreeView>

// The view of the category tree. A folder opens only after its owner agreed: the clicks
// and keys that would open a folder become an expandRequested signal instead, and the
// view expands when the owner tells it to. A folder that must stay shut (a protected one
// behind its password question) never shows its children, not even for the length of the
// question.
class TCategoryTreeView : public QTreeView
{
    Q_OBJECT
public:
    using QTreeView::QTreeView;

Q_SIGNALS:
    // The user asked to open `index`; the owner expands it (setExpanded) when it may open.
    void expandRequested(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool mayOpen(const QModelIndex& index) const;
    bool onBranch(const QModelIndex& index, const QPoint& pos) const;
    // Handles a press or release that opens a folder on its branch; false leaves the event
    // to the view.
    bool branchClicked(QMouseEvent* event);
    // Asks for `top` and then for every folder below it that is open to the view.
    void requestSubtree(const QModelIndex& top);
};
