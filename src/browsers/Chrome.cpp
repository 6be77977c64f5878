#include "browsers/Chrome.h"

#include "browsers/ChromiumBookmarkFile.h"
#include "common/Globals.h"
#include "platform/BrowserPlaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TChromeBrowser* oChrome = nullptr;

const QString TChromeBrowser::PCDir = QStringLiteral("Chrome PC");
const QString TChromeBrowser::PortableDir = QStringLiteral("Chrome Portable");

TChromeBrowser::TChromeBrowser(TVirtualTree* tree)
{
    QDir().mkpath(BackupFolder + PCDir);
    QDir().mkpath(BackupFolder + PortableDir);
    Start(tree, oBrowserID->Chrome(), QStringLiteral("Bookmarks"));
    // The version Chrome records of itself names the program that wrote the store.
    if (const QString version = GetChromeVersionFromRegistry(); !version.isEmpty())
        fBrowser.Installed().SetVersion(version);
}

QString TChromeBrowser::GetChromeVersionFromRegistry()
{
    return TBrowserPlaces::ChromeVersion();
}

TChromeBrowser::~TChromeBrowser()
{
    SaveBrowsersOptions(this);
}

void TChromeBrowser::ReadBookmarkStore(const QString& path, TVirtualNode* parent)
{
    ReadChromiumSection(fTree, parent, path, fID, fBookmarks.Side(parent == fPortableNode));
}

TImportResult LoadJSONBookmarks(TVirtualTree* VT, TVirtualNode* node, const QString& filename, int IDIndex,
                                const TImportProgress& progress)
{
    return TChromiumBookmarkFile(filename).Load(VT, node, IDIndex, progress);
}

void GetChecksumAndVersion(const QString& Filename, TBookmarkPathMonitor& BookmarkType)
{
    TChromiumBookmarkFile(Filename).StoreChecksumAndVersion(BookmarkType);
}

bool IsChromiumBookmarks(const QString& path)
{
    // Most files offered are something else entirely: their first bytes tell.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) ||
        file.size() > TChromiumBookmarkFile::MaxSize ||
        !TChromiumBookmarkFile::StartsLikeObject(file.read(TChromiumBookmarkFile::HeadSize)))
        return false;
    file.close();
    return TChromiumBookmarkFile(path).Error().isEmpty();
}
