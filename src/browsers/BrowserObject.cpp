/*
 * Gives each browser its executables, bookmark stores and section of the category tree, and builds
 * the argument list that opens a link. Start drives the loading: it reads the settings file, fills
 * unusable installed paths from the system's places, lets a subclass correct the paths, creates
 * the section's nodes and then reads the stores below them. The order matters, because the nodes
 * take over paths and check states that the import then relies on. Portable paths are made
 * relative when saved and absolute again when loaded, as long as UseRelativePath is set.
 */
#include "browsers/BrowserObject.h"

#include "browsers/OpenableLink.h"
#include "common/Globals.h"
#include "common/INI.h"
#include "model/TreeHelpers.h"
#include "model/CategoryTree.h"
#include "platform/BrowserPlaces.h"
#include "platform/ExecutableVersion.h"
#include "settings/LanguageFile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>


namespace {

// Section and key names of the settings file; changing a value orphans what was saved under it.
// kPath serves twice: as a section for the portable paths and as the key of the installed
// executable.
const QString kSystemBrowser = QStringLiteral("SYSTEM_BROWSER");
const QString kParameter = QStringLiteral("PARAMETER");
const QString kPath = QStringLiteral("PATH");
const QString kRelativeExe = QStringLiteral("RelativePathExe");
const QString kRelativeBookmark = QStringLiteral("RelativePathBookmark");
const QString kBookmarksPaths = QStringLiteral("Bookmarks_Paths");
const QString kBrowsersPaths = QStringLiteral("Browsers_Paths");

// A path that is just the program's drive names no store and no program.
bool isDriveItself(const QString& path)
{
    // With DriveName "E:" both "E:" and "E:/" match. Without the test for an empty DriveName, ""
    // and "/" would match as well.
    return !DriveName.isEmpty() && (path == DriveName || path == DriveName + '/');
}

// With UseRelativePath off, the stored text comes back unchanged and unchecked. With it on, a path
// survives only if something exists there now, so an unplugged or moved portable browser loads as
// empty.
QString loadPortablePath(const QString& stored)
{
    // An empty value stays empty: prefixed, it would name the relative base itself.
    if (!UseRelativePath || stored.isEmpty() || stored == QStringLiteral("../") ||
        stored == QStringLiteral("..\\"))
        return UseRelativePath ? QString() : stored;
    // With the base "/media/stick/", "Firefox/firefox" becomes "/media/stick/Firefox/firefox", and
    // cleanPath resolves "../x" to "/media/x".
    const QString path = QDir::cleanPath(RelativeBase() + stored);
    if (!QFileInfo::exists(path) || isDriveItself(path))
        return QString();
    return path;
}

// The inverse of loadPortablePath: under the base "/media/stick/", "/media/stick/Firefox/firefox"
// is stored as "Firefox/firefox" and so still fits when the stick is mounted elsewhere.
QString storedPortablePath(const QString& path)
{
    if (!UseRelativePath || path.isEmpty())
        return path;
    return QDir(RelativeBase()).relativeFilePath(path);
}

// The values of keys 0, 1, ... of `section`, as many as the section has keys.
QStringList readIndexedList(const IniFile& ini, const QString& section)
{
    QStringList list;
    // The number of keys bounds the loop, not their names, so the keys must run from 0 without
    // gaps: with keys 0, 1 and 3 the count is 3, key 2 reads as an empty entry and key 3 is not
    // reached.
    const qsizetype count = ini.ReadSection(section).size();
    for (qsizetype i = 0; i < count; ++i)
        list << ini.ReadString(section, QString::number(i), QString());
    return list;
}

void writeIndexedList(IniFile& ini, const QString& section, const QStringList& list)
{
    // Old keys have to go first: two items written over five would leave five keys, and
    // readIndexedList would bring the three stale ones back.
    ini.EraseSection(section);
    for (qsizetype i = 0; i < list.size(); ++i)
        ini.WriteString(section, QString::number(i), list[i]);
}

} // namespace

void BrowserPathVersionParameter::SetPath(const QString& path)
{
    fPath = path;
    // An empty path clears the version too, so the version of the former program does not linger.
    fVersion = path.isEmpty() ? QString() : ExecutableVersion::BrowserVersion(path);
}

namespace {

// The browsers by id: 0 is the program itself.
const QStringList& BrowserNames()
{
    // The order must match the id constants of BrowserRegistry and the case numbers in the system
    // path functions. Start also derives the settings file name from these names, so a renamed
    // browser would no longer find its saved options.
    static const QStringList names{QStringLiteral("Pinvault"), QStringLiteral("Internet Explorer"),
                                   QStringLiteral("Firefox"), QStringLiteral("Opera"), QStringLiteral("Chrome")};
    return names;
}

} // namespace

QString BrowserRegistry::GetBrowserNameByIndex(int index)
{
    return index >= 0 && index < BrowserNames().size() ? BrowserNames()[index] : QString();
}

// Takes display names and executable names, ignoring case and outer spaces: "Firefox.exe" becomes
// "firefox" and gives 2, "IEXPLORE.EXE" becomes "iexplore", then "internet explorer", and gives 1.
// An unknown name gives -1, for which GetBrowserNameByIndex returns an empty name.
int BrowserRegistry::GetBrowserIndexByName(const QString& name)
{
    QString key = name.trimmed().toLower();
    const qsizetype exe = key.indexOf(QStringLiteral(".exe"));
    if (exe >= 0)
        key.remove(exe, 4);
    if (key == QStringLiteral("iexplore"))
        key = QStringLiteral("internet explorer");
    for (qsizetype i = 0; i < BrowserNames().size(); ++i)
        if (BrowserNames()[i].toLower() == key)
            return int(i);
    return -1;
}

QString BrowserRegistry::GetBrowserData(const BrowserObject* browser, bool pPortable, BrowserData dData)
{
    if (!browser)
        return QString();
    switch (dData) {
    case bdName:
        // The name is the one datum both sides share, so pPortable has no effect on it.
        return browser->browser().Name();
    case bdBrowserPath:
        return GetBrowserPath(pPortable, *browser);
    case bdBookmarkPath:
        return GetBookmarks(pPortable, *browser);
    case bdParameter:
        return GetParameter(pPortable, *browser);
    case bdVersion:
        return GetVersion(pPortable, *browser);
    }
    return QString();
}

QString SystemBrowserPath(int id)
{
    switch (id) {
    case 1:
        return BrowserPlaces::InternetExplorerExecutable();
    case 2:
        return BrowserPlaces::FirefoxExecutable();
    case 3:
        return BrowserPlaces::OperaExecutable();
    case 4:
        return BrowserPlaces::ChromeExecutable();
    default:
        return QString();
    }
}

QString SystemBookmarkPath(int id)
{
    switch (id) {
    case 1:
        return BrowserPlaces::InternetExplorerFavorites();
    case 2: {
        // Without a profile the result must stay empty; with the file name appended regardless it
        // would point to "/places.sqlite" in the root folder.
        const QString profile = BrowserPlaces::FirefoxProfileFolder();
        return profile.isEmpty() ? QString() : profile + QStringLiteral("/places.sqlite");
    }
    case 3:
        return BrowserPlaces::OperaBookmarks();
    case 4:
        return BrowserPlaces::ChromeBookmarks();
    default:
        return QString();
    }
}

QString RelativeBase()
{
    QString anchor = FullPathToRelativePathParent;
    // With its trailing slash, "/media/stick/Pinvault/" would give itself as the parent; without
    // it the result is "/media/stick/". The size test keeps a lone "/" from being cut down to
    // nothing.
    while (anchor.size() > 1 && anchor.endsWith('/'))
        anchor.chop(1);
    const QString base = QFileInfo(anchor).path();
    return base.endsWith('/') ? base : base + '/';
}

// Missing keys read as empty paths and parameters and as enabled switches, so without saved
// settings both sides and the backup are on.
void LoadBrowserOptions(BrowserObject* oBrowser)
{
    const IniFile ini(oBrowser->OptionsFile());
    BrowserNameTypeIndex& browser = oBrowser->browser();
    BookmarkInstallPortable& stores = oBrowser->Bookmarks();
    browser.Installed().SetPath(ini.ReadString(kSystemBrowser, kPath, QString()));
    stores.Installed().SetPath(ini.ReadString(kSystemBrowser, QStringLiteral("BOOKMARK"), QString()));
    browser.Installed().SetParameter(ini.ReadString(kParameter, QStringLiteral("INSTALLED"), QString()));
    browser.Portable().SetParameter(ini.ReadString(kParameter, QStringLiteral("PORTABLE"), QString()));
    // Only the portable paths are converted; the installed ones above are taken as they were
    // stored.
    browser.Portable().SetPath(loadPortablePath(ini.ReadString(kPath, kRelativeExe, QString())));
    stores.Portable().SetPath(loadPortablePath(ini.ReadString(kPath, kRelativeBookmark, QString())));
    oBrowser->SetBackupEnable(ini.ReadBool(QStringLiteral("BACKUP"), QStringLiteral("ENABLE"), true));
    stores.Portable().BookmarksList() = readIndexedList(ini, kBookmarksPaths);
    browser.Portable().BrowsersList() = readIndexedList(ini, kBrowsersPaths);
    oBrowser->SetUseInstalled(ini.ReadBool(QStringLiteral("INSTALLED"), QStringLiteral("USE"), true));
    oBrowser->SetUsePortable(ini.ReadBool(QStringLiteral("PORTABLE"), QStringLiteral("USE"), true));
}

bool SaveBrowsersOptions(const BrowserObject* oBrowser)
{
    IniFile ini(oBrowser->OptionsFile());
    const BrowserNameTypeIndex& browser = oBrowser->browser();
    const BookmarkInstallPortable& stores = oBrowser->Bookmarks();
    // The chained writes stop at the first reported failure and the result is then false; nothing
    // here takes back the values written before it.
    bool ok = ini.WriteString(kSystemBrowser, kPath, browser.Installed().Path());
    ok = ok && ini.WriteString(kSystemBrowser, QStringLiteral("BOOKMARK"), stores.Installed().Path());
    ok = ok && ini.WriteString(kPath, kRelativeBookmark, storedPortablePath(stores.Portable().Path()));
    ok = ok && ini.WriteString(kPath, kRelativeExe, storedPortablePath(browser.Portable().Path()));
    ok = ok && ini.WriteString(kParameter, QStringLiteral("INSTALLED"), browser.Installed().Parameter());
    ok = ok && ini.WriteString(kParameter, QStringLiteral("PORTABLE"), browser.Portable().Parameter());
    ok = ok && ini.WriteBool(QStringLiteral("BACKUP"), QStringLiteral("ENABLE"), oBrowser->BackupEnable());
    // Writing a list begins with erasing its section, so after a failed write the old lists are
    // left alone.
    if (ok) {
        writeIndexedList(ini, kBookmarksPaths, stores.Portable().BookmarksList());
        writeIndexedList(ini, kBrowsersPaths, browser.Portable().BrowsersList());
    }
    ok = ok && ini.WriteBool(QStringLiteral("INSTALLED"), QStringLiteral("USE"), oBrowser->UseInstalled());
    return ok && ini.WriteBool(QStringLiteral("PORTABLE"), QStringLiteral("USE"), oBrowser->UsePortable());
}

TreeNode* CreateBrowserNode(CategoryTree* vt, const QString& name, TreeNode* node, int image,
                                bool editable, const QString& path)
{
    auto* record = new BookmarkRecord;
    record->SetFolder(true);
    record->SetName(name);
    record->SetImageIndex(qint16(image));
    // One number sets both the icon and the browser id; CreateBrowserSection passes the browser's
    // id for it.
    record->SetBrowserID(qint16(image));
    record->SetEditable(editable);
    record->SetPath(path);
    record->SetDeleted(false);
    try {
        return AddNodeToVT(vt, node, record);
    } catch (...) {
        // The record was not taken over, so it is freed here. The caller gets its own `node` back:
        // the parent for a failed child, null at the top level.
        delete record;
        return node;
    }
}

void CreateBrowserSection(CategoryTree* tree, BrowserObject* browser)
{
    const int id = browser->ID();
    browser->fBrowserNode = CreateBrowserNode(tree, browser->browser().Name(), nullptr, id, false, QString());
    const auto child = [&](const QString& caption, bool portable) {
        TreeNode* node = CreateBrowserNode(tree, Localized(caption), browser->fBrowserNode, id, false,
                                               browser->Bookmarks().Side(portable).Path());
        tree->SetCheckType(node, TreeNode::ctCheckBox);
        const bool use = portable ? browser->UsePortable() : browser->UseInstalled();
        // ImportBookmarks tests this check state rather than UseInstalled or UsePortable, so it
        // must be set before the first import.
        tree->SetCheckState(node, use ? TreeNode::csCheckedNormal : TreeNode::csUncheckedNormal);
        return node;
    };
    browser->fInstallNode = child(QStringLiteral("Installed"), false);
    browser->fPortableNode = child(QStringLiteral("Portable"), true);
}

// Calls the virtual StoreExists, AdjustPaths and ReadBookmarkStore, so it has to run when the
// derived class's overrides are in effect, not during construction of the BrowserObject part.
void BrowserObject::Start(CategoryTree* tree, quint8 id, const QString& fileMask, const QString& desktopPath)
{
    fTree = tree;
    fID = id;
    fDesktopPath = desktopPath;
    fBrowser.SetName(BrowserRegistry::GetBrowserNameByIndex(id));
    // Needs the name set just above: id 2 reads "Firefox.ini" in the program's folder.
    fOptionsFile = ProgramDirectory + fBrowser.Name() + QStringLiteral(".ini");
    fBookmarks.SetFileMask(fileMask);
    LoadBrowserOptions(this);
    // A saved path wins while it still names a file; otherwise the system's place replaces it,
    // even if that is empty.
    if (!QFileInfo(fBrowser.Installed().Path()).isFile())
        fBrowser.Installed().SetPath(GetInstallBrowserPath());
    if (!StoreExists(fBookmarks.Installed().Path()))
        fBookmarks.Installed().SetPath(GetInstallBookmarkPath());
    // Comes after both sources of paths and before the section, so corrected paths reach the
    // nodes.
    AdjustPaths();
    // The section shows the store paths as they are after the system's places filled them in.
    CreateBrowserSection(tree, this);
    ImportAllBookmarks();
}

QString BrowserObject::GetInstallBrowserPath() const
{
    const QString path = SystemBrowserPath(fID);
    // A browser installed outside PATH is still known to the desktop when it is its default.
    return path.isEmpty() ? fDesktopPath : path;
}

void BrowserObject::ImportAllBookmarks()
{
    ImportInstalledBookmarks();
    ImportPortableBookmarks();
}

bool BrowserObject::StoreExists(const QString& path) const
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

void BrowserObject::ReadBookmarkStore(const QString&, TreeNode*) {}

void BrowserObject::ImportBookmarks(bool portable)
{
    TreeNode* node = portable ? fPortableNode : fInstallNode;
    if (!fTree || !node)
        return;
    const QString path = fBookmarks.Side(portable).Path();
    // The old children go before the checks below, so a store that vanished or was unchecked
    // leaves an empty node instead of stale bookmarks.
    fTree->DeleteChildren(node);
    NodeRecord(node)->SetPath(path);
    if (!StoreExists(path) || node->fCheckState != TreeNode::csCheckedNormal)
        return;
    try {
        TreeUpdate update(fTree);
        ReadBookmarkStore(path, node);
    } catch (...) {
        // Drops a half-read store, so the node shows nothing rather than a part. The TreeUpdate
        // has already been destroyed by the time this runs.
        fTree->DeleteChildren(node);
    }
}

bool ChromiumFamily(int browserId, const QString& executable)
{
    // Chrome and Opera count by id whatever their executable is called; other ids, 0 included, are
    // judged by the file name below.
    if (browserId > 0 &&
        (browserId == BrowserRegistry::Opera() || browserId == BrowserRegistry::Chrome()))
        return true;
    // Channels and packagings add to the name: "google-chrome-beta", "brave-browser".
    static const QStringList stems{QStringLiteral("chrome"),         QStringLiteral("chromium"),
                                   QStringLiteral("google-chrome"),  QStringLiteral("opera"),
                                   QStringLiteral("msedge"),         QStringLiteral("microsoft-edge"),
                                   QStringLiteral("brave"),          QStringLiteral("vivaldi"),
                                   QStringLiteral("yandex-browser"), QStringLiteral("thorium")};
    // "msedge.exe" is reduced to "msedge" and matches exactly, "google-chrome-beta" matches
    // through "google-chrome-". The hyphen is required, so "operator" does not pass for "opera".
    const QString name = QFileInfo(executable).completeBaseName().toLower();
    return std::any_of(stems.begin(), stems.end(), [&name](const QString& stem) {
        return name == stem || name.startsWith(stem + QLatin1Char('-'));
    });
}

std::optional<QStringList> BrowserArguments(int browserId, const QString& executable, const QString& link,
                                            const QString& parameter)
{
    const std::optional<QString> openable = OpenableLink(link);
    if (!openable)
        return std::nullopt;
    // Quoted text stays together: --profile "my dir" gives two arguments. An empty parameter gives
    // none.
    const QStringList parameters = QProcess::splitCommand(parameter);
    // For Chrome with "--incognito" the list is --incognito, --, link; for Firefox with "-private"
    // it is link, -private.
    if (ChromiumFamily(browserId, executable))
        return parameters + QStringList{QStringLiteral("--"), *openable};
    return QStringList{*openable} + parameters;
}
