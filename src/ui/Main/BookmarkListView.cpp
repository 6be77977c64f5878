/*
 * Draws the report view's watermark and insert mark, and sorts drags into reorders of the list's
 * own rows and drops for the owner's hook. While an own drag moves, fInsertMark holds the place
 * where the rows would land. The drop reads that place, clears it and emits itemsDropped, so the
 * reordering itself is left to the receiver.
 */
#include "ui/Main/BookmarkListView.h"

#include "ui/ImageLists.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QPainter>

namespace {
// The watermark's place: left of the right edge and below the top, never tiled.
constexpr int kWatermarkRight = 250;
constexpr int kWatermarkTop = 30;
} // namespace

int BookmarkListView::InsertPlaceAt(const QPoint& pos) const
{
    const QModelIndex index = indexAt(pos);
    // A point under no row means the end of the list, which is 0 when the list is empty or there
    // is no model.
    if (!index.isValid())
        return model() ? model()->rowCount() : 0;
    const QRect row = visualRect(index);
    // Over row 4 this gives 4 in the upper half and 5 in the lower; the centre line counts as
    // upper.
    return pos.y() > row.center().y() ? index.row() + 1 : index.row();
}

bool BookmarkListView::ownDrag(const QDropEvent* event) const
{
    return event->source() == this;
}

void BookmarkListView::setInsertMark(int row)
{
    if (fInsertMark == row)
        return;
    fInsertMark = row;
    viewport()->update();
}

void BookmarkListView::dragEnterEvent(QDragEnterEvent* event)
{
    // An enter event is also a move event, so one decision serves both; Qt sends no moves to a
    // widget that refused the enter.
    dragMoveEvent(event);
}

void BookmarkListView::dragMoveEvent(QDragMoveEvent* event)
{
    // Cleared first, so that only the reorder path leaves a mark. update() merely schedules a
    // paint, so clearing and setting it again does not flicker.
    setInsertMark(-1);
    const QPoint pos = event->position().toPoint();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (ownDrag(event)) {
        if (MayReorder && MayReorder()) {
            setInsertMark(InsertPlaceAt(pos));
            event->setDropAction(Qt::MoveAction);
            event->accept();
            return;
        }
    } else if (event->source() && ForeignDrop && ForeignDrop(event->mimeData(), -1, ctrl)) {
        event->acceptProposedAction();
        return;
    }
    // Data from other programs belongs on the tree, not here.
    event->ignore();
}

void BookmarkListView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setInsertMark(-1);
    QTreeView::dragLeaveEvent(event);
}

void BookmarkListView::dropEvent(QDropEvent* event)
{
    // Read before the mark is cleared. It is negative when the last move did not allow a reorder.
    const int mark = fInsertMark;
    setInsertMark(-1);
    const QPoint pos = event->position().toPoint();
    if (ownDrag(event)) {
        if (mark < 0) {
            event->ignore();
            return;
        }
        // Taken as a copy, so that the drag's end removes nothing; the move is ours.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        Q_EMIT itemsDropped(mark);
        return;
    }
    const QModelIndex target = indexAt(pos);
    if (event->source() && target.isValid() && ForeignDrop &&
        ForeignDrop(event->mimeData(), target.row(), event->modifiers() & Qt::ControlModifier)) {
        event->acceptProposedAction();
        return;
    }
    event->ignore();
}

void BookmarkListView::paintEvent(QPaintEvent* event)
{
    const QPixmap watermark = ImageLists::Watermark();
    if (!watermark.isNull()) {
        // This painter must end with its block, before the base class paints the rows over the
        // watermark: only one painter may be active on the viewport at a time.
        QPainter painter(viewport());
        painter.drawPixmap(viewport()->width() - kWatermarkRight, kWatermarkTop, watermark);
    }
    QTreeView::paintEvent(event);
    if (fInsertMark < 0 || !model())
        return;
    const int rows = model()->rowCount();
    int y = 0;
    // With 5 rows, mark 3 draws at the top of row 3 and mark 5 just below row 4; an empty list
    // draws at 0.
    if (fInsertMark < rows)
        y = visualRect(model()->index(fInsertMark, 0)).top();
    else if (rows > 0)
        y = visualRect(model()->index(rows - 1, 0)).bottom() + 1;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawLine(0, y, viewport()->width(), y);
}
