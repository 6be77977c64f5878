#pragma once

#include <QListView>

class BookmarkListModel;
class ThumbnailCache;

// The thumbnail view of the bookmark list: a grid of page pictures with the names below,
// a second view of the list's model. pictures come from its cache, decoded off the paint
// path; the view repaints as they arrive.
class BookmarkThumbnailView : public QListView
{
    Q_OBJECT
public:
    explicit BookmarkThumbnailView(BookmarkListModel* model, QWidget* parent = nullptr);

    ThumbnailCache* Cache() const { return fCache; }

private:
    ThumbnailCache* fCache;
};
