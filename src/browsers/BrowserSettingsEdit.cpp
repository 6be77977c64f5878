#include "browsers/BrowserSettingsEdit.h"

#include "browsers/BrowserObject.h"
#include "browsers/BrowserSet.h"
#include "browsers/DefaultBrowser.h"
#include "common/UserPrompt.h"
#include "settings/LanguageFile.h"

#include <QFileInfo>

QString GetFolder(const QString& initialFolder, bool mayCreateNewFolder)
{
    Q_UNUSED(mayCreateNewFolder)
    const QString chosen =
        Prompt()->GetExistingDirectory(Localized(QStringLiteral("Please choose directory")), initialFolder);
    if (chosen.isEmpty())
        return initialFolder;
    return chosen.endsWith(QLatin1Char('/')) ? chosen : chosen + QLatin1Char('/');
}

bool EditBrowserPath(BrowserSet& browsers, int number, bool portable, const QString& path)
{
    BrowserObject* browser = browsers.Object(number);
    if (!browser)
        return false;
    Q_UNUSED(path) // the open dialog of the prompt seam starts where the desktop likes
    const QString file = Prompt()->GetOpenFileName(Localized(QStringLiteral("Browser path")),
                                                   QStringLiteral("All files (*)"));
    if (file.isEmpty())
        return false;
    const QFileInfo info(file);
    if (!info.isFile() || !info.isExecutable()) {
        Prompt()->ShowError(Localized(QStringLiteral("This file is not a program that can be started")) +
                            QStringLiteral(":\n") + file);
        return false;
    }
    browser->browser().Side(portable).SetPath(info.absoluteFilePath());
    return true;
}

QString BookmarkFileFilter(int number)
{
    if (number == BrowserRegistry::Firefox())
        return QStringLiteral("Firefox bookmarks (*.sqlite)");
    if (number == BrowserRegistry::Opera())
        return QStringLiteral("Opera bookmarks (Bookmarks *.adr)");
    return QString();
}

bool EditBookmarkPath(BrowserSet& browsers, int number, bool portable, const QString& path)
{
    BrowserObject* browser = browsers.Object(number);
    if (!browser)
        return false;
    const QString chosen =
        number == BrowserRegistry::IExplorer()
            ? GetFolder(path, false)
            : Prompt()->GetOpenFileName(Localized(QStringLiteral("Bookmarks path")), BookmarkFileFilter(number));
    if (chosen.isEmpty() || (number == BrowserRegistry::IExplorer() && chosen == path))
        return false; // cancelled
    browser->Bookmarks().Side(portable).SetPath(chosen);
    browser->UpdateBookmarks(portable);
    return true;
}

void SetParameter(BrowserSet& browsers, const QString& parameter, int number, bool portable)
{
    if (BrowserObject* browser = browsers.Object(number))
        browser->browser().Side(portable).SetParameter(parameter);
}

void UseSystemBrowser(BrowserSet& browsers)
{
    if (DefaultBrowser* chosen = browsers.Default())
        chosen->SetDefault(true);
}

void UseBrowserAsDefault(BrowserSet& browsers, int number, bool portable)
{
    DefaultBrowser* chosen = browsers.Default();
    if (!chosen || !browsers.Object(number))
        return;
    chosen->SetDefault(false);
    chosen->browser().SetName(BrowserRegistry::GetBrowserNameByIndex(number));
    chosen->SetID(quint8(number));
    chosen->SetUsePortable(portable);
    chosen->browser().Installed().SetPath(browsers.GetBrowserPathByIndex(number, portable));
}
