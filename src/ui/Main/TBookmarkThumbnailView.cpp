#include "ui/Main/TBookmarkThumbnailView.h"

#include "ui/Main/TBookmarkListModel.h"
#include "ui/Main/TBookmarkThumbnailDelegate.h"
#include "ui/Main/TThumbnailCache.h"

TBookmarkThumbnailView::TBookmarkThumbnailView(TBookmarkListModel* model, QWidget* parent)
    : QListView(parent), fCache(new TThumbnailCache(this))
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
    setModelColumn(TBookmarkListModel::colName);
    setItemDelegate(new TBookmarkThumbnailDelegate(model, fCache, this));
    // Another folder listed: its pictures are others, and the questions still queued
    // for the old ones are of no use.
    connect(model, &QAbstractItemModel::modelReset, fCache, [this]() { fCache->Clear(); });
    connect(fCache, &TThumbnailCache::ready, viewport(), qOverload<>(&QWidget::update));
}
