#pragma once

#include <QListWidget>
#include <QStringList>

#include <functional>

class QMimeData;

// A list of tag words (the all-tags list and the tag image manager): icon-mode rows that
// drag their selected words, so that a drop target learns the tags without knowing the list.
class TagListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit TagListWidget(QWidget* parent = nullptr);

    // The format of dragged tag words: UTF-8, one word a line.
    static QString MimeType();
    static QMimeData* TagsMimeData(const QStringList& tags);
    // The tag words of a drag, or an empty list when it carries none.
    static QStringList TagsOf(const QMimeData* data);
    // The format a tag picture's drag adds: the tag of the list's current item, whose
    // picture a folder takes when the drag ends on it.
    static QString ImageMimeType();
    static QString ImageTagOf(const QMimeData* data);
    // The image manager's drags carry their current item's picture as well.
    bool CarriesImage = false;

    // The tag of an item: its name as stored, not the caption being edited.
    static QString ItemTag(const QListWidgetItem* item);
    QListWidgetItem* AddTag(const QString& tag, const QIcon& icon);

    // Drops from another view of the window: asked with `drop` false while the drag moves,
    // run with `drop` true. Empty: the list takes no drops.
    std::function<bool(const QObject* source, bool drop)> ForeignDrop;

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
