/*
 * Lists tags and turns a drag of its rows into data that a drop target can read back through
 * TagsOf. AddTag stores the tag under Qt::UserRole besides the caption, and ItemTag reads that
 * copy, so an edited caption alone does not change what is dragged. Incoming drags are decided by
 * the ForeignDrop callback; they are not passed on to the base class, so it inserts no rows.
 */
#include "ui/Main/TagListWidget.h"

#include <QDropEvent>
#include <QMimeData>

TagListWidget::TagListWidget(QWidget* parent) : QListWidget(parent)
{
    setViewMode(QListView::ListMode);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setIconSize(QSize(16, 16));
}

QString TagListWidget::MimeType()
{
    return QStringLiteral("application/x-pinvault-tags");
}

QMimeData* TagListWidget::TagsMimeData(const QStringList& tags)
{
    auto* data = new QMimeData;
    // The line break is the separator, so a tag must not contain one: "cat" and "fox" travel as
    // two lines and are split back into two words.
    data->setData(MimeType(), tags.join(QLatin1Char('\n')).toUtf8());
    return data;
}

QStringList TagListWidget::TagsOf(const QMimeData* data)
{
    if (!data || !data->hasFormat(MimeType()))
        return {};
    return QString::fromUtf8(data->data(MimeType())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString TagListWidget::ImageMimeType()
{
    return QStringLiteral("application/x-pinvault-tag-image");
}

QString TagListWidget::ImageTagOf(const QMimeData* data)
{
    return data ? QString::fromUtf8(data->data(ImageMimeType())) : QString();
}

QString TagListWidget::ItemTag(const QListWidgetItem* item)
{
    return item ? item->data(Qt::UserRole).toString() : QString();
}

QListWidgetItem* TagListWidget::AddTag(const QString& tag, const QIcon& icon)
{
    auto* item = new QListWidgetItem(icon, tag, this);
    item->setData(Qt::UserRole, tag);
    return item;
}

QStringList TagListWidget::mimeTypes() const
{
    return {MimeType()};
}

QMimeData* TagListWidget::mimeData(const QList<QListWidgetItem*>& items) const
{
    QStringList tags;
    for (const QListWidgetItem* item : items)
        tags << ItemTag(item);
    QMimeData* data = TagsMimeData(tags);
    // The current item need not be among the dragged ones: the picture follows the focus, the
    // words follow the selection.
    if (CarriesImage && currentItem())
        data->setData(ImageMimeType(), ItemTag(currentItem()).toUtf8());
    return data;
}

// The list's own drags are ignored, so its rows cannot be reordered by dragging. Passing false
// only asks; the drop itself runs when dropEvent passes true.
void TagListWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (ForeignDrop && event->source() != this && ForeignDrop(event->source(), false))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TagListWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (ForeignDrop && event->source() != this && ForeignDrop(event->source(), false))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TagListWidget::dropEvent(QDropEvent* event)
{
    if (ForeignDrop && event->source() != this && ForeignDrop(event->source(), true))
        event->acceptProposedAction();
    else
        event->ignore();
}
