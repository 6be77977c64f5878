#pragma once

// Deterministic collection files for benchmarks: the same seed writes the same file.
// Rows are written straight into DataTable (one transaction), not through the tree, so
// that making a file of 100,000 bookmarks costs little time and memory of its own.

#include "common/DateTime.h"
#include "model/BookmarkRecord.h"
#include "store/CollectionFile.h"
#include "store/DataTableSchema.h"
#include "store/FieldEncoding.h"
#include "store/sqlite/SQLiteDatabase.h"

#include <QFile>
#include <QString>

#include <cstdint>
#include <vector>

namespace CollectionGenerator {

struct TShape
{
    int Folders = 5000;
    int Bookmarks = 100000;
    int MaxDepth = 6;               // top-level folders are at depth 1
    int ArchiveFolders = 500;       // folders of the first top-level folder, "Archive", itself included
    int ArchiveDescendants = 10000; // folders and bookmarks below "Archive"
    int TopLevelBookmarks = 200;
    int TopLevelFolders = 20; // besides "Archive"; the last one lies in the Trash
    std::uint64_t Seed = 20170210;
    // Every bookmark whose number is a multiple of this repeats the link of the bookmark seven
    // before it, upper-cased or with a "/" added (10 gives one in ten); 0 repeats none.
    int DuplicateLinkEvery = 0;
    // With a number of tags, every bookmark carries two of that many tag words instead of the
    // usual few.
    int Tags = 0;
};

// A small generator with a fixed sequence on every platform.
class Random
{
public:
    explicit Random(std::uint64_t seed) : fState(seed ? seed : 1) {}
    std::uint64_t Next()
    {
        fState ^= fState << 13;
        fState ^= fState >> 7;
        fState ^= fState << 17;
        return fState;
    }
    int Below(int n) { return int(Next() % std::uint64_t(n)); }

private:
    std::uint64_t fState;
};

struct TFolder
{
    int Parent = -1; // index of the parent folder, -1 for the top level
    int Depth = 1;
    bool Trashed = false;
};

// Folder shape: "Archive" (index 0) with its folders first, then the other top-level
// folders and everything below them; no folder deeper than MaxDepth.
inline std::vector<TFolder> FolderShape(const TShape& shape, Random& random)
{
    std::vector<TFolder> folders(size_t(shape.Folders));
    auto placeBelow = [&](int index, int first, int last) {
        for (;;) {
            const int parent = first + random.Below(last - first);
            if (folders[size_t(parent)].Depth < shape.MaxDepth) {
                folders[size_t(index)] = {parent, folders[size_t(parent)].Depth + 1,
                                          folders[size_t(parent)].Trashed};
                return;
            }
        }
    };
    for (int f = 1; f < shape.ArchiveFolders; ++f)
        placeBelow(f, 0, f);
    const int othersFirst = shape.ArchiveFolders;
    for (int f = othersFirst; f < shape.Folders; ++f) {
        if (f < othersFirst + shape.TopLevelFolders)
            folders[size_t(f)] = {-1, 1, f == othersFirst + shape.TopLevelFolders - 1};
        else
            placeBelow(f, othersFirst, f);
    }
    return folders;
}

inline void Generate(const QString& fileName, const TShape& shape = {})
{
    Random random(shape.Seed);
    const std::vector<TFolder> folders = FolderShape(shape, random);
    SQLiteDatabase base = CreateCollectionFile(fileName);
    base.ExecSQL(QStringLiteral("INSERT INTO DataInfo (name, data) VALUES ('Info', '')"));
    const QString sql = InsertDataRowSQL({DataColumn::name,
                                          DataColumn::folder,
                                          DataColumn::link,
                                          DataColumn::parent,
                                          DataColumn::comment,
                                          DataColumn::tag,
                                          DataColumn::dateadded,
                                          DataColumn::datemodified,
                                          DataColumn::imageindex,
                                          DataColumn::hits,
                                          DataColumn::checkcode,
                                          DataColumn::datecheck,
                                          DataColumn::lastvisit,
                                          DataColumn::bold,
                                          DataColumn::color,
                                          DataColumn::favorite,
                                          DataColumn::portablebrowser,
                                          DataColumn::folderpass,
                                          DataColumn::deleted,
                                          DataColumn::position});
    const qint64 start = DateTimeToField(EncodeDateTime(2012, 1, 1));
    base.BeginTransaction();
    auto linkOf = [](int i) {
        return QStringLiteral("https://www.site%1.example/section/page%2.html?ref=%3").arg(i % 3000).arg(i).arg(i % 7);
    };
    auto bookmarkLink = [&](int i) {
        const int b = i - shape.Folders;
        if (shape.DuplicateLinkEvery <= 0 || b < 7 || b % shape.DuplicateLinkEvery != 0)
            return linkOf(i);
        const QString earlier = linkOf(i - 7);
        return b % 2 == 0 ? earlier.toUpper() : earlier + QLatin1Char('/');
    };
    auto tagOf = [&](int i) {
        if (shape.Tags > 0)
            return QStringLiteral("topic%1, topic%2").arg(i % shape.Tags).arg((i / shape.Tags) % shape.Tags);
        return i % 3 == 0 ? QStringLiteral("tag%1, tag%2").arg(i % 40).arg(i % 17) : QString();
    };
    auto insert = [&](int i, bool folder, qint64 parent, bool deleted, const QVariant& position) {
        SQLiteCachedStatement row = base.Cached(sql);
        const QString name = folder
                                 ? QStringLiteral("Folder %1").arg(i)
                                 : QStringLiteral("Bookmark %1 - a page title of an ordinary length").arg(i);
        row->BindText(1, name)
            .BindInt64(2, folder ? 1 : 0)
            .BindText(3, folder ? QString() : bookmarkLink(i))
            .BindInt64(4, parent)
            .BindText(5, i % 5 == 0 ? QStringLiteral("A comment on item %1").arg(i) : QString())
            .BindText(6, folder && shape.Tags > 0 ? QString() : tagOf(i))
            .BindInt64(7, start + i * 600)
            .BindInt64(8, start + i * 600 + 60)
            .BindInt64(9, i % 9 == 0 ? 2 : -1)
            .BindInt64(10, folder ? 0 : qint64(random.Below(500)))
            .BindInt64(11, folder ? -1 : 200)
            .BindInt64(12, folder ? DateTimeToField(-1.0) : start + i * 900)
            .BindInt64(13, folder ? DateTimeToField(0.0) : start + i * 1200)
            .BindInt64(14, BooleanToField(i % 11 == 0))
            .BindInt64(15, ColorToField(clWindowText))
            .BindInt64(16, BooleanToField(!folder && i % 13 == 0))
            .BindInt64(17, 0)
            .BindInt64(18, 0)
            .BindInt64(19, BooleanToField(deleted));
        if (position.isValid())
            row->BindInt64(20, position.toLongLong());
        else
            row->BindNull(20);
        row->Execute();
    };
    // Folder rows first: folder index f has row id f + 1.
    for (int f = 0; f < shape.Folders; ++f) {
        const TFolder& folder = folders[size_t(f)];
        insert(f, true, folder.Parent + 1, folder.Trashed, QVariant());
    }
    const int archiveBookmarks = shape.ArchiveDescendants - (shape.ArchiveFolders - 1);
    for (int b = 0; b < shape.Bookmarks; ++b) {
        int folder = -1;
        if (b < archiveBookmarks)
            folder = random.Below(shape.ArchiveFolders);
        else if (b >= archiveBookmarks + shape.TopLevelBookmarks)
            folder = shape.ArchiveFolders + random.Below(shape.Folders - shape.ArchiveFolders);
        const bool trashed = folder >= 0 && folders[size_t(folder)].Trashed;
        // Every tenth folder had its list reordered once.
        const QVariant position = folder >= 0 && folder % 10 == 0 ? QVariant(random.Below(1000)) : QVariant();
        insert(shape.Folders + b, false, folder + 1, trashed, position);
    }
    base.Commit();
}

// A fresh copy of `file` named `name` in `folder`, for a benchmark that changes it.
inline QString FreshCopy(const QString& file, const QString& folder, const QString& name)
{
    const QString copy = folder + QLatin1Char('/') + name;
    QFile::remove(copy);
    QFile::copy(file, copy);
    return copy;
}

} // namespace CollectionGenerator
