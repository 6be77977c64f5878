#pragma once

#include <QTreeView>

#include <functional>

// The report view of the bookmark list. It draws the watermark behind the rows and takes
// drags: its own items are moved to an insert mark (when the owner allows reordering),
// tag drags go to the owner's hook, drags from other programs are refused.
class BookmarkListView : public QTreeView
{
    Q_OBJECT
public:
    using QTreeView::QTreeView;

    // Whether the listed items may be reordered by dragging.
    std::function<bool()> MayReorder;
    // A drag from another control of the window: with `row` -1 whether it is taken, else
    // the drop on that row.
    std::function<bool(const QMimeData* data, int row, bool ctrl)> ForeignDrop;

    // The row the insert mark stands before (the row count for the end), -1 when none.
    int InsertMark() const { return fInsertMark; }
    // The insert place for a point of the viewport: before the row under it, or after it
    // in the row's lower half.
    int InsertPlaceAt(const QPoint& pos) const;

Q_SIGNALS:
    // The dragged selection of this list was dropped in front of `insertBefore`.
    void itemsDropped(int insertBefore);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool ownDrag(const QDropEvent* event) const;
    void setInsertMark(int row);

    int fInsertMark = -1;
};
