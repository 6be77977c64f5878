/*
 * Presents the bookmark list as a table for item views and keeps no rows of its own: counts and
 * records are read from the list on demand. The list announces each change before and after it
 * happens, and these signals become Qt's begin and end calls, which keeps the views in step.
 * Header captions are held here and can be replaced. A drag carries only a marker made from this
 * model, by which a drop can tell where the drag began.
 */
#include "ui/Main/TBookmarkListModel.h"

#include "common/ColorValue.h"
#include "common/DateTime.h"
#include "model/BookmarkList.h"
#include "ui/Main/DragMarker.h"

#include <QFont>
#include <QLocale>
#include <QMimeData>

TBookmarkListModel::TBookmarkListModel(TBookmarkList* list, QObject* parent)
    : QAbstractTableModel(parent), fList(list), fCaptions(ColumnCaptions())
{
    // Qt needs the begin call before the rows change and the end call after it, so the two signals
    // of a pair must enclose the change. Both first and last are included in the range.
    connect(list, &TBookmarkList::itemsAboutToBeInserted, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(list, &TBookmarkList::itemsInserted, this, &TBookmarkListModel::endInsertRows);
    connect(list, &TBookmarkList::itemsAboutToBeRemoved, this,
            [this](int first, int last) { beginRemoveRows({}, first, last); });
    connect(list, &TBookmarkList::itemsRemoved, this, &TBookmarkListModel::endRemoveRows);
    connect(list, &TBookmarkList::aboutToReset, this, &TBookmarkListModel::beginResetModel);
    connect(list, &TBookmarkList::resetDone, this, &TBookmarkListModel::endResetModel);
    // The list names only the row, not the field that changed, so the whole row is refreshed.
    connect(list, &TBookmarkList::itemChanged, this,
            [this](int row) { Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1)); });
}

QStringList TBookmarkListModel::ColumnCaptions()
{
    // The order must match the column constants used in ColumnText, because headerData looks
    // captions up by section number.
    return {QStringLiteral("Name"),     QStringLiteral("Link"),         QStringLiteral("Comment"),
            QStringLiteral("Tag"),      QStringLiteral("Check result"), QStringLiteral("Added"),
            QStringLiteral("Modified"), QStringLiteral("Last visit"),   QStringLiteral("Visit count")};
}

int TBookmarkListModel::rowCount(const QModelIndex& parent) const
{
    // A table has no rows below its cells, so any valid parent gets 0.
    return parent.isValid() ? 0 : fList->Count();
}

int TBookmarkListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

static QString dateText(TDateTime value)
{
    // Zero and negative values count as no date and give an empty cell.
    return value > 0 ? QLocale().toString(DateTimeToQDateTime(value), QLocale::ShortFormat) : QString();
}

QString TBookmarkListModel::ColumnText(const TMBookmarks& r, int column)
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
        return dateText(r.DateCheck());
    case colAdded:
        return dateText(r.DateAdded());
    case colModified:
        return dateText(r.DateModified());
    case colLastVisit:
        return dateText(r.LastVisit());
    case colVisitCount:
        // A count of 0 stays blank, while 3 is shown as "3".
        return r.Hits() > 0 ? QString::number(r.Hits()) : QString();
    default:
        return QString();
    }
}

QVariant TBookmarkListModel::data(const QModelIndex& index, int role) const
{
    const TMBookmarks* r = fList->Item(index.row());
    // A row without a record answers every role with an empty value.
    if (!r)
        return {};
    if (role == Qt::DisplayRole)
        return index.column() < ColumnCount ? QVariant(ColumnText(*r, index.column())) : QVariant();
    // Colour and bold belong to the name alone.
    if (role == Qt::FontRole && index.column() == colName && r->Bold()) {
        QFont font;
        font.setBold(true);
        return font;
    }
    if (role == Qt::ForegroundRole && index.column() == colName) {
        const QColor color = ColorFromValue(r->Color());
        // An empty value leaves the view's own text colour in force.
        return color.isValid() ? QVariant(color) : QVariant();
    }
    return {};
}

const TMBookmarks* TBookmarkListModel::record(int row) const
{
    return fList->Item(row);
}

Qt::ItemFlags TBookmarkListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid())
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

QString TBookmarkListModel::ListItemsMimeType()
{
    return QStringLiteral("application/x-pinvault-list-items");
}

QStringList TBookmarkListModel::mimeTypes() const
{
    return {ListItemsMimeType()};
}

QMimeData* TBookmarkListModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    // The dragged rows are not part of the data, so the code that handles the drop has to learn
    // them elsewhere.
    data->setData(ListItemsMimeType(), DragMarker(this));
    return data;
}

bool TBookmarkListModel::IsOwnDrag(const QMimeData* data) const
{
    return data && data->data(ListItemsMimeType()) == DragMarker(this);
}

Qt::DropActions TBookmarkListModel::supportedDragActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

QVariant TBookmarkListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < fCaptions.size())
        return fCaptions[section];
    return {};
}

bool TBookmarkListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                       int role)
{
    // EditRole is accepted too because it is the default role of Qt's setHeaderData.
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole) || section < 0 ||
        section >= fCaptions.size())
        return false;
    fCaptions[section] = value.toString();
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}
