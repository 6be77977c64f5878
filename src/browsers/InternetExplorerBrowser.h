#pragma once

#include "browsers/BrowserObject.h"
#include "browsers/ImportPlacer.h"

// Internet Explorer in the browser registry: its places on this system and its tree section.
class InternetExplorerBrowser : public BrowserObject
{
public:
    // `desktopPath`: where the desktop starts this browser as its default, else empty.
    explicit InternetExplorerBrowser(CategoryTree* tree, const QString& desktopPath = QString());
    ~InternetExplorerBrowser() override;

    // Favourites are a folder of .url files.
    bool StoreExists(const QString& path) const override;

protected:
    void AdjustPaths() override;
    void ReadBookmarkStore(const QString& path, TreeNode* parent) override;
};

// Reads the favourites folder `dir` below `node`: in each folder first its subfolders
// (those whose names start with "." stay out), merged into a child folder of the same name,
// then its ".url" files, skipped when a child of the same name is there. Entries come in
// name order, letter case ignored: the order of a listing has to be the same on every
// read. Every record gets `iID` as its browser id and is editable exactly when that is 0,
// the collection, into whose file the new nodes then go. `Error` says why `dir` could not
// be read; nothing is added then.
ImportResult LoadIEDir(CategoryTree* VT, const QString& dir, TreeNode* node, int iID,
                        const ImportProgress& progress = {});
// The "URL" value of the section [InternetShortcut] of an Internet shortcut file; empty
// when it is missing or the file cannot be read.
QString GetURLFromFile(const QString& Filename);
