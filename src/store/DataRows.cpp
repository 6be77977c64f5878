#include "store/DataRows.h"

#include "store/DataTableSchema.h"
#include "store/FieldEncoding.h"
#include "store/sqlite/SQLiteDatabase.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

// Indexes of the result columns, -1 for a column the file does not have (yet).
struct TColumns
{
    int id, name, folder, link, parent, comment, tag, hits, checkcode, datecheck, dateadded, datemodified,
        lastvisit, imageindex, bold, color, favorite, portablebrowser, folderpass, deleted, sorting,
        sortcolumn, login, password;

    explicit TColumns(const TSQLiteStatement& q)
    {
        auto at = [&q](TDataColumn column) { return q.ColumnIndex(DataColumnName(column)); };
        id = at(TDataColumn::id);
        name = at(TDataColumn::name);
        folder = at(TDataColumn::folder);
        link = at(TDataColumn::link);
        parent = at(TDataColumn::parent);
        comment = at(TDataColumn::comment);
        tag = at(TDataColumn::tag);
        hits = at(TDataColumn::hits);
        checkcode = at(TDataColumn::checkcode);
        datecheck = at(TDataColumn::datecheck);
        dateadded = at(TDataColumn::dateadded);
        datemodified = at(TDataColumn::datemodified);
        lastvisit = at(TDataColumn::lastvisit);
        imageindex = at(TDataColumn::imageindex);
        bold = at(TDataColumn::bold);
        color = at(TDataColumn::color);
        favorite = at(TDataColumn::favorite);
        portablebrowser = at(TDataColumn::portablebrowser);
        folderpass = at(TDataColumn::folderpass);
        deleted = at(TDataColumn::deleted);
        sorting = at(TDataColumn::sorting);
        sortcolumn = at(TDataColumn::sortcolumn);
        login = at(TDataColumn::login);
        password = at(TDataColumn::password);
    }
};

bool isNull(const TSQLiteStatement& q, int column)
{
    return column < 0 || q.IsNull(column);
}

QString text(const TSQLiteStatement& q, int column)
{
    return column < 0 ? QString() : q.AsText(column);
}

qint64 integer(const TSQLiteStatement& q, int column, qint64 def)
{
    return isNull(q, column) ? def : q.AsInt64(column);
}

TDateTime dateTime(const TSQLiteStatement& q, int column, TDateTime def)
{
    return column < 0 ? def : ReadDateTimeField(q, column, def);
}

bool boolean(const TSQLiteStatement& q, int column, bool def)
{
    return column < 0 ? def : ReadBooleanField(q, column, def);
}

qint32 clamp32(qint64 v)
{
    return qint32(
        std::clamp<qint64>(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

TDataRow readRow(const TSQLiteStatement& q, const TColumns& c, std::optional<qint64>& parent)
{
    TDataRow row;
    row.Id = q.AsInt64(c.id);
    parent = ReadWholeNumber(q, c.parent);
    // Ids are kept in 32 bits by the records; a row beyond cannot be addressed, and id 0
    // is "no row" to every writer.
    if (row.Id <= 0 || row.Id > std::numeric_limits<qint32>::max())
        return row;
    const std::optional<qint64> folder = ReadWholeNumber(q, c.folder);
    if (!folder || (*folder != 0 && *folder != 1))
        return row;
    if (c.deleted < 0) {
        row.TopLevel = TDataRow::tlRoot;
    } else if (const std::optional<qint64> deleted = ReadWholeNumber(q, c.deleted)) {
        row.TopLevel = *deleted == 0    ? TDataRow::tlRoot
                       : *deleted == -1 ? TDataRow::tlTrash
                                        : TDataRow::tlNowhere;
    }

    auto record = std::make_unique<TMBookmarks>();
    record->SetIDIndex(qint32(row.Id));
    record->SetName(text(q, c.name));
    record->SetDateAdded(dateTime(q, c.dateadded, 0.0));
    record->SetDateModified(dateTime(q, c.datemodified, 0.0));
    record->SetComment(text(q, c.comment));
    record->SetTag(text(q, c.tag));
    record->SetDeleted(boolean(q, c.deleted, false));
    record->SetBold(boolean(q, c.bold, false));
    if (!isNull(q, c.color))
        record->SetColor(FieldToColor(q.AsInt64(c.color)));
    if (*folder == 1) {
        row.Kind = TDataRow::rkFolder;
        record->SetFolder(true);
        record->SetFolderPass(boolean(q, c.folderpass, false));
        record->SetSorting(qint16(integer(q, c.sorting, 0)));
        record->SetSortColumn(qint16(integer(q, c.sortcolumn, 0)));
    } else {
        row.Kind = TDataRow::rkBookmark;
        record->SetFolder(false);
        row.StoredLink = text(q, c.link);
        record->SetLastVisit(dateTime(q, c.lastvisit, 0.0));
        record->SetDateCheck(dateTime(q, c.datecheck, -1.0));
        record->SetCheckCode(qint16(integer(q, c.checkcode, -1)));
        record->SetImageIndex(qint16(integer(q, c.imageindex, -1)));
        record->SetHits(clamp32(integer(q, c.hits, 0)));
        record->SetFavorite(boolean(q, c.favorite, false));
        record->SetPortableBrowser(boolean(q, c.portablebrowser, false));
        record->SetLogin(text(q, c.login));
        record->SetPassword(text(q, c.password));
    }
    row.Record = std::move(record);
    return row;
}

QString siblingOrderSQL(const TSQLiteStatement& probe)
{
    if (probe.HasColumn(DataColumnName(TDataColumn::position)))
        return SelectDataRowsInSiblingOrderSQL();
    // A file from before the column existed: insertion order is sibling order.
    return SelectDataTableSQL() + QStringLiteral(" ORDER BY ") + DataColumnName(TDataColumn::parent) +
           QStringLiteral(", ") + DataColumnName(TDataColumn::id);
}

const std::vector<int> NoChildren;

} // namespace

TDataRows TDataRows::Read(TSQLiteDatabase& base)
{
    TDataRows rows;
    const TSQLiteStatement probe = base.Prepare(SelectDataTableSQL());
    rows.fColumnCount = probe.ColumnCount();
    TSQLiteStatement q = base.Prepare(siblingOrderSQL(probe));
    const TColumns columns(q);
    for (;;) {
        try {
            if (!q.Step())
                break;
        } catch (const ESQLiteException& e) {
            rows.fError = e.Message();
            break;
        }
        std::optional<qint64> parent;
        TDataRow row;
        try {
            row = readRow(q, columns, parent);
        } catch (const std::exception&) {
            row = TDataRow{}; // unreadable: skipped with its subtree
        }
        if (!parent)
            continue;
        rows.fChildren[*parent].push_back(int(rows.fRows.size()));
        rows.fRows.push_back(std::move(row));
    }
    return rows;
}

const std::vector<int>& TDataRows::Children(qint64 parent) const
{
    const auto it = fChildren.constFind(parent);
    return it == fChildren.constEnd() ? NoChildren : *it;
}
