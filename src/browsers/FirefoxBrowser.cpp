/*
 * Registers Firefox with the shared browser base and fills its tree node from a copied store;
 * options are saved on destruction.
 */
#include "browsers/FirefoxBrowser.h"

#include "browsers/FirefoxStore.h"
#include "common/Globals.h"
#include "model/CategoryTree.h"

#include <QDir>

const QString FirefoxBrowser::PCDir = QStringLiteral("Firefox PC");
const QString FirefoxBrowser::PortableDir = QStringLiteral("Firefox Portable");

FirefoxBrowser::FirefoxBrowser(CategoryTree* tree, const QString& desktopPath)
{
    // BackupFolder must be set before construction, since both paths derive from it.
    QDir().mkpath(BackupFolder + PCDir);
    QDir().mkpath(BackupFolder + PortableDir);
    Start(tree, BrowserRegistry::Firefox(), QStringLiteral("places.sqlite"), desktopPath);
}

FirefoxBrowser::~FirefoxBrowser()
{
    SaveBrowsersOptions(this);
}

void FirefoxBrowser::ReadBookmarkStore(const QString& path, TreeNode* parent)
{
    // Separate folders keep copies of the portable and installed stores apart.
    const QString copyFolder = path == fBookmarks.Portable().Path() ? PortableDir : PCDir;
    // Failure is reported only through the error text; the node is then emptied.
    if (!LoadFirefoxStore(fTree, parent, path, copyFolder, BrowserRegistry::Firefox()).Error.isEmpty())
        fTree->DeleteChildren(parent);
}
