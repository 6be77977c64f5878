#pragma once

#include "browsers/BrowserObject.h"
#include "platform/DefaultBrowserLookup.h"

// The browser that opens links without a browser of their own: the desktop's default
// browser, or the one the user chose in "DefaultBrowser.ini".
class DefaultBrowser : public BrowserObject
{
public:
    DefaultBrowser();
    ~DefaultBrowser() override;

    bool UseDefault() const { return fDefault; }
    void SetDefault(bool value);
    // The desktop's default browser as found at start.
    const BrowserNameTypeIndex& desktopBrowser() const { return fDefaultBrowser; }
    // The id of the desktop's default browser; 0 when it is none of the four.
    quint8 DefaultID() const { return fDefaultID; }

    // The argument list for `link` when the default browser is started directly: a
    // launcher line (such as "flatpak run ... %u") keeps its arguments, the link in place
    // of its field code. A Chromium-family browser (ChromiumFamily) gets the link last,
    // after "--", as BrowserArguments gives it. Nothing for a link OpenableLink refuses.
    std::optional<QStringList> LaunchArguments(const QString& link) const;

    // The four browsers under the executable names this system gives them.
    static int BrowserIdOfExecutable(const QString& executable);
    // The desktop's default web browser, from its tools or else from mimeapps.list.
    static std::optional<DefaultBrowserLookup::Command> DesktopDefault();

private:
    void GetSystemDefaultBrowser();

    bool fDefault = true;
    BrowserNameTypeIndex fDefaultBrowser;
    quint8 fDefaultID = 0;
    // The desktop entry's arguments, kLinkPlaceholder where the link goes.
    QStringList fDefaultArguments;
};
