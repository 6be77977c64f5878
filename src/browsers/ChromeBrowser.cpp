#include "browsers/ChromeBrowser.h"

#include "browsers/ChromiumBookmarkFile.h"
#include "common/Globals.h"
#include "platform/BrowserPlaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

const QString ChromeBrowser::PCDir = QStringLiteral("Chrome PC");
const QString ChromeBrowser::PortableDir = QStringLiteral("Chrome Portable");

ChromeBrowser::ChromeBrowser(CategoryTree* tree, const QString& desktopPath)
{
    QDir().mkpath(BackupFolder + PCDir);
    QDir().mkpath(BackupFolder + PortableDir);
    Start(tree, BrowserRegistry::Chrome(), QStringLiteral("Bookmarks"), desktopPath);
    // The version Chrome records of itself names the program that wrote the store.
    if (const QString version = GetChromeVersionFromRegistry(); !version.isEmpty())
        fBrowser.Installed().SetVersion(version);
}

QString ChromeBrowser::GetChromeVersionFromRegistry()
{
    return BrowserPlaces::ChromeVersion();
}

ChromeBrowser::~ChromeBrowser()
{
    SaveBrowsersOptions(this);
}

void ChromeBrowser::ReadBookmarkStore(const QString& path, TreeNode* parent)
{
    ReadChromiumSection(fTree, parent, path, fID, fBookmarks.Side(parent == fPortableNode));
}

ImportResult LoadJSONBookmarks(CategoryTree* VT, TreeNode* node, const QString& filename, int IDIndex,
                                const ImportProgress& progress)
{
    return ChromiumBookmarkFile(filename).Load(VT, node, IDIndex, progress);
}

void GetChecksumAndVersion(const QString& Filename, BookmarkPathMonitor& BookmarkType)
{
    ChromiumBookmarkFile(Filename).StoreChecksumAndVersion(BookmarkType);
}

bool IsChromiumBookmarks(const QString& path)
{
    // Most files offered are something else entirely: their first bytes tell.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) ||
        file.size() > ChromiumBookmarkFile::MaxSize ||
        !ChromiumBookmarkFile::StartsLikeObject(file.read(ChromiumBookmarkFile::HeadSize)))
        return false;
    file.close();
    return ChromiumBookmarkFile(path).Error().isEmpty();
}
