#pragma once

#include "common/UpdateGuard.h"

#include <QString>
#include <QStringList>

#include <memory>

class CategoryStore;
class SQLiteDatabase;
class CategoryTree;
struct TreeNode;

// The collection object: the collection file and its connection, the collection root and
// the special folders at the top of the category tree, "Pinvault.ini" with the last file
// and category, and the relative-path scheme that lets program and collection move
// together on a removable drive.
class BookmarkCollection
{
public:
    // Builds the top level of `tree` and reads "Pinvault.ini".
    explicit BookmarkCollection(CategoryTree* tree);
    // Writes "Pinvault.ini"; the destructor cannot report, so use WriteIni() to learn
    // whether that worked before destroying the object.
    ~BookmarkCollection();
    BookmarkCollection(const BookmarkCollection&) = delete;
    BookmarkCollection& operator=(const BookmarkCollection&) = delete;

    TreeNode* Monitoring() const { return fMonitoring; }
    TreeNode* clipboardCapture() const { return fClipboardCapture; }
    TreeNode* FavoriteNode() const { return fFavoriteNode; }
    TreeNode* ReportsNode() const { return fReportsNode; }
    TreeNode* DeadLinksNode() const { return fDeadLinksNode; }
    TreeNode* MostVisitedNode() const { return fMostVisitedNode; }
    TreeNode* SearchResultNode() const { return fSearchResultNode; }
    TreeNode* TrashNode() const { return fTrashNode; }
    TreeNode* Separator() const { return fSeparator; }
    // The collection root: the first top-level node.
    TreeNode* RootNode() const;
    const QString& SelectedCategory() const { return fSelectedCategory; }
    const QString& BookmarkFileName() const { return fBookmarkFileName; }
    qint16 BrowserClipboardID() const { return fBrowserClipboardID; }
    CategoryTree* Tree() const { return fvt; }

    // The open connection to the collection file, or null while none is open.
    SQLiteDatabase* Base() const { return fBase.get(); }
    // What keeps the tree and the file in step (loading, saving, the live writes).
    CategoryStore* Store() const { return fStore.get(); }

    // Makes `name` the collection file. The open connection is closed; when the file
    // exists a new one is opened, the file checked and upgraded. A file of an older
    // layout that may only be read cannot be upgraded: it is opened for reading as it is,
    // and that is said once. Other errors (SQLiteException) reach the caller; the
    // collection is then unsaved (no file name, no connection) and the tree is left as it is.
    void SetBookmarkFileName(const QString& name);
    // Makes an open connection the collection's, for `fileName`: a file a save has just
    // created, or a file that may only be read.
    void AdoptConnection(SQLiteDatabase&& base, const QString& fileName);

    // One database transaction around a bulk operation: "BEGIN" at the outermost
    // BeginUpdate and "COMMIT" at its EndUpdate, nothing without a connection. Brackets
    // nest, so an operation that brackets itself may run inside another; use
    // CollectionUpdate so that every bracket is closed. Errors reported while a bracket is
    // open are shown once, when the outermost one closes.
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return fUpdateCount > 0; }
    // Shows an error of a collection operation (or gathers it while a bracket is open).
    void ReportError(const QString& text);
    // Whether an error of a read-only file was already shown for the open connection: one
    // message is enough when every write of a session fails for that reason.
    bool TakeReadOnlyNotice();

    bool IsEmptyNodes(const TreeNode* node) const;
    bool IsSpecialNodes(const TreeNode* node) const;

    // Loads a collection file into the tree, with the backup copy when backups are on.
    // Makes `filename` the collection file first when it is not yet; a file that cannot
    // be opened is reported and leaves an empty, unsaved collection.
    void OpenPVBookmarks(CategoryTree* tree, const QString& filename);
    // Empties the collection root and the Trash and forgets the file: an empty, unsaved
    // collection named "Bookmarks".
    void MakeUnsaved(CategoryTree* tree);
    // Asks whether to save an unsaved, non-empty collection; false when the user cancels
    // or the save asked for failed (the collection then stays as it is).
    bool SaveBookmarksQuestion(CategoryTree* tree);

    // Writes "Pinvault.ini"; false when the file could not be written.
    bool WriteIni();

    // Rebuilds the open collection file without its unused pages (VACUUM). False when
    // that failed, reported as a failed write is; true without a file.
    bool OptimizeDatabase();

private:
    void ReadIni();
    bool OpenAsItIs(const QString& name);
    void CommitPending();
    void BeginPending();
    void ShowGatheredErrors();
    void BuildTopLevel(bool captureClipboard);
    TreeNode* AddSpecialFolder(TreeNode* parent, const QString& caption);

    TreeNode* fMonitoring = nullptr;
    TreeNode* fClipboardCapture = nullptr;
    TreeNode* fFavoriteNode = nullptr;
    TreeNode* fReportsNode = nullptr;
    TreeNode* fDeadLinksNode = nullptr;
    TreeNode* fMostVisitedNode = nullptr;
    TreeNode* fSearchResultNode = nullptr;
    TreeNode* fTrashNode = nullptr;
    TreeNode* fSeparator = nullptr;
    CategoryTree* fvt;
    QString fSelectedCategory = QStringLiteral("\\");
    QString fBookmarkFileName;
    qint16 fBrowserClipboardID = 100;
    bool fIniWritten = false;
    std::unique_ptr<SQLiteDatabase> fBase;
    std::unique_ptr<CategoryStore> fStore;
    int fUpdateCount = 0;
    bool fOwnTransaction = false;
    bool fReadOnlyNoticeGiven = false;
    QStringList fGatheredErrors;
};

// Closes a collection update bracket on every path.
using CollectionUpdate = TUpdateGuard<BookmarkCollection>;

// The message shown when a collection file cannot be opened.
QString CollectionOpenErrorText(const QString& fileName, const QString& reason);
// Why nothing is saved into a collection file that may only be read.
QString ReadOnlyNoticeText();

// The collection object of the running program.
extern BookmarkCollection* oPinvault;

// Adds a top-level folder named after `path` when a file or folder of that name exists,
// else after `rootName`.
TreeNode* CreateRootNode(CategoryTree* tree, const QString& rootName, const QString& path,
                             bool otherBookmarks);
// The shared way to add a folder: returns an existing child of the same caption (any
// letter case) instead of creating one; stores the folder when `id` is the collection's
// (through oPinvault, when `tree` is its tree). Null when the folder could not be stored.
TreeNode* CreateFolderForImport(CategoryTree* tree, const QString& name, TreeNode* parent, bool bold,
                                    bool editable, bool deleted, int id);

// Category paths: each caption from the top level down followed by "\".
QString PathNode(const CategoryTree* tree, const TreeNode* node);
TreeNode* SetPathNode(CategoryTree* tree, const QString& path, bool select, bool scroll);

// Relative paths.
QString GetPathToRelativePathParent(const QString& relativePath);
QString GetFirstFolderFromPath(const QString& path);

// Backups.
QString BackupFilePath(const QString& ext, const QString& filename, const QString& folder);
int CountFiles(const QString& folder, const QString& ext);
void DeleteBackup(const QString& ext, const QString& path);
