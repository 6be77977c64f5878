#include "browsers/Firefox.h"

#include "common/Globals.h"
#include "platform/BrowserPlaces.h"

#include <QDir>
#include <QFileInfo>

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

QString TFirefoxBrowser::GetInstallBrowserPath() const
{
    return TBrowserPlaces::FirefoxExecutable();
}

QString TFirefoxBrowser::GetInstallBookmarkPath() const
{
    const QString profile = TBrowserPlaces::FirefoxProfileFolder();
    return profile.isEmpty() ? QString() : profile + '/' + fBookmarks.FileMask();
}
