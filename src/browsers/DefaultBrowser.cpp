/*
 * Finds the desktop's default browser, decides which browser opens links, and builds the argument
 * list for starting it. The constructor looks up the desktop's browser first, then applies the
 * saved options, which either copy that result into the active browser or replace it with a stored
 * name and path. The destructor writes the active choice back to the same INI file. Launcher
 * arguments are kept as a template holding a placeholder, and LaunchArguments puts a checked link
 * into it for each call.
 */
#include "browsers/DefaultBrowser.h"

#include "browsers/OpenableLink.h"
#include "common/Globals.h"
#include "common/INI.h"
#include "platform/DesktopEntry.h"
#include "platform/UserFolders.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace {

const QString kSection = QStringLiteral("BROWSER");
// Stands for the link in a desktop entry's Exec line while it is split into arguments.
const QString kLinkPlaceholder = QStringLiteral("\x01PINVAULT-LINK\x01");

// The desktop names its default browser in mimeapps.list; the lookup tools may be absent.
QString desktopNameFromMimeApps()
{
    // Order is precedence: the user's configuration, then the user's data folder, then the system
    // folders. The first file that names a handler ends the search.
    QStringList files{UserFolders::ConfigHome() + QStringLiteral("/mimeapps.list"),
                      UserFolders::DataHome() + QStringLiteral("/applications/mimeapps.list")};
    for (const QString& dir : UserFolders::DataDirs())
        files << dir + QStringLiteral("/applications/mimeapps.list");
    for (const QString& file : files) {
        const DesktopEntry entry(file, QStringLiteral("Default Applications"));
        // The value is a semicolon-separated list in order of preference, so
        // "firefox.desktop;chromium.desktop;" gives "firefox.desktop".
        const QString name =
            entry.Value(QStringLiteral("x-scheme-handler/http")).section(';', 0, 0).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return QString();
}

// The Exec line's arguments with the link's field code kept as a placeholder, so that a
// launcher gets the link where its line wants it.
QStringList argumentsWithLink(const QString& desktopFile, const QStringList& fallback)
{
    QString exec = DesktopEntry(desktopFile).Value(QStringLiteral("Exec"));
    // The lookbehind skips an escaped percent sign: "%u" matches, "%%u" does not.
    static const QRegularExpression fieldCode(QStringLiteral("(?<!%)%[uUfF]"));
    if (!exec.contains(fieldCode))
        return fallback + QStringList{kLinkPlaceholder};
    // The placeholder goes in before splitting and the real link only afterwards, so that spaces
    // or quotes in a link cannot change how the line is split.
    exec.replace(fieldCode, kLinkPlaceholder);
    const auto args = DesktopEntry::SplitExec(exec);
    // The first element is the program, which the caller already holds: "flatpak run app %u"
    // yields "run", "app" and the placeholder. A line that cannot be split gives the fallback with
    // the link last.
    return args ? args->mid(1) : fallback + QStringList{kLinkPlaceholder};
}

} // namespace

int DefaultBrowser::BrowserIdOfExecutable(const QString& executable)
{
    static const QHash<QString, int> aliases{{QStringLiteral("iexplore"), 1},
                                             {QStringLiteral("firefox"), 2},
                                             {QStringLiteral("firefox-esr"), 2},
                                             {QStringLiteral("firefox-bin"), 2},
                                             {QStringLiteral("opera"), 3},
                                             {QStringLiteral("opera-stable"), 3},
                                             {QStringLiteral("chrome"), 4},
                                             {QStringLiteral("chromium"), 4},
                                             {QStringLiteral("chromium-browser"), 4},
                                             {QStringLiteral("google-chrome"), 4},
                                             {QStringLiteral("google-chrome-stable"), 4}};
    // Folder, last suffix and letter case are ignored: "/usr/bin/Firefox-ESR" gives 2, and an
    // unlisted name gives 0.
    return aliases.value(QFileInfo(executable).completeBaseName().toLower(), 0);
}

DefaultBrowser::DefaultBrowser()
{
    fUsePortable = false;
    fOptionsFile = ProgramDirectory + QStringLiteral("DefaultBrowser.ini");
    // Must run before SetDefault, which copies the fields filled here.
    GetSystemDefaultBrowser();
    const IniFile ini(fOptionsFile);
    SetDefault(ini.ReadBool(kSection, QStringLiteral("USEDEFAULT"), true));
    fUsePortable = ini.ReadBool(kSection, QStringLiteral("PORTABLE"), false);
    // The desktop's browser keeps the name found now: the saved one may be of another day.
    if (!fDefault) {
        fBrowser.SetName(ini.ReadString(kSection, QStringLiteral("NAME"), QString()));
        const int id = BrowserRegistry::GetBrowserIndexByName(fBrowser.Name());
        // The id is unsigned, so a name the registry lacks is stored as 0; a plain cast would turn
        // -1 into 255.
        fID = quint8(id < 0 ? 0 : id);
        fBrowser.Installed().SetPath(ini.ReadString(kSection, QStringLiteral("PATH"), QString()));
    }
}

DefaultBrowser::~DefaultBrowser()
{
    IniFile ini(fOptionsFile);
    ini.WriteBool(kSection, QStringLiteral("USEDEFAULT"), fDefault);
    ini.WriteBool(kSection, QStringLiteral("PORTABLE"), fUsePortable);
    // A blank name is replaced by the registry's name for the current id before saving.
    if (fBrowser.Name().trimmed().isEmpty())
        fBrowser.SetName(BrowserRegistry::GetBrowserNameByIndex(fID));
    ini.WriteString(kSection, QStringLiteral("NAME"), fBrowser.Name());
    ini.WriteString(kSection, QStringLiteral("PATH"), fBrowser.Installed().Path());
}

void DefaultBrowser::SetDefault(bool value)
{
    fDefault = value;
    // Switching the default off only clears the flag; the active name, id and path stay until
    // something else sets them.
    if (!value)
        return;
    fBrowser.SetName(fDefaultBrowser.Name());
    fID = fDefaultID;
    fBrowser.Installed().SetPath(fDefaultBrowser.Installed().Path());
}

std::optional<DefaultBrowserLookup::Command> DefaultBrowser::DesktopDefault()
{
    QString name = DefaultBrowserLookup::DefaultBrowserDesktopName();
    if (name.isEmpty())
        name = desktopNameFromMimeApps();
    return name.isEmpty() ? std::nullopt : DefaultBrowserLookup::Resolve(name);
}

void DefaultBrowser::GetSystemDefaultBrowser()
{
    const auto command = DesktopDefault();
    // Without a desktop default the id stays 0 and the name, path and arguments keep their initial
    // state.
    if (!command)
        return;
    const int id = BrowserIdOfExecutable(command->program);
    fDefaultID = quint8(id);
    // A browser outside the registry is named after its executable: "/usr/bin/epiphany" becomes
    // "epiphany".
    fDefaultBrowser.SetName(id > 0 ? BrowserRegistry::GetBrowserNameByIndex(id)
                                   : QFileInfo(command->program).completeBaseName());
    fDefaultBrowser.Installed().SetPath(command->program);
    fDefaultArguments = argumentsWithLink(command->desktopFile, command->arguments);
}

std::optional<QStringList> DefaultBrowser::LaunchArguments(const QString& link) const
{
    const std::optional<QString> openable = OpenableLink(link);
    if (!openable)
        return std::nullopt;
    // Only the desktop's own browser comes with a launcher line.
    QStringList args =
        fDefault && !fDefaultArguments.isEmpty() ? fDefaultArguments : QStringList{kLinkPlaceholder};
    // A link inside an argument of the line ("--app=%u") is a switch's value already.
    if (ChromiumFamily(fID, fBrowser.Installed().Path()) && args.removeAll(kLinkPlaceholder) > 0)
        args << QStringLiteral("--") << kLinkPlaceholder;
    // Replaces within strings too, so "--app=%u" receives its link here. For a Chromium-family
    // browser, a placeholder standing alone has by now moved to the end: "run", placeholder, "--x"
    // became "run", "--x", "--", placeholder.
    args.replaceInStrings(kLinkPlaceholder, *openable);
    return args;
}
