#pragma once

#include <QString>

class TVirtualTree;
struct TVirtualNode;

// The collection object: the collection file and its connection, the collection root and
// the special folders at the top of the category tree, "Pinvault.ini" with the last file
// and category, and the relative-path scheme that lets program and collection move
// together on a removable drive.
class TPinvault
{
public:
    // Builds the top level of `tree` and reads "Pinvault.ini".
    explicit TPinvault(TVirtualTree* tree);
    // Writes "Pinvault.ini"; the destructor cannot report, so use WriteIni() to learn
    // whether that worked before destroying the object.
    ~TPinvault();
    TPinvault(const TPinvault&) = delete;
    TPinvault& operator=(const TPinvault&) = delete;

    TVirtualNode* Monitoring() const { return fMonitoring; }
    TVirtualNode* ClipboardCapture() const { return fClipboardCapture; }
    TVirtualNode* FavoriteNode() const { return fFavoriteNode; }
    TVirtualNode* ReportsNode() const { return fReportsNode; }
    TVirtualNode* DeadLinksNode() const { return fDeadLinksNode; }
    TVirtualNode* MostVisitedNode() const { return fMostVisitedNode; }
    TVirtualNode* SearchResultNode() const { return fSearchResultNode; }
    TVirtualNode* TrashNode() const { return fTrashNode; }
    TVirtualNode* Separator() const { return fSeparator; }
    // The collection root: the first top-level node.
    TVirtualNode* RootNode() const;
    const QString& SelectedCategory() const { return fSelectedCategory; }
    const QString& BookmarkFileName() const { return fBookmarkFileName; }
    qint16 BrowserClipboardID() const { return fBrowserClipboardID; }
    TVirtualTree* Tree() const { return fvt; }

    // Makes `name` the collection file.
    void SetBookmarkFileName(const QString& name);

    bool IsEmptyNodes(const TVirtualNode* node) const;
    bool IsSpecialNodes(const TVirtualNode* node) const;

    // Loads a collection file into the tree, with the backup copy when backups are on.
    void OpenPVBookmarks(TVirtualTree* tree, const QString& filename);
    // Asks whether to save an unsaved, non-empty collection; false when the user cancels.
    bool SaveBookmarksQuestins(TVirtualTree* tree);

    // Writes "Pinvault.ini"; false when the file could not be written.
    bool WriteIni();

private:
    void ReadIni();
    void BuildTopLevel(bool captureClipboard);
    TVirtualNode* AddSpecialFolder(TVirtualNode* parent, const QString& caption);

    TVirtualNode* fMonitoring = nullptr;
    TVirtualNode* fClipboardCapture = nullptr;
    TVirtualNode* fFavoriteNode = nullptr;
    TVirtualNode* fReportsNode = nullptr;
    TVirtualNode* fDeadLinksNode = nullptr;
    TVirtualNode* fMostVisitedNode = nullptr;
    TVirtualNode* fSearchResultNode = nullptr;
    TVirtualNode* fTrashNode = nullptr;
    TVirtualNode* fSeparator = nullptr;
    TVirtualTree* fvt;
    QString fSelectedCategory = QStringLiteral("\\");
    QString fBookmarkFileName;
    qint16 fBrowserClipboardID = 100;
    bool fIniWritten = false;
};

// The collection object of the running program.
extern TPinvault* oPinvault;

// Adds a top-level folder named after `path` when a file or folder of that name exists,
// else after `rootName`.
TVirtualNode* CreateRootNode(TVirtualTree* tree, const QString& rootName, const QString& path,
                             bool otherBookmarks);
// The shared way to add a folder: returns an existing child of the same caption (any
// letter case) instead of creating one; stores the folder when `id` is the collection's.
TVirtualNode* CreateFolderForImport(TVirtualTree* tree, const QString& name, TVirtualNode* parent, bool bold,
                                    bool editable, bool deleted, int id);

// Category paths: each caption from the top level down followed by "\".
QString PathNode(const TVirtualTree* tree, const TVirtualNode* node);
TVirtualNode* SetPathNode(TVirtualTree* tree, const QString& path, bool select, bool scroll);

// Relative paths.
QString GetPathToRelativePathParent(const QString& relativePath);
QString GetFirstFolderFromPath(const QString& path);

// Backups.
QString BackupFilePath(const QString& ext, const QString& filename, const QString& folder);
int CountFiles(const QString& folder, const QString& ext);
void DeleteBackup(const QString& ext, const QString& path);
