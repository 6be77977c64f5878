/*
 * Connects Firefox's "places.sqlite" to its tree section, prepares the backup folders at
 * construction and saves the browser options at destruction.
 */
#include "browsers/Firefox.h"

#include "browsers/FirefoxStore.h"
#include "common/Globals.h"
#include "model/VirtualTree.h"

#include <QDir>

TFirefoxBrowser* oFirefox = nullptr;

const QString TFirefoxBrowser::PCDir = QStringLiteral("Firefox PC");
const QString TFirefoxBrowser::PortableDir = QStringLiteral("Firefox Portable");

TFirefoxBrowser::TFirefoxBrowser(TVirtualTree* tree)
{
    QDir().mkpath(BackupFolder + PCDir);
    QDir().mkpath(BackupFolder + PortableDir);
    Start(tree, oBrowserID->Firefox(), QStringLiteral("places.sqlite"));
}

TFirefoxBrowser::~TFirefoxBrowser()
{
    SaveBrowsersOptions(this);
}

void TFirefoxBrowser::ReadBookmarkStore(const QString& path, TVirtualNode* parent)
{
    // Any path other than the portable one counts as the PC installation.
    const QString copyFolder = path == fBookmarks.Portable().Path() ? PortableDir : PCDir;
    // On an error the parent's children are deleted, so no partial list remains.
    if (!LoadFirefoxStore(fTree, parent, path, copyFolder, oBrowserID->Firefox()).Error.isEmpty())
        fTree->DeleteChildren(parent);
}
