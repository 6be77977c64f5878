#include "store/ExportIndex.h"

#include "store/DataTableSchema.h"
#include "store/FieldEncoding.h"
#include "store/sqlite/SQLiteDatabase.h"

#include <optional>

ExportIndex ExportIndex::Read(SQLiteDatabase& base)
{
    ExportIndex index;
    // In id order, so that the first of several equal folders is the one a lookup finds.
    SQLiteStatement q =
        base.Prepare(QStringLiteral("SELECT ") +
                     DataColumnList({DataColumn::id, DataColumn::name, DataColumn::folder,
                                     DataColumn::link, DataColumn::parent, DataColumn::deleted}) +
                     QStringLiteral(" FROM ") + DataTableName() + QStringLiteral(" ORDER BY ") +
                     DataColumnName(DataColumn::id));
    while (q.Step()) {
        const std::optional<qint64> folder = ReadWholeNumber(q, 2);
        const std::optional<qint64> parent = ReadWholeNumber(q, 4);
        if (!folder || !parent || q.IsNull(1))
            continue;
        // At the top level only the root's rows count: merging a saved folder into a
        // same-named folder of the Trash would put everything saved into the Trash.
        if (*parent == 0 && ReadWholeNumber(q, 5).value_or(-1) != 0)
            continue;
        if (*folder == 1) {
            const FolderKey key{*parent, q.AsText(1)};
            if (!index.fFolders.contains(key))
                index.fFolders.insert(key, q.AsInt64(0));
        } else if (*folder == 0 && !q.IsNull(3)) {
            index.AddBookmark(*parent, q.AsText(1), q.AsText(3));
        }
    }
    return index;
}

qint64 ExportIndex::FindFolder(qint64 parent, const QString& name) const
{
    return fFolders.value({parent, name}, 0);
}

bool ExportIndex::HasBookmark(qint64 parent, const QString& name, const QString& link) const
{
    return fBookmarks.contains({parent, name, link});
}

void ExportIndex::AddFolder(qint64 parent, const QString& name, qint64 id)
{
    fFolders.insert({parent, name}, id);
}

void ExportIndex::AddBookmark(qint64 parent, const QString& name, const QString& link)
{
    fBookmarks.insert({parent, name, link}, true);
}
