#include "ui/Main/BookmarkThumbnailView.h"

#include "ui/Main/BookmarkListModel.h"
#include "ui/Main/BookmarkThumbnailDelegate.h"
#include "ui/Main/ThumbnailCache.h"

BookmarkThumbnailView::BookmarkThumbnailView(BookmarkListModel* model, QWidget* parent)
    : QListView(parent), fCache(new ThumbnailCache(this))
{
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSpacing(4);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setModel(model);
    setModelColumn(BookmarkListModel::colName);
    setItemDelegate(new BookmarkThumbnailDelegate(model, fCache, this));
    // Another folder listed: its pictures are others, and the questions still queued
    // for the old ones are of no use.
    connect(model, &QAbstractItemModel::modelReset, fCache, [this]() { fCache->Clear(); });
    connect(fCache, &ThumbnailCache::ready, viewport(), qOverload<>(&QWidget::update));
}
