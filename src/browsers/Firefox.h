#pragma once

#include "browsers/BrowserObject.h"

// Firefox in the browser registry: its places on this system and its tree section.
class TFirefoxBrowser : public TBrowserParent
{
public:
    explicit TFirefoxBrowser(TVirtualTree* tree);
    ~TFirefoxBrowser() override;

    // Backup sub-folders for a copy of a store the browser keeps locked.
    static const QString PCDir;
    static const QString PortableDir;

protected:
    // Reads the store from a copy, since Firefox keeps its file open and writes it through
    // a WAL; a store that cannot be read leaves the node empty.
    void ReadBookmarkStore(const QString& path, TVirtualNode* parent) override;
};

extern TFirefoxBrowser* oFirefox;
