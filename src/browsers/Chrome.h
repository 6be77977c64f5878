#pragma once

#include "browsers/BrowserObject.h"

// Chrome in the browser registry: its places on this system and its tree section.
class TChromeBrowser : public TBrowserParent
{
public:
    explicit TChromeBrowser(TVirtualTree* tree);
    ~TChromeBrowser() override;

    // Backup sub-folders for a copy of a store the browser keeps locked.
    static const QString PCDir;
    static const QString PortableDir;
};

extern TChromeBrowser* oChrome;
