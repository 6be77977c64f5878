#pragma once

#include "model/BookmarkRecord.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class SQLiteDatabase;

// One row of DataTable as the loader takes it: the record with every stored field (the
// link still as stored, enciphered when the file has a password) and where the row goes.
struct DataRow
{
    enum TKind
    {
        rkFolder,   // folder 1
        rkBookmark, // folder 0
        rkSkipped   // any other folder value, or a row that could not be read: skipped
                    // together with everything below it
    };
    // Where a row with parent 0 is shown.
    enum TTopLevel
    {
        tlRoot,   // deleted 0: the collection root
        tlTrash,  // deleted -1: the Trash
        tlNowhere // any other deleted value
    };

    qint64 Id = 0;
    TKind Kind = rkSkipped;
    TTopLevel TopLevel = tlNowhere;
    QString StoredLink;
    std::unique_ptr<BookmarkRecord> Record; // null once handed to a tree node
};

// Every row of DataTable read in one scan and grouped by parent, each group in sibling
// order: ascending position, NULL first, ties in insertion (id) order. One scan of the
// table replaces a query per folder, which would read the whole table again for every
// folder (the file has no index on parent and must not be given one).
//
// A row whose parent is not a whole number belongs to no group and is shown nowhere; so
// is every row whose chain of parents never reaches a shown top-level row, as walking the
// groups from parent 0 down never meets it.
class DataRows
{
public:
    // Reads DataTable of `base`. Files of an older layout are read as they are: a missing
    // column gives the record's default (a missing `deleted` counts as 0, what the
    // upgrade would give). A row that cannot be read is skipped with everything below it.
    // Throws SQLiteException when the table cannot be read at all.
    static DataRows Read(SQLiteDatabase& base);

    // The rows whose parent is `parent`, in sibling order.
    const std::vector<int>& Children(qint64 parent) const;
    DataRow& Row(int index) { return fRows[size_t(index)]; }
    int RowCount() const { return int(fRows.size()); }
    // Columns of DataTable in the file.
    int ColumnCount() const { return fColumnCount; }
    // The error that ended the scan early, or empty; the rows read before it are kept.
    const QString& Error() const { return fError; }

private:
    std::vector<DataRow> fRows;
    QHash<qint64, std::vector<int>> fChildren;
    int fColumnCount = 0;
    QString fError;
};
