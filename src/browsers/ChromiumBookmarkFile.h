#pragma once

#include "browsers/ImportPlacer.h"

#include <QJsonObject>
#include <QString>

class BookmarkPathMonitor;
class CategoryTree;
struct TreeNode;

// One read of a Chromium-style "Bookmarks" file (Chrome, Chromium, Opera). The browser
// replaces the file by renaming a new one over it, so the bytes of one open are one
// consistent state of it: the folders, the checksum and the version of a read all come
// from those bytes.
class ChromiumBookmarkFile
{
public:
    // Larger files are no bookmark store a browser wrote; they are not read into memory.
    static constexpr qint64 MaxSize = qint64(256) * 1024 * 1024;
    // How many first bytes StartsLikeObject needs at most.
    static constexpr qsizetype HeadSize = 4096;

    explicit ChromiumBookmarkFile(const QString& filename);

    // Why the file is no bookmark store; empty when it is one.
    const QString& Error() const { return fError; }

    // Adds the bookmark bar, then the other bookmarks, with their folders and links below
    // `node`. Every record gets `IDIndex` as its browser id and is editable exactly when
    // that is 0, the collection, into whose file the new nodes then go.
    ImportResult Load(CategoryTree* VT, TreeNode* node, int IDIndex,
                       const ImportProgress& progress = {}) const;

    // Stores the file's "checksum" and "version" into `store`, each only when the file
    // has it with the right type.
    void StoreChecksumAndVersion(BookmarkPathMonitor& store) const;

    // Whether the first bytes of a file can start a JSON object (after a byte-order mark
    // and blanks): a cheap test before reading a whole file.
    static bool StartsLikeObject(const QByteArray& head);

private:
    QJsonObject fDocument;
    QString fError;
};

// Reads the store at `path` into the browser section `node` with browser id `id` and
// refreshes the checksum and version of `store` from the same read. A file that is no
// bookmark store leaves the section empty.
void ReadChromiumSection(CategoryTree* VT, TreeNode* node, const QString& path, int id,
                         BookmarkPathMonitor& store);
