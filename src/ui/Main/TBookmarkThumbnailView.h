#pragma once

#include <QListView>

class TBookmarkListModel;
class TThumbnailCache;

// The thumbnail view of the bookmark list: a grid of page pictures with the names below,
// a second view of the list's model. Pictures come from its cache, decoded off the paint
// path; the view repaints as they arrive.
class TBookmarkThumbnailView : public QListView
{
    Q_OBJECT
public:
    explicit TBookmarkThumbnailView(TBookmarkListModel* model, QWidget* parent = nullptr);

    TThumbnailCache* Cache() const { return fCache; }

private:
    TThumbnailCache* fCache;
};
