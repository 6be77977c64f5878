#pragma once

#include "browsers/BrowserObject.h"

// Internet Explorer in the browser registry: its places on this system and its tree section.
class TIEBrowser : public TBrowserParent
{
public:
    explicit TIEBrowser(TVirtualTree* tree);
    ~TIEBrowser() override;

    // Favourites are a folder of .url files.
    bool StoreExists(const QString& path) const override;

protected:
    void AdjustPaths() override;
};

extern TIEBrowser* oIExplorer;
