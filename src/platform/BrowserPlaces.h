#pragma once

#include <QString>
#include <QStringList>

// Where the installed browsers of this user keep their things: profile folders, bookmark
// files and executables. Every function answers from HOME (and XDG_CONFIG_HOME, which the
// browsers honour) and PATH as they are at the call; an empty string means "not there".
class BrowserPlaces
{
public:
    // Firefox's profile list: ~/.mozilla/firefox/profiles.ini, else the newer
    // <config>/mozilla/firefox/profiles.ini, else those of the Snap and Flatpak packages.
    static QString FirefoxProfilesIni();
    // The existing folder of the profile in use as `profilesIni` names it: the profile of
    // the first [Install...] section's Default=, else the profile with Default=1, else
    // [Profile0]. Relative paths are taken from the folder of `profilesIni`.
    static QString FirefoxProfileFolder(const QString& profilesIni);
    static QString FirefoxProfileFolder() { return FirefoxProfileFolder(FirefoxProfilesIni()); }

    // The bookmark file of the profile in use (Local State's profile.last_used, else
    // "Default") of the first of Chrome, Chromium, and the Snap and Flatpak packages of
    // Chromium and Chrome that has one.
    static QString ChromeBookmarks();
    // The version the browser of ChromeBookmarks() wrote into its "Last Version" file.
    static QString ChromeVersion();
    // Opera's bookmark file, else that of its Snap or Flatpak package.
    static QString OperaBookmarks();
    // Internet Explorer keeps no favourites on this system.
    static QString InternetExplorerFavorites() { return QString(); }

    // Full path of the first of `names` found on PATH.
    static QString FindOnPath(const QStringList& names);
    static QString FirefoxExecutable(); // firefox, firefox-esr
    static QString ChromeExecutable();  // google-chrome, chromium
    static QString OperaExecutable();   // opera
    static QString InternetExplorerExecutable() { return QString(); }

private:
    static QString FirstExistingFile(const QStringList& candidates);
    // The profile folder name "Local State" in `userDataFolder` names as last used.
    static QString ChromiumProfile(const QString& userDataFolder);
};
