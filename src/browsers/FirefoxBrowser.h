#pragma once

#include "browsers/BrowserObject.h"

// Firefox in the browser registry: its places on this system and its tree section.
class FirefoxBrowser : public BrowserObject
{
public:
    // `desktopPath`: where the desktop starts this browser as its default, else empty.
    explicit FirefoxBrowser(CategoryTree* tree, const QString& desktopPath = QString());
    ~FirefoxBrowser() override;

    // Backup sub-folders for a copy of a store the browser keeps locked.
    static const QString PCDir;
    static const QString PortableDir;

protected:
    // Reads the store from a copy, since Firefox keeps its file open and writes it through
    // a WAL; a store that cannot be read leaves the node empty.
    void ReadBookmarkStore(const QString& path, TreeNode* parent) override;
};
