/*
 * Lays out and paints a thumbnail cell from the model's record and the cached picture of its link.
 * CellSize fixes the outer size, and paint places the frame, picture, tint and caption inside it
 * with the same margin, so the two must change together.
 */
#include "ui/Main/BookmarkThumbnailDelegate.h"

#include "model/BookmarkRecord.h"
#include "ui/Main/BookmarkListModel.h"
#include "ui/Main/ThumbnailCache.h"

#include <QPainter>

namespace {
constexpr int kMargin = 5;
}

BookmarkThumbnailDelegate::BookmarkThumbnailDelegate(const BookmarkListModel* model, ThumbnailCache* cache,
                                                       QObject* parent)
    : QStyledItemDelegate(parent), fModel(model), fCache(cache)
{
}

QSize BookmarkThumbnailDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return CellSize(option.fontMetrics);
}

QSize BookmarkThumbnailDelegate::CellSize(const QFontMetrics& font)
{
    // The three margins lie above the picture, between picture and caption, and below the caption.
    // A font 16 pixels high thus adds 16 + 15 = 31 to the picture's height.
    return {ThumbnailCache::Width + 2 * kMargin, ThumbnailCache::Height + font.height() + 3 * kMargin};
}

void BookmarkThumbnailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    const BookmarkRecord* r = fModel->record(index.row());
    if (!r)
        return;
    const QRect cell = option.rect;
    const QRect picture(cell.left() + (cell.width() - ThumbnailCache::Width) / 2, cell.top() + kMargin,
                        ThumbnailCache::Width, ThumbnailCache::Height);
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->setPen(option.palette.color(QPalette::Mid));
    // A one-pixel outline is drawn one pixel wider and higher than its rectangle, so moving only
    // the top left corner puts the frame just outside the picture on all four sides.
    painter->drawRect(picture.adjusted(-1, -1, 0, 0));
    const QImage image = fCache->Picture(ThumbnailCache::FileOf(r->Link()));
    // Without a picture the empty frame stays, and the caption is still drawn.
    if (!image.isNull())
        painter->drawImage(picture.topLeft(), image);
    if (selected) {
        // Alpha 90 of 255 is about a third, so the picture shows through the selection colour.
        QColor tint = option.palette.color(QPalette::Highlight);
        tint.setAlpha(90);
        painter->fillRect(picture, tint);
    }
    const QRect caption(cell.left() + 2, picture.bottom() + kMargin, cell.width() - 4, option.fontMetrics.height());
    painter->setFont(option.font);
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(caption, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                      option.fontMetrics.elidedText(r->Name(), Qt::ElideRight, caption.width()));
    painter->restore();
}
