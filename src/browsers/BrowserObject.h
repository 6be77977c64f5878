#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class CategoryTree;
struct TreeNode;
class BrowserObject;

// Where this system keeps the installed executable and bookmark store of browser `id`;
// empty when it has none.
QString SystemBrowserPath(int id);
QString SystemBookmarkPath(int id);

// One datum of a browser that BrowserSet::GetBrowserData reads.
enum BrowserData
{
    bdName,
    bdBrowserPath,
    bdBookmarkPath,
    bdParameter,
    bdVersion
};

// An executable of a browser: its path, the version found beside it and the extra
// command-line text given to it.
class BrowserPathVersionParameter
{
public:
    const QString& Path() const { return fPath; }
    // Reads the version again: a path change means another program.
    void SetPath(const QString& path);
    const QString& Version() const { return fVersion; }
    void SetVersion(const QString& version) { fVersion = version; }
    const QString& Parameter() const { return fParameter; }
    void SetParameter(const QString& parameter) { fParameter = parameter; }
    // Candidate portable executables found on disk (portable side only).
    QStringList& BrowsersList() { return fBrowsersList; }
    const QStringList& BrowsersList() const { return fBrowsersList; }

private:
    QString fPath;
    QString fVersion;
    QString fParameter;
    QStringList fBrowsersList;
};

// A bookmark store of a browser.
class BookmarkPathMonitor
{
public:
    const QString& Path() const { return fPath; }
    void SetPath(const QString& path) { fPath = path; }
    // Candidate bookmark stores found on disk (portable side only).
    QStringList& BookmarksList() { return fBookmaksList; }
    const QStringList& BookmarksList() const { return fBookmaksList; }
    const QString& Checksum() const { return fChecksum; }
    void SetChecksum(const QString& checksum) { fChecksum = checksum; }
    int Version() const { return fVersion; }
    void SetVersion(int version) { fVersion = version; }

private:
    QString fPath;
    QStringList fBookmaksList;
    QString fChecksum;
    int fVersion = 0;
};

// A browser's name and its installed and portable executables.
class BrowserNameTypeIndex
{
public:
    const QString& Name() const { return fName; }
    void SetName(const QString& name) { fName = name; }
    BrowserPathVersionParameter& Installed() { return fInstalled; }
    const BrowserPathVersionParameter& Installed() const { return fInstalled; }
    BrowserPathVersionParameter& Portable() { return fPortable; }
    const BrowserPathVersionParameter& Portable() const { return fPortable; }
    BrowserPathVersionParameter& Side(bool portable) { return portable ? fPortable : fInstalled; }
    const BrowserPathVersionParameter& Side(bool portable) const
    {
        return portable ? fPortable : fInstalled;
    }

private:
    QString fName;
    BrowserPathVersionParameter fInstalled;
    BrowserPathVersionParameter fPortable;
};

// A browser's installed and portable bookmark stores.
class BookmarkInstallPortable
{
public:
    BookmarkPathMonitor& Installed() { return fInstalled; }
    const BookmarkPathMonitor& Installed() const { return fInstalled; }
    BookmarkPathMonitor& Portable() { return fPortable; }
    const BookmarkPathMonitor& Portable() const { return fPortable; }
    BookmarkPathMonitor& Side(bool portable) { return portable ? fPortable : fInstalled; }
    const BookmarkPathMonitor& Side(bool portable) const { return portable ? fPortable : fInstalled; }
    const QString& FileMask() const { return fFileMask; }
    void SetFileMask(const QString& mask) { fFileMask = mask; }

private:
    BookmarkPathMonitor fInstalled;
    BookmarkPathMonitor fPortable;
    QString fFileMask;
};

// What the four browsers and the default browser share: executables, bookmark stores,
// the settings file and, for the four browsers, their section of the category tree.
class BrowserObject
{
public:
    virtual ~BrowserObject() = default;
    BrowserObject(const BrowserObject&) = delete;
    BrowserObject& operator=(const BrowserObject&) = delete;

    BrowserNameTypeIndex& browser() { return fBrowser; }
    const BrowserNameTypeIndex& browser() const { return fBrowser; }
    BookmarkInstallPortable& Bookmarks() { return fBookmarks; }
    const BookmarkInstallPortable& Bookmarks() const { return fBookmarks; }
    bool UseInstalled() const { return fUseInstalled; }
    void SetUseInstalled(bool value) { fUseInstalled = value; }
    bool UsePortable() const { return fUsePortable; }
    void SetUsePortable(bool value) { fUsePortable = value; }
    const QString& OptionsFile() const { return fOptionsFile; }
    quint8 ID() const { return fID; }
    void SetID(quint8 id) { fID = id; }
    bool BackupEnable() const { return fBackupEnable; }
    void SetBackupEnable(bool value) { fBackupEnable = value; }
    TreeNode* BrowserNode() const { return fBrowserNode; }
    TreeNode* InstallNode() const { return fInstallNode; }
    TreeNode* PortableNode() const { return fPortableNode; }

    // Where this system keeps the installed executable and bookmark store.
    // The system's place, else where the desktop starts this browser as its default.
    QString GetInstallBrowserPath() const;
    QString GetInstallBookmarkPath() const { return SystemBookmarkPath(fID); }
    // Each re-reads one store into its node of the section.
    void ImportAllBookmarks();
    void ImportInstalledBookmarks() { ImportBookmarks(false); }
    void ImportPortableBookmarks() { ImportBookmarks(true); }
    void UpdateBookmarks(const TreeNode* node) { ImportBookmarks(node && node == fPortableNode); }
    void UpdateBookmarks(bool bPortable) { ImportBookmarks(bPortable); }
    // Whether the store at `path` is there: a folder for Internet Explorer, else a file.
    virtual bool StoreExists(const QString& path) const;

protected:
    BrowserObject() = default;
    // The start of a browser of the registry: settings, tree section, the places this
    // system has for what the settings leave unknown, then the stores read into the tree.
    // `desktopPath` is where the desktop starts this browser when it is the desktop's
    // default browser, empty when it is not.
    void Start(CategoryTree* tree, quint8 id, const QString& fileMask, const QString& desktopPath);
    // Adds the folders and bookmarks of the store at `path` below `parent`. Each browser's
    // reader plugs in here; until one does, a section lists nothing.
    virtual void ReadBookmarkStore(const QString& path, TreeNode* parent);
    // Corrects the paths once the settings and the system's places gave them.
    virtual void AdjustPaths() {}

    CategoryTree* fTree = nullptr;
    QString fOptionsFile;
    BrowserNameTypeIndex fBrowser;
    BookmarkInstallPortable fBookmarks;
    bool fUseInstalled = true;
    bool fUsePortable = true;
    quint8 fID = 0;
    bool fBackupEnable = true;
    TreeNode* fBrowserNode = nullptr;
    TreeNode* fInstallNode = nullptr;
    TreeNode* fPortableNode = nullptr;
    // Known to the desktop even when this system's places miss it (installed outside PATH).
    QString fDesktopPath;
    friend void CreateBrowserSection(CategoryTree* tree, BrowserObject* browser);

private:
    void ImportBookmarks(bool portable);
};

// The browser ids: the index of each name in one fixed list.
class BrowserRegistry
{
public:
    BrowserRegistry() = delete;

    static constexpr quint8 Count() { return 5; }
    static constexpr quint8 Pinvault() { return 0; }
    static constexpr quint8 IExplorer() { return 1; }
    static constexpr quint8 Firefox() { return 2; }
    static constexpr quint8 Opera() { return 3; }
    static constexpr quint8 Chrome() { return 4; }

    static QString GetBrowserNameByIndex(int index);
    static int GetBrowserIndexByName(const QString& name);
    // Datum `dData` of `browser`; empty without browser.
    static QString GetBrowserData(const BrowserObject* browser, bool pPortable, BrowserData dData);
    static QString GetBrowserPath(bool portable, const BrowserObject& browser)
    {
        return browser.browser().Side(portable).Path();
    }
    static QString GetParameter(bool portable, const BrowserObject& browser)
    {
        return browser.browser().Side(portable).Parameter();
    }
    static QString GetVersion(bool portable, const BrowserObject& browser)
    {
        return browser.browser().Side(portable).Version();
    }
    static QString GetBookmarks(bool portable, const BrowserObject& browser)
    {
        return browser.Bookmarks().Side(portable).Path();
    }
};

// The folder the portable paths are stored relative to: the parent of the anchor folder.
QString RelativeBase();
// The settings file of a browser: read once at creation, written once at the end.
void LoadBrowserOptions(BrowserObject* oBrowser);
bool SaveBrowsersOptions(const BrowserObject* oBrowser);
// A folder record of a browser section under `node` (at the top level without one);
// `node` itself when the record could not be added.
TreeNode* CreateBrowserNode(CategoryTree* vt, const QString& name, TreeNode* node, int image,
                                bool editable, const QString& path);
// The section node with its installed and portable children, checked by UseInstalled
// and UsePortable.
void CreateBrowserSection(CategoryTree* tree, BrowserObject* browser);

// Whether browser `browserId` (0: none of the four), started from `executable`, is of the
// Chromium family: Chrome and Opera, and by the executable's name Chromium, Edge, Brave,
// Vivaldi and their kin.
bool ChromiumFamily(int browserId, const QString& executable);

// The argument list browser `browserId` started from `executable` gets for `link`: the link
// as OpenableLink gives it, as one argument, then the parameter split by shell quoting rules
// (no shell ever runs). A Chromium-family browser gets the parameter first and the link
// after "--", which ends its switches: it reads every argument that starts with '-' as
// one, and some switches start other programs. Nothing for a link OpenableLink refuses.
std::optional<QStringList> BrowserArguments(int browserId, const QString& executable, const QString& link,
                                            const QString& parameter);
