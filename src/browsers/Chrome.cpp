#include "browsers/Chrome.h"

#include "common/Globals.h"

#include <QDir>

TChromeBrowser* oChrome = nullptr;

const QString TChromeBrowser::PCDir = QStringLiteral("Chrome PC");
const QString TChromeBrowser::PortableDir = QStringLiteral("Chrome Portable");

TChromeBrowser::TChromeBrowser(TVirtualTree* tree)
{
    QDir().mkpath(BackupFolder + PCDir);
    QDir().mkpath(BackupFolder + PortableDir);
    Start(tree, oBrowserID->Chrome(), QStringLiteral("Bookmarks"));
}

TChromeBrowser::~TChromeBrowser()
{
    SaveBrowsersOptions(this);
}
