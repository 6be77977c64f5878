#pragma once

#include <QStyledItemDelegate>

class BookmarkListModel;
class ThumbnailCache;

// Paints one cell of the thumbnail view: the page picture (empty while it is missing or
// still being decoded), tinted when selected, and the name below it.
class BookmarkThumbnailDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    BookmarkThumbnailDelegate(const BookmarkListModel* model, ThumbnailCache* cache, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The size of every cell: a picture and one line of `font` below it.
    static QSize CellSize(const QFontMetrics& font);

private:
    const BookmarkListModel* fModel;
    ThumbnailCache* fCache;
};
