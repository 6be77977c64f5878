#pragma once

#include <QAbstractTableModel>
#include <QStringList>

class BookmarkList;
class BookmarkRecord;

// Feeds the report view of the bookmark list from the list component.
class BookmarkListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        colName,
        colLink,
        colComment,
        colTag,
        colCheckResult,
        colAdded,
        colModified,
        colLastVisit,
        colVisitCount,
        ColumnCount
    };

    explicit BookmarkListModel(BookmarkList* list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // The text a column shows of a record, as the report view shows it.
    static QString ColumnText(const BookmarkRecord& record, int column);
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    // Marks a drag of list items; whoever takes the drop reads the list's selection.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

    // The record copy shown in `row`, or null.
    const BookmarkRecord* record(int row) const;

    // The English captions of the columns, in index order.
    static QStringList ColumnCaptions();
    // The marker type of a drag of list items.
    static QString ListItemsMimeType();
    // Whether `data` is a drag of this list (a drag from another running copy of the
    // program offers the same format, naming its own list).
    bool IsOwnDrag(const QMimeData* data) const;

private:
    BookmarkList* fList;
    QStringList fCaptions;
};
