#include "store/DataRows.h"

#include "store/DataTableSchema.h"
#include "store/FieldEncoding.h"
#include "store/sqlite/SQLiteDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace {

// Indexes of the result columns, -1 for a column the file does not have (yet).
struct TColumns
{
    int id, name, folder, link, parent, comment, tag, hits, checkcode, datecheck, dateadded, datemodified,
        lastvisit, imageindex, bold, color, favorite, portablebrowser, folderpass, deleted, sorting,
        sortcolumn, login, password, position;

    explicit TColumns(const SQLiteStatement& q)
    {
        auto at = [&q](DataColumn column) { return q.ColumnIndex(DataColumnName(column)); };
        id = at(DataColumn::id);
        name = at(DataColumn::name);
        folder = at(DataColumn::folder);
        link = at(DataColumn::link);
        parent = at(DataColumn::parent);
        comment = at(DataColumn::comment);
        tag = at(DataColumn::tag);
        hits = at(DataColumn::hits);
        checkcode = at(DataColumn::checkcode);
        datecheck = at(DataColumn::datecheck);
        dateadded = at(DataColumn::dateadded);
        datemodified = at(DataColumn::datemodified);
        lastvisit = at(DataColumn::lastvisit);
        imageindex = at(DataColumn::imageindex);
        bold = at(DataColumn::bold);
        color = at(DataColumn::color);
        favorite = at(DataColumn::favorite);
        portablebrowser = at(DataColumn::portablebrowser);
        folderpass = at(DataColumn::folderpass);
        deleted = at(DataColumn::deleted);
        sorting = at(DataColumn::sorting);
        sortcolumn = at(DataColumn::sortcolumn);
        login = at(DataColumn::login);
        password = at(DataColumn::password);
        position = at(DataColumn::position);
    }
};

bool isNull(const SQLiteStatement& q, int column)
{
    return column < 0 || q.IsNull(column);
}

QString text(const SQLiteStatement& q, int column)
{
    return column < 0 ? QString() : q.AsText(column);
}

qint64 integer(const SQLiteStatement& q, int column, qint64 def)
{
    return isNull(q, column) ? def : q.AsInt64(column);
}

DateTime dateTime(const SQLiteStatement& q, int column, DateTime def)
{
    return column < 0 ? def : ReadDateTimeField(q, column, def);
}

bool boolean(const SQLiteStatement& q, int column, bool def)
{
    return column < 0 ? def : ReadBooleanField(q, column, def);
}

qint32 clamp32(qint64 v)
{
    return qint32(
        std::clamp<qint64>(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

DataRow readRow(const SQLiteStatement& q, const TColumns& c, std::optional<qint64>& parent)
{
    DataRow row;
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
        row.TopLevel = DataRow::tlRoot;
    } else if (const std::optional<qint64> deleted = ReadWholeNumber(q, c.deleted)) {
        row.TopLevel = *deleted == 0    ? DataRow::tlRoot
                       : *deleted == -1 ? DataRow::tlTrash
                                        : DataRow::tlNowhere;
    }

    auto record = std::make_unique<BookmarkRecord>();
    record->SetIDIndex(qint32(row.Id));
    if (c.position >= 0 && q.ColumnType(c.position) == SQLITE_INTEGER)
        record->SetStoredPosition(q.AsInt64(c.position));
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
        row.Kind = DataRow::rkFolder;
        record->SetFolder(true);
        record->SetFolderPass(boolean(q, c.folderpass, false));
        record->SetSorting(qint16(integer(q, c.sorting, 0)));
        record->SetSortColumn(qint16(integer(q, c.sortcolumn, 0)));
    } else {
        row.Kind = DataRow::rkBookmark;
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

// The position of a row as SQLite orders it: NULL first, then numbers by value (whole
// and real numbers compared exactly), then text and then blobs by their bytes. Kept small,
// one per row: the bytes of the rare text or blob positions live in a side list.
struct PositionKey
{
    enum TClass : quint8
    {
        pcNull,
        pcNumber,
        pcText,
        pcBlob
    };
    TClass Class = pcNull;
    bool IsReal = false;
    union {
        qint64 Whole = 0;
        double Real;
        qint64 BytesIndex;
    };

    static PositionKey Read(const SQLiteStatement& q, int column, std::vector<QByteArray>& bytes)
    {
        PositionKey key;
        switch (column < 0 ? SQLITE_NULL : q.ColumnType(column)) {
        case SQLITE_INTEGER:
            key.Class = pcNumber;
            key.Whole = q.AsInt64(column);
            break;
        case SQLITE_FLOAT:
            key.Class = pcNumber;
            key.IsReal = true;
            key.Real = q.AsDouble(column);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            key.Class = q.ColumnType(column) == SQLITE_TEXT ? pcText : pcBlob;
            key.BytesIndex = qint64(bytes.size());
            bytes.push_back(q.AsBlob(column));
            break;
        default:
            break;
        }
        return key;
    }

    bool Less(const PositionKey& other, const std::vector<QByteArray>& bytes) const
    {
        if (Class != other.Class)
            return Class < other.Class;
        switch (Class) {
        case pcNull:
            return false;
        case pcNumber: {
            if (!IsReal && !other.IsReal)
                return Whole < other.Whole;
            // A long double holds every 64-bit whole number exactly.
            const long double a = IsReal ? Real : Whole;
            const long double b = other.IsReal ? other.Real : other.Whole;
            return a < b;
        }
        default: {
            const QByteArray& a = bytes[size_t(BytesIndex)];
            const QByteArray& b = bytes[size_t(other.BytesIndex)];
            const size_t common = size_t(std::min(a.size(), b.size()));
            const int order = common > 0 ? std::memcmp(a.constData(), b.constData(), common) : 0;
            return order != 0 ? order < 0 : a.size() < b.size();
        }
        }
    }
};

// Room for the rows of a table whose largest id is `maxId`: ids are mostly dense. Room
// not used is never touched, so a sparse table costs address space, not memory; beyond
// the cap the lists simply grow. A table whose last page cannot be read gets no room made
// here and is read as far as it can be.
size_t expectedRows(SQLiteDatabase& base)
{
    try {
        SQLiteStatement q = base.Prepare(QStringLiteral("SELECT max(") + DataColumnName(DataColumn::id) +
                                          QStringLiteral(") FROM ") + DataTableName());
        const qint64 maxId = q.Step() ? q.AsInt64(0) : 0;
        return size_t(std::clamp<qint64>(maxId, 0, qint64(1) << 20));
    } catch (const SQLiteException&) {
        return 0;
    }
}

const std::vector<int> NoChildren;

} // namespace

// The rows are read in id order, which SQLite gives without sorting, and each group of
// siblings is then put in position order here. Sorting the whole table by parent and
// position in SQLite would copy every row, with all its texts, through its sorter.
DataRows DataRows::Read(SQLiteDatabase& base)
{
    DataRows rows;
    SQLiteStatement q =
        base.Prepare(SelectDataTableSQL() + QStringLiteral(" ORDER BY ") + DataColumnName(DataColumn::id));
    rows.fColumnCount = q.ColumnCount();
    const TColumns columns(q);
    // A file from before the position column existed keeps siblings in insertion order.
    std::vector<PositionKey> positions;
    std::vector<QByteArray> positionBytes;
    const size_t expected = expectedRows(base);
    rows.fRows.reserve(expected);
    if (columns.position >= 0)
        positions.reserve(expected);
    for (;;) {
        try {
            if (!q.Step())
                break;
        } catch (const SQLiteException& e) {
            rows.fError = e.Message();
            break;
        }
        std::optional<qint64> parent;
        DataRow row;
        try {
            row = readRow(q, columns, parent);
        } catch (const std::exception&) {
            row = DataRow{}; // unreadable: skipped with its subtree
        }
        if (!parent)
            continue;
        if (columns.position >= 0)
            positions.push_back(PositionKey::Read(q, columns.position, positionBytes));
        rows.fChildren[*parent].push_back(int(rows.fRows.size()));
        rows.fRows.push_back(std::move(row));
    }
    if (!positions.empty())
        for (std::vector<int>& siblings : rows.fChildren)
            std::stable_sort(siblings.begin(), siblings.end(), [&](int a, int b) {
                return positions[size_t(a)].Less(positions[size_t(b)], positionBytes);
            });
    return rows;
}

const std::vector<int>& DataRows::Children(qint64 parent) const
{
    const auto it = fChildren.constFind(parent);
    return it == fChildren.constEnd() ? NoChildren : *it;
}
