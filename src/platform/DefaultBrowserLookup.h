#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The desktop's default web browser: the desktop file the desktop names for it, resolved
// to an executable with the arguments its Exec line gives (field codes removed).
class DefaultBrowserLookup
{
public:
    struct Command
    {
        QString program; // full path of the executable
        QStringList arguments;
        QString desktopFile; // full path of the desktop file it came from
    };

    // The desktop's default browser, or nothing when the desktop names none or its desktop
    // file or program cannot be found.
    static std::optional<Command> desktopBrowser();

    // The desktop file name (such as "firefox-esr.desktop") from `xdg-settings get
    // default-web-browser`, else `xdg-mime query default x-scheme-handler/http`; empty when
    // neither tool gives one.
    static QString DefaultBrowserDesktopName();

    // Resolves a desktop file name through the application folders without asking any tool.
    static std::optional<Command> Resolve(const QString& desktopName);

    // Full path of the desktop file `desktopName` in $XDG_DATA_HOME/applications, then each
    // of $XDG_DATA_DIRS/applications; a '-' in the name may stand for a sub-folder. Names
    // that are no plain ".desktop" file names give an empty result.
    static QString FindDesktopFile(const QString& desktopName);
    // The folders FindDesktopFile searches, in order.
    static QStringList ApplicationFolders();

private:
    static QString AskTool(const QString& program, const QStringList& arguments);
};
