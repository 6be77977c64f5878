#include "browsers/FirefoxStore.h"

#include "common/Globals.h"
#include "common/LinkText.h"
#include "model/BookmarkRecord.h"
#include "platform/ProcessFolder.h"
#include "store/BookmarkCollection.h"
#include "store/sqlite/SQLiteDatabase.h"
#include "store/sqlite/SQLiteTableColumns.h"
#include "store/sqlite/SQLiteTransaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace {

const QString Bookmarks = QStringLiteral("moz_bookmarks");
const QString Places = QStringLiteral("moz_places");
const QString ItemsAnnos = QStringLiteral("moz_items_annos");
const QString AnnoAttributes = QStringLiteral("moz_anno_attributes");

constexpr qint64 PlacesRootId = 1;
constexpr qint64 BookmarkType = 1;
constexpr qint64 FolderType = 2;

// The top folders the section and an import show, in their order. Firefox names its roots by
// guid; files older than the guid column name them by title below the root row.
struct TopFolder
{
    QString Guid;
    QString Title;
    bool Toolbar;
    bool OtherBookmarks;
};

const std::array<TopFolder, 3> TopFolders{{
    {QStringLiteral("menu________"), QStringLiteral("Bookmarks Menu"), false, false},
    {QStringLiteral("toolbar_____"), QStringLiteral("Bookmarks Toolbar"), true, false},
    {QStringLiteral("unfiled_____"), QStringLiteral("Other Bookmarks"), false, true},
}};
const TopFolder TagsRoot{QStringLiteral("tags________"), QStringLiteral("tags"), false, false};

// Both tables the bookmarks come from, as Firefox makes them: tables whose columns are all
// stored. Any other file could compute a huge value for every row read.
bool HasPlacesTables(SQLiteDatabase& db)
{
    return IsPlainTable(db, Bookmarks) && IsPlainTable(db, Places);
}

// Firefox once kept quotation and exclamation marks of titles in this escaped form.
QString FixTitle(QString title)
{
    title.replace(QLatin1String("#$0022"), QLatin1String("\""));
    title.replace(QLatin1String("#$0021"), QLatin1String("!"));
    return title;
}

// Every row of a places file the readers need, read with one query per table, so that a
// large file costs a few scans instead of queries per bookmark.
class FirefoxRows
{
public:
    explicit FirefoxRows(SQLiteDatabase& db)
    {
        ReadBookmarks(db);
        ReadDescriptions(db);
        ReadTags();
    }

    // Fills `items` with the three top folders and what they hold.
    void Fill(ImportTree& items, int IDIndex) const
    {
        QSet<qint64> visited;
        for (const TopFolder& top : TopFolders) {
            const Row* root = FindRoot(top);
            if (!root || visited.contains(root->Id))
                continue;
            auto record = NewRecord(*root, IDIndex);
            record->SetFolder(true);
            record->SetName(top.Title);
            record->SetToolbar(top.Toolbar);
            record->SetOtherBookmarks(top.OtherBookmarks);
            Walk(items, root->Id, items.Add(-1, std::move(record), true), IDIndex, visited);
        }
    }

    // The description of the item `ID`, or empty.
    QString GetComment(qint64 ID) const { return fComments.value(ID); }
    // The titles of the tag folders that hold the place `iFK`, in row order.
    QString Tags(qint64 iFK) const { return fTags.value(iFK).join(u' ').trimmed(); }

private:
    struct Row
    {
        qint64 Id;
        qint64 Type;
        qint64 Fk;
        qint64 Parent;
        QString Title;
        QString Url;
        QString Guid;
    };

    void ReadBookmarks(SQLiteDatabase& db)
    {
        const bool hasGuid =
            db.Prepare(QStringLiteral("SELECT * FROM moz_bookmarks LIMIT 0")).HasColumn("guid");
        SQLiteStatement q = db.Prepare(
            QStringLiteral("SELECT b.id, b.type, b.fk, b.parent, b.title, p.url%1 FROM moz_bookmarks b "
                           "LEFT JOIN moz_places p ON p.id = b.fk ORDER BY b.id")
                .arg(hasGuid ? QStringLiteral(", b.guid") : QString()));
        while (q.Step()) {
            fRows.push_back({q.AsInt64(0), q.AsInt64(1), q.AsInt64(2), q.AsInt64(3), q.AsText(4), q.AsText(5),
                             hasGuid ? q.AsText(6) : QString()});
            fChildren[fRows.back().Parent].push_back(int(fRows.size()) - 1);
        }
    }

    // Descriptions are annotations named by their attribute; a file without annotations
    // simply has none.
    void ReadDescriptions(SQLiteDatabase& db)
    {
        if (!IsPlainTable(db, ItemsAnnos) || !IsPlainTable(db, AnnoAttributes))
            return;
        SQLiteStatement q = db.Prepare(
            QStringLiteral("SELECT a.item_id, a.content FROM moz_items_annos a JOIN moz_anno_attributes n "
                           "ON n.id = a.anno_attribute_id WHERE n.name = ?1 ORDER BY a.id"));
        q.BindText(1, QStringLiteral("bookmarkProperties/description"));
        while (q.Step()) {
            const qint64 item = q.AsInt64(0);
            if (!fComments.contains(item)) // an item's first description counts
                fComments.insert(item, q.AsText(1));
        }
    }

    // A tag is a folder below the tags root; each bookmark row in it files one place under
    // that tag. Folders elsewhere that hold the same place are no tags.
    void ReadTags()
    {
        const Row* root = FindRoot(TagsRoot);
        if (!root)
            return;
        QHash<qint64, QString> tagNames;
        for (const int index : Children(root->Id))
            if (fRows[size_t(index)].Type == FolderType)
                tagNames.insert(fRows[size_t(index)].Id, fRows[size_t(index)].Title);
        for (const Row& row : fRows) {
            const auto tag = tagNames.constFind(row.Parent);
            if (row.Type == BookmarkType && tag != tagNames.cend())
                fTags[row.Fk].append(*tag);
        }
    }

    const Row* FindRoot(const TopFolder& top) const
    {
        for (const Row& row : fRows)
            if (!row.Guid.isEmpty() && row.Guid == top.Guid)
                return &row;
        for (const int index : Children(PlacesRootId)) {
            const Row& row = fRows[size_t(index)];
            if (row.Type == FolderType && row.Title.compare(top.Title, Qt::CaseInsensitive) == 0)
                return &row;
        }
        return nullptr;
    }

    const std::vector<int>& Children(qint64 parent) const
    {
        static const std::vector<int> none;
        const auto found = fChildren.constFind(parent);
        return found == fChildren.cend() ? none : *found;
    }

    static std::unique_ptr<BookmarkRecord> NewRecord(const Row& row, int IDIndex)
    {
        auto record = std::make_unique<BookmarkRecord>();
        record->SetPath(QString::number(row.Id));
        record->SetBrowserID(qint16(IDIndex));
        record->SetEditable(IDIndex == 0);
        return record;
    }

    // Adds what the folder `folderId` holds below the item `item`, folders before their
    // content; a folder met a second time (a damaged file's cycle) is left out.
    void Walk(ImportTree& items, qint64 folderId, int item, int IDIndex, QSet<qint64>& visited) const
    {
        visited.insert(folderId);
        std::vector<std::pair<qint64, int>> stack{{folderId, item}};
        while (!stack.empty()) {
            const auto [id, parentItem] = stack.back();
            stack.pop_back();
            for (const int index : Children(id)) {
                const Row& row = fRows[size_t(index)];
                const QString title = FixTitle(row.Title);
                if (row.Type == FolderType) {
                    if (title == QLatin1String("Latest Headlines") || visited.contains(row.Id))
                        continue;
                    visited.insert(row.Id);
                    auto record = NewRecord(row, IDIndex);
                    record->SetFolder(true);
                    record->SetName(title);
                    record->SetComment(GetComment(row.Id));
                    stack.emplace_back(row.Id, items.Add(parentItem, std::move(record)));
                } else if (row.Type == BookmarkType && !row.Url.startsWith(QLatin1String("place:"))) {
                    auto record = NewRecord(row, IDIndex);
                    record->SetName(title);
                    record->SetLink(TrimmedLink(row.Url));
                    record->SetComment(GetComment(row.Id));
                    record->SetTag(Tags(row.Fk));
                    items.Add(parentItem, std::move(record));
                }
            }
        }
    }

    std::vector<Row> fRows;                    // in id order
    QHash<qint64, std::vector<int>> fChildren; // by parent id, in id order
    QHash<qint64, QString> fComments;          // by item id
    QHash<qint64, QStringList> fTags;          // by place id
};

// Prefix of the folders the copies are read in.
const QString CopyFolderPrefix = QStringLiteral("places-copy");

// The temporary copy of a store, in a folder of its own with the files SQLite keeps beside
// it, all removed when the read is over, however it ends; a process killed meanwhile
// leaves a folder the next start recognises (RemoveStaleStoreCopies).
class StoreCopy
{
public:
    // A copy with the file name of `name`, in a new folder in the folder of `name` (made
    // when missing).
    explicit StoreCopy(const QString& name)
        : fFolder(MadeFolderOf(name), CopyFolderPrefix),
          fFile(fFolder.Path() + QLatin1Char('/') + QFileInfo(name).fileName())
    {
    }

    const QString& File() const { return fFile; }

    // Copies `source` and, when it has one, its WAL; the copy may be written, since
    // opening it replays that WAL.
    bool CopyFrom(const QString& source) const
    {
        if (!fFolder.IsValid() || !CopyFile(source, fFile))
            return false;
        const QString wal = source + QStringLiteral("-wal");
        return !QFileInfo::exists(wal) || CopyFile(wal, fFile + QStringLiteral("-wal"));
    }

private:
    static QString MadeFolderOf(const QString& file)
    {
        const QString folder = QFileInfo(file).path();
        QDir().mkpath(folder);
        return folder;
    }
    static bool CopyFile(const QString& from, const QString& to)
    {
        return QFile::copy(from, to) && QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    }

    const ProcessFolder fFolder;
    const QString fFile;
};

} // namespace

ImportResult LoadSQLite(CategoryTree* VT, TreeNode* toNode, const QString& Filename, int IDIndex,
                         const ImportProgress& progress)
{
    ImportResult result;
    ImportTree items;
    try {
        SQLiteDatabase db(Filename, SQLiteDatabase::omReadWrite);
        SQLiteTransaction read(db, SQLiteTransaction::tpRollbackOnFailure);
        if (!HasPlacesTables(db)) {
            result.Error = QStringLiteral("\"%1\" is no Firefox bookmark database.").arg(Filename);
            return result;
        }
        const FirefoxRows rows(db);
        read.Commit();
        rows.Fill(items, IDIndex);
    } catch (const SQLiteException& e) {
        result.Error = e.Message();
        return result;
    }
    static_cast<ImportCounts&>(result) = PlaceImportTree(VT, toNode, items, IDIndex == 0, progress);
    return result;
}

ImportResult LoadFirefoxStore(CategoryTree* VT, TreeNode* toNode, const QString& filename,
                               const QString& copyFolder, int IDIndex, const ImportProgress& progress)
{
    const StoreCopy copy(BackupFilePath(QStringLiteral("sqlite"), filename, copyFolder));
    if (!copy.CopyFrom(filename)) {
        ImportResult result;
        result.Error = QStringLiteral("Cannot copy \"%1\" to read it.").arg(filename);
        return result;
    }
    return LoadSQLite(VT, toNode, copy.File(), IDIndex, progress);
}

void RemoveStaleStoreCopies()
{
    ProcessFolder::RemoveStale(BackupFolder, CopyFolderPrefix);
    for (const QString& folder : QDir(BackupFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        ProcessFolder::RemoveStale(BackupFolder + folder, CopyFolderPrefix);
}

bool IsFirefoxPlaces(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.read(16) != QByteArray("SQLite format 3\0", 16))
        return false;
    file.close();
    try {
        SQLiteDatabase db(path, SQLiteDatabase::omReadImmutable);
        return HasPlacesTables(db);
    } catch (const SQLiteException&) {
        return false;
    }
}
