#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class TVirtualTree;
struct TVirtualNode;
class TBrowserParent;

// Where this system keeps the installed executable and bookmark store of browser `id`;
// empty when it has none.
QString SystemBrowserPath(int id);
QString SystemBookmarkPath(int id);

// One datum of a browser that TBrowsersID::GetBrowserData reads.
enum TBrowserData
{
    bdName,
    bdBrowserPath,
    bdBookmarkPath,
    bdParameter,
    bdVersion
};

// An executable of a browser: its path, the version found beside it and the extra
// command-line text given to it.
class TBrowserPathVersionParameter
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
class TBookmarkPathMonitor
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
class TBrowserNameTypeIndex
{
public:
    const QString& Name() const { return fName; }
    void SetName(const QString& name) { fName = name; }
    TBrowserPathVersionParameter& Installed() { return fInstalled; }
    const TBrowserPathVersionParameter& Installed() const { return fInstalled; }
    TBrowserPathVersionParameter& Portable() { return fPortable; }
    const TBrowserPathVersionParameter& Portable() const { return fPortable; }
    TBrowserPathVersionParameter& Side(bool portable) { return portable ? fPortable : fInstalled; }
    const TBrowserPathVersionParameter& Side(bool portable) const
    {
        return portable ? fPortable : fInstalled;
    }

private:
    QString fName;
    TBrowserPathVersionParameter fInstalled;
    TBrowserPathVersionParameter fPortable;
};

// A browser's installed and portable bookmark stores.
class TBookmarkInstallPortable
{
public:
    TBookmarkPathMonitor& Installed() { return fInstalled; }
    const TBookmarkPathMonitor& Installed() const { return fInstalled; }
    TBookmarkPathMonitor& Portable() { return fPortable; }
    const TBookmarkPathMonitor& Portable() const { return fPortable; }
    TBookmarkPathMonitor& Side(bool portable) { return portable ? fPortable : fInstalled; }
    const TBookmarkPathMonitor& Side(bool portable) const { return portable ? fPortable : fInstalled; }
    const QString& FileMask() const { return fFileMask; }
    void SetFileMask(const QString& mask) { fFileMask = mask; }

private:
    TBookmarkPathMonitor fInstalled;
    TBookmarkPathMonitor fPortable;
    QString fFileMask;
};

// What the four browsers and the default browser share: executables, bookmark stores,
// the settings file and, for the four browsers, their section of the category tree.
class TBrowserParent
{
public:
    virtual ~TBrowserParent() = default;
    TBrowserParent(const TBrowserParent&) = delete;
    TBrowserParent& operator=(const TBrowserParent&) = delete;

    TBrowserNameTypeIndex& Browser() { return fBrowser; }
    const TBrowserNameTypeIndex& Browser() const { return fBrowser; }
    TBookmarkInstallPortable& Bookmarks() { return fBookmarks; }
    const TBookmarkInstallPortable& Bookmarks() const { return fBookmarks; }
    bool UseInstalled() const { return fUseInstalled; }
    void SetUseInstalled(bool value) { fUseInstalled = value; }
    bool UsePortable() const { return fUsePortable; }
    void SetUsePortable(bool value) { fUsePortable = value; }
    const QString& OptionsFile() const { return fOptionsFile; }
    quint8 ID() const { return fID; }
    void SetID(quint8 id) { fID = id; }
    bool BackupEnable() const { return fBackupEnable; }
    void SetBackupEnable(bool value) { fBackupEnable = value; }
    TVirtualNode* BrowserNode() const { return fBrowserNode; }
    TVirtualNode* InstallNode() const { return fInstallNode; }
    TVirtualNode* PortableNode() const { return fPortableNode; }

    // Where this system keeps the installed executable and bookmark store.
    // The system's place, else the desktop's default browser when it is this one.
    QString GetInstallBrowserPath() const;
    QString GetInstallBookmarkPath() const { return SystemBookmarkPath(fID); }
    // Each re-reads one store into its node of the section.
    void ImportAllBookmarks();
    void ImportInstalledBookmarks() { ImportBookmarks(false); }
    void ImportPortableBookmarks() { ImportBookmarks(true); }
    void UpdateBookmarks(const TVirtualNode* node) { ImportBookmarks(node && node == fPortableNode); }
    void UpdateBookmarks(bool bPortable) { ImportBookmarks(bPortable); }
    // Whether the store at `path` is there: a folder for Internet Explorer, else a file.
    virtual bool StoreExists(const QString& path) const;

protected:
    TBrowserParent() = default;
    // The start of a browser of the registry: settings, tree section, the places this
    // system has for what the settings leave unknown, then the stores read into the tree.
    void Start(TVirtualTree* tree, quint8 id, const QString& fileMask);
    // Adds the folders and bookmarks of the store at `path` below `parent`. Each browser's
    // reader plugs in here; until one does, a section lists nothing.
    virtual void ReadBookmarkStore(const QString& path, TVirtualNode* parent);
    // Corrects the paths once the settings and the system's places gave them.
    virtual void AdjustPaths() {}

    TVirtualTree* fTree = nullptr;
    QString fOptionsFile;
    TBrowserNameTypeIndex fBrowser;
    TBookmarkInstallPortable fBookmarks;
    bool fUseInstalled = true;
    bool fUsePortable = true;
    quint8 fID = 0;
    bool fBackupEnable = true;
    TVirtualNode* fBrowserNode = nullptr;
    TVirtualNode* fInstallNode = nullptr;
    TVirtualNode* fPortableNode = nullptr;
    friend void CreateBrowserSection(TVirtualTree* tree, TBrowserParent* browser);

private:
    void ImportBookmarks(bool portable);
};

// The browser ids: the index of each name in one fixed list.
class TBrowsersID
{
public:
    TBrowsersID();

    quint8 Count() const { return fBrowsersCount; }
    quint8 Pinvault() const { return fPinvault; }
    quint8 IExplorer() const { return fIExplorer; }
    quint8 Firefox() const { return fFirefox; }
    quint8 Opera() const { return fOpera; }
    quint8 Chrome() const { return fChrome; }

    QString GetBrowserNameByIndex(int index) const;
    int GetBrowserIndexByName(const QString& name) const;
    // The browser object of ids 1 to 4 (null when it could not be created), else null.
    TBrowserParent* GetObject(int iID) const;
    QString GetBrowserData(int iID, bool pPortable, TBrowserData dData) const;
    QString GetBrowserPathByIndex(int index, bool portable) const
    {
        return GetBrowserData(index, portable, bdBrowserPath);
    }
    QString GetParameterByIndex(int index, bool portable) const
    {
        return GetBrowserData(index, portable, bdParameter);
    }
    QString GetBrowserVersion(int index, bool portable) const
    {
        return GetBrowserData(index, portable, bdVersion);
    }
    QString GetBookmarksPathByName(const QString& name, bool portable) const
    {
        return GetBrowserData(GetBrowserIndexByName(name), portable, bdBookmarkPath);
    }
    static QString GetBrowserPath(bool portable, const TBrowserParent& browser)
    {
        return browser.Browser().Side(portable).Path();
    }
    static QString GetParameter(bool portable, const TBrowserParent& browser)
    {
        return browser.Browser().Side(portable).Parameter();
    }
    static QString GetVersion(bool portable, const TBrowserParent& browser)
    {
        return browser.Browser().Side(portable).Version();
    }
    static QString GetBookmarks(bool portable, const TBrowserParent& browser)
    {
        return browser.Bookmarks().Side(portable).Path();
    }

private:
    QStringList fBrowserList;
    quint8 fBrowsersCount = 0;
    quint8 fPinvault = 0;
    quint8 fIExplorer = 0;
    quint8 fFirefox = 0;
    quint8 fChrome = 0;
    quint8 fOpera = 0;
};

extern TBrowsersID* oBrowserID;

// The folder the portable paths are stored relative to: the parent of the anchor folder.
QString RelativeBase();
// The settings file of a browser: read once at creation, written once at the end.
void LoadBrowserOptions(TBrowserParent* oBrowser);
bool SaveBrowsersOptions(const TBrowserParent* oBrowser);
// A folder record of a browser section under `node` (at the top level without one);
// `node` itself when the record could not be added.
TVirtualNode* CreateBrowserNode(TVirtualTree* vt, const QString& name, TVirtualNode* node, int image,
                                bool editable, const QString& path);
// The section node with its installed and portable children, checked by UseInstalled
// and UsePortable.
void CreateBrowserSection(TVirtualTree* tree, TBrowserParent* browser);

// Re-reads the portable (`bPortable`) or installed store of browser `index` into its node;
// nothing for an id without browser object.
void ImportBookmarksByIndexAndPortable(int index, bool bPortable);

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
