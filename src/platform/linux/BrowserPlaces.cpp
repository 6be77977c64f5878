#include "platform/BrowserPlaces.h"

#include "platform/DesktopEntry.h"
#include "platform/ExecutableVersion.h"
#include "platform/UserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <optional>

namespace {

// Firefox writes the profile of an [Install...] section as the same text its
// [Profile...] section has in Path=; its IsRelative says how to read it.
struct Profile
{
    QString path;
    bool relative = true;
};

struct ProfileEntry
{
    QString section;
    Profile profile;
    bool isDefault = false;
};

QList<ProfileEntry> readProfiles(const QString& ini, const QStringList& sections)
{
    QList<ProfileEntry> profiles;
    for (const QString& section : sections) {
        if (!section.startsWith(QStringLiteral("Profile"), Qt::CaseInsensitive))
            continue;
        const DesktopEntry entry(ini, section);
        const QString path = entry.Value(QStringLiteral("Path"));
        if (!path.isEmpty())
            profiles.append({section, Profile{path, entry.IntValue(QStringLiteral("IsRelative"), 1) != 0},
                             entry.IntValue(QStringLiteral("Default"), 0) == 1});
    }
    return profiles;
}

std::optional<Profile> profileInUse(const QString& ini)
{
    const QStringList sections = DesktopEntry::Groups(ini);
    const auto profiles = readProfiles(ini, sections);
    for (const QString& section : sections) {
        if (!section.startsWith(QStringLiteral("Install"), Qt::CaseInsensitive))
            continue;
        const QString path = DesktopEntry(ini, section).Value(QStringLiteral("Default"));
        if (path.isEmpty())
            continue;
        for (const auto& p : profiles)
            if (p.profile.path == path)
                return p.profile;
        return Profile{path, !QDir::isAbsolutePath(path)};
    }
    for (const auto& p : profiles)
        if (p.isDefault)
            return p.profile;
    for (const auto& p : profiles)
        if (p.section.compare(QStringLiteral("Profile0"), Qt::CaseInsensitive) == 0)
            return p.profile;
    return std::nullopt;
}

} // namespace

QString BrowserPlaces::FirstExistingFile(const QStringList& candidates)
{
    for (const QString& c : candidates)
        if (QFileInfo(c).isFile())
            return c;
    return QString();
}

QString BrowserPlaces::FirefoxProfilesIni()
{
    const QString home = UserFolders::Home();
    return FirstExistingFile(
        {home + QStringLiteral("/.mozilla/firefox/profiles.ini"),
         UserFolders::ConfigHome() + QStringLiteral("/mozilla/firefox/profiles.ini"),
         home + QStringLiteral("/snap/firefox/common/.mozilla/firefox/profiles.ini"),
         home + QStringLiteral("/.var/app/org.mozilla.firefox/.mozilla/firefox/profiles.ini")});
}

QString BrowserPlaces::FirefoxProfileFolder(const QString& profilesIni)
{
    if (profilesIni.isEmpty() || !QFileInfo(profilesIni).isFile())
        return QString();
    const auto profile = profileInUse(profilesIni);
    if (!profile)
        return QString();
    const QString folder =
        profile->relative ? QFileInfo(profilesIni).absoluteDir().filePath(profile->path) : profile->path;
    return QFileInfo(folder).isDir() ? QDir::cleanPath(folder) : QString();
}

QString BrowserPlaces::ChromiumProfile(const QString& userDataFolder)
{
    QFile localState(userDataFolder + QStringLiteral("/Local State"));
    if (localState.open(QIODevice::ReadOnly)) {
        const QJsonObject profile =
            QJsonDocument::fromJson(localState.readAll()).object().value("profile").toObject();
        const QString used = profile.value("last_used").toString();
        // The name becomes part of a path: only a plain folder name of this folder is taken.
        if (!used.isEmpty() && !used.contains('/') && used != QLatin1String(".") &&
            used != QLatin1String(".."))
            return used;
    }
    return QStringLiteral("Default");
}

QString BrowserPlaces::ChromeBookmarks()
{
    const QString home = UserFolders::Home();
    const QString config = UserFolders::ConfigHome();
    for (const QString& folder :
         {config + QStringLiteral("/google-chrome"), config + QStringLiteral("/chromium"),
          home + QStringLiteral("/snap/chromium/common/chromium"),
          home + QStringLiteral("/.var/app/org.chromium.Chromium/config/chromium"),
          home + QStringLiteral("/.var/app/com.google.Chrome/config/google-chrome")}) {
        const QString bookmarks = folder + '/' + ChromiumProfile(folder) + QStringLiteral("/Bookmarks");
        if (QFileInfo(bookmarks).isFile())
            return bookmarks;
    }
    return QString();
}

QString BrowserPlaces::ChromeVersion()
{
    const QString bookmarks = ChromeBookmarks();
    if (bookmarks.isEmpty())
        return QString();
    // The profile folder sits in the user data folder, which keeps the file.
    const QString userData = QFileInfo(QFileInfo(bookmarks).path()).path();
    return ExecutableVersion::FromFile(userData + QStringLiteral("/Last Version"));
}

QString BrowserPlaces::OperaBookmarks()
{
    const QString home = UserFolders::Home();
    return FirstExistingFile({UserFolders::ConfigHome() + QStringLiteral("/opera/Bookmarks"),
                              home + QStringLiteral("/snap/opera/current/.config/opera/Bookmarks"),
                              home + QStringLiteral("/.var/app/com.opera.Opera/config/opera/Bookmarks")});
}

QString BrowserPlaces::FindOnPath(const QStringList& names)
{
    for (const QString& name : names) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

QString BrowserPlaces::FirefoxExecutable()
{
    return FindOnPath({QStringLiteral("firefox"), QStringLiteral("firefox-esr")});
}

QString BrowserPlaces::ChromeExecutable()
{
    return FindOnPath({QStringLiteral("google-chrome"), QStringLiteral("chromium")});
}

QString BrowserPlaces::OperaExecutable()
{
    return FindOnPath({QStringLiteral("opera")});
}
