/*
 * Presents the bookmark list as a flat Qt table in which a row number is the item's index in the
 * list. The list stays the owner of the data: its signals before and after a change are turned
 * into the model's begin and end calls, and texts are made on request by ColumnText. Only the
 * column captions are held here, so that they can be replaced through setHeaderData. A drag
 * carries just a marker, not the records.
 */
#include "ui/Main/BookmarkListModel.h"

#include "common/ColorValue.h"
#include "common/DateTime.h"
#include "model/BookmarkList.h"
#include "ui/Main/DragMarker.h"

#include <QFont>
#include <QLocale>
#include <QMimeData>

BookmarkListModel::BookmarkListModel(BookmarkList* list, QObject* parent)
    : QAbstractTableModel(parent), fList(list), fCaptions(ColumnCaptions())
{
    // Qt needs the begin call before the rows change and the end call after, so each announcement
    // of the list must be followed by its counterpart; views would otherwise keep wrong row
    // numbers.
    connect(list, &BookmarkList::itemsAboutToBeInserted, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(list, &BookmarkList::itemsInserted, this, &BookmarkListModel::endInsertRows);
    connect(list, &BookmarkList::itemsAboutToBeRemoved, this,
            [this](int first, int last) { beginRemoveRows({}, first, last); });
    connect(list, &BookmarkList::itemsRemoved, this, &BookmarkListModel::endRemoveRows);
    connect(list, &BookmarkList::aboutToReset, this, &BookmarkListModel::beginResetModel);
    connect(list, &BookmarkList::resetDone, this, &BookmarkListModel::endResetModel);
    // Any field of the record may have changed, so the whole row is repainted.
    connect(list, &BookmarkList::itemChanged, this,
            [this](int row) { Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1)); });
}

QStringList BookmarkListModel::ColumnCaptions()
{
    return {QStringLiteral("Name"),     QStringLiteral("Link"),         QStringLiteral("Comment"),
            QStringLiteral("Tag"),      QStringLiteral("Check result"), QStringLiteral("Added"),
            QStringLiteral("Modified"), QStringLiteral("Last visit"),   QStringLiteral("Visit count")};
}

int BookmarkListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : fList->Count();
}

int BookmarkListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

static QString dateText(DateTime value)
{
    // A date of 0 or less means none and shows as an empty cell.
    return value > 0 ? QLocale().toString(DateTimeToQDateTime(value), QLocale::ShortFormat) : QString();
}

QString BookmarkListModel::ColumnText(const BookmarkRecord& r, int column)
{
    switch (column) {
    case colName:
        return r.Name();
    case colLink:
        return r.Link();
    case colComment:
        return r.Comment();
    case colTag:
        return r.Tag();
    case colCheckResult:
        // The text is the date of the check; the delegate draws its result as a picture.
        return dateText(r.DateCheck());
    case colAdded:
        return dateText(r.DateAdded());
    case colModified:
        return dateText(r.DateModified());
    case colLastVisit:
        return dateText(r.LastVisit());
    case colVisitCount:
        // No visits show as an empty cell, not as 0.
        return r.Hits() > 0 ? QString::number(r.Hits()) : QString();
    default:
        return QString();
    }
}

QVariant BookmarkListModel::data(const QModelIndex& index, int role) const
{
    const BookmarkRecord* r = fList->Item(index.row());
    if (!r)
        return {};
    if (role == Qt::DisplayRole)
        return index.column() < ColumnCount ? QVariant(ColumnText(*r, index.column())) : QVariant();
    // Colour and bold belong to the name alone.
    if (role == Qt::FontRole && index.column() == colName && r->Bold()) {
        // Only bold is set on this font; family and size still come from the view when the
        // delegate merges the two.
        QFont font;
        font.setBold(true);
        return font;
    }
    if (role == Qt::ForegroundRole && index.column() == colName) {
        const QColor color = ColorFromValue(r->Color());
        // An invalid colour gives an empty value, which leaves the view's normal text colour in
        // place.
        return color.isValid() ? QVariant(color) : QVariant();
    }
    return {};
}

const BookmarkRecord* BookmarkListModel::record(int row) const
{
    return fList->Item(row);
}

Qt::ItemFlags BookmarkListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid())
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

QString BookmarkListModel::ListItemsMimeType()
{
    return QStringLiteral("application/x-pinvault-list-items");
}

QStringList BookmarkListModel::mimeTypes() const
{
    return {ListItemsMimeType()};
}

QMimeData* BookmarkListModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    // The marker is made from this model, which lets IsOwnDrag recognise its own drags by
    // comparing the bytes.
    data->setData(ListItemsMimeType(), DragMarker(this));
    return data;
}

bool BookmarkListModel::IsOwnDrag(const QMimeData* data) const
{
    return data && data->data(ListItemsMimeType()) == DragMarker(this);
}

Qt::DropActions BookmarkListModel::supportedDragActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

QVariant BookmarkListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < fCaptions.size())
        return fCaptions[section];
    return {};
}

bool BookmarkListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                       int role)
{
    // EditRole is accepted as well because it is Qt's default role for setting header data.
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole) || section < 0 ||
        section >= fCaptions.size())
        return false;
    fCaptions[section] = value.toString();
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}
