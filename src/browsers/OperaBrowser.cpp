/*
 * Ties Opera to the shared browser base: construction prepares folders and starts it, reading
 * delegates to the Chromium reader, destruction saves options.
 */
#include "browsers/OperaBrowser.h"

#include "browsers/ChromiumBookmarkFile.h"
#include "common/Globals.h"

#include <QDir>

const QString OperaBrowser::PCDir = QStringLiteral("Opera PC");
const QString OperaBrowser::PortableDir = QStringLiteral("Opera Portable");

OperaBrowser::OperaBrowser(CategoryTree* tree, const QString& desktopPath)
{
    // The names are appended directly, so BackupFolder must already end with a delimiter; mkpath
    // also succeeds when the folder exists.
    QDir().mkpath(BackupFolder + PCDir);
    QDir().mkpath(BackupFolder + PortableDir);
    Start(tree, BrowserRegistry::Opera(), QStringLiteral("Bookmarks"), desktopPath);
}

OperaBrowser::~OperaBrowser()
{
    SaveBrowsersOptions(this);
}

void OperaBrowser::ReadBookmarkStore(const QString& path, TreeNode* parent)
{
    ReadChromiumSection(fTree, parent, path, fID, fBookmarks.Side(parent == fPortableNode));
}
