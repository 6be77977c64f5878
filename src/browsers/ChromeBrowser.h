#pragma once

#include "browsers/BrowserObject.h"
#include "browsers/ImportPlacer.h"

// Chrome in the browser registry: its places on this system and its tree section.
class ChromeBrowser : public BrowserObject
{
public:
    // `desktopPath`: where the desktop starts this browser as its default, else empty.
    explicit ChromeBrowser(CategoryTree* tree, const QString& desktopPath = QString());
    ~ChromeBrowser() override;

    // Backup sub-folders for a copy of a store the browser keeps locked.
    static const QString PCDir;
    static const QString PortableDir;
    // The version of the installed Chrome as it records it in its own folder; empty when none.
    static QString GetChromeVersionFromRegistry();

protected:
    // The store's folders and links, its checksum and version from one read of the file.
    void ReadBookmarkStore(const QString& path, TreeNode* parent) override;
};

// Reads a Chromium-style "Bookmarks" file (Chrome, Chromium, Opera) below `node`: the
// bookmark bar first, then the other bookmarks, each a folder that opens in the tree,
// with their folders and links in the file's order. Every record gets `IDIndex` as its
// browser id and is editable exactly when that is 0, the collection, into whose file the
// new nodes then go. `Error` says why a file could not be read; nothing is added then.
ImportResult LoadJSONBookmarks(CategoryTree* VT, TreeNode* node, const QString& filename, int IDIndex,
                                const ImportProgress& progress = {});
// Stores the file's "checksum" and "version" into `BookmarkType`; each is left unchanged
// when it cannot be read.
void GetChecksumAndVersion(const QString& Filename, BookmarkPathMonitor& BookmarkType);
// Whether `path` is a Chromium-style bookmark file: a JSON object with a "roots" object.
bool IsChromiumBookmarks(const QString& path);
