#pragma once

#include <QHash>
#include <QString>

class SQLiteDatabase;

// The folder and bookmark rows of a file a whole tree is saved into, kept in memory for
// the save's two questions: is there a folder row with this name below this parent, is
// there a bookmark row with this name and stored link below it. The file has no index
// that would answer them, and a save must not give it one; asking SQLite once per node
// would read the whole table once per node. Rows the save inserts are added as it goes,
// so that two equal folders of the tree merge into one row as they would in the file.
class ExportIndex
{
public:
    // Reads every row of DataTable of `base` (of the current layout). Matches follow SQL's
    // "=": names and links compare exactly (NULL matches nothing), `folder` and `parent`
    // as numbers. Top-level rows of the Trash (and those shown nowhere) are left out.
    static ExportIndex Read(SQLiteDatabase& base);

    // The id of the first folder row with `name` below `parent`, or 0.
    qint64 FindFolder(qint64 parent, const QString& name) const;
    bool HasBookmark(qint64 parent, const QString& name, const QString& link) const;

    void AddFolder(qint64 parent, const QString& name, qint64 id);
    void AddBookmark(qint64 parent, const QString& name, const QString& link);

private:
    struct FolderKey
    {
        qint64 Parent;
        QString Name;
        bool operator==(const FolderKey&) const = default;
    };
    struct BookmarkKey
    {
        qint64 Parent;
        QString Name;
        QString Link;
        bool operator==(const BookmarkKey&) const = default;
    };
    friend size_t qHash(const FolderKey& key, size_t seed) { return qHashMulti(seed, key.Parent, key.Name); }
    friend size_t qHash(const BookmarkKey& key, size_t seed)
    {
        return qHashMulti(seed, key.Parent, key.Name, key.Link);
    }

    QHash<FolderKey, qint64> fFolders;
    QHash<BookmarkKey, bool> fBookmarks;
};
