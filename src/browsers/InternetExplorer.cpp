/*
 * Registers Internet Explorer's favourites as a browser store that is a folder of files, and saves
 * the browser's options when the object is destroyed.
 */
#include "browsers/InternetExplorer.h"

#include <QFileInfo>

TIEBrowser* oIExplorer = nullptr;

TIEBrowser::TIEBrowser(TVirtualTree* tree)
{
    Start(tree, oBrowserID->IExplorer(), QStringLiteral("*.url"));
}

TIEBrowser::~TIEBrowser()
{
    SaveBrowsersOptions(this);
}

bool TIEBrowser::StoreExists(const QString& path) const
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

void TIEBrowser::AdjustPaths()
{
    // Favourites folders are named with their trailing delimiter; the root alone names none.
    const auto folder = [](const QString& path) {
        // "C:/Fav" becomes "C:/Fav/", while a path already ending in a slash stays as it is, so
        // repeated calls change nothing.
        const QString named = path.isEmpty() || path.endsWith('/') ? path : path + '/';
        return named == QStringLiteral("/") ? QString() : named;
    };
    fBookmarks.Installed().SetPath(folder(fBookmarks.Installed().Path()));
    fBookmarks.Portable().SetPath(folder(fBookmarks.Portable().Path()));
}
