#pragma once

#include "browsers/BrowserObject.h"

// Opera in the browser registry: its places on this system and its tree section.
class OperaBrowser : public BrowserObject
{
public:
    // `desktopPath`: where the desktop starts this browser as its default, else empty.
    explicit OperaBrowser(CategoryTree* tree, const QString& desktopPath = QString());
    ~OperaBrowser() override;

    // Backup sub-folders for a copy of a store the browser keeps locked.
    static const QString PCDir;
    static const QString PortableDir;

protected:
    // Opera keeps its bookmarks in Chromium's format.
    void ReadBookmarkStore(const QString& path, TreeNode* parent) override;
};
