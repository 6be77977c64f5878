/*
 * Creates Opera's two backup folders before starting the base object, hands each bookmark read to
 * the shared Chromium reader, and saves the options on destruction.
 */
#include "browsers/Opera.h"

#include "browsers/ChromiumBookmarkFile.h"
#include "common/Globals.h"

#include <QDir>

TOperaBrowser* oOpera = nullptr;

const QString TOperaBrowser::PCDir = QStringLiteral("Opera PC");
const QString TOperaBrowser::PortableDir = QStringLiteral("Opera Portable");

TOperaBrowser::TOperaBrowser(TVirtualTree* tree)
{
    QDir().mkpath(BackupFolder + PCDir);
    QDir().mkpath(BackupFolder + PortableDir);
    Start(tree, oBrowserID->Opera(), QStringLiteral("Bookmarks"));
}

TOperaBrowser::~TOperaBrowser()
{
    SaveBrowsersOptions(this);
}

void TOperaBrowser::ReadBookmarkStore(const QString& path, TVirtualNode* parent)
{
    // The comparison is true only for the portable node; any other parent selects the other side.
    ReadChromiumSection(fTree, parent, path, fID, fBookmarks.Side(parent == fPortableNode));
}
