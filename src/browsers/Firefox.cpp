#include "browsers/Firefox.h"

#include "common/Globals.h"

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
