#pragma once

#include "common/UpdateGuard.h"
#include "store/CollectionConnection.h"
#include "store/Password.h"

#include <QString>
#include <QStringList>

#include <memory>

class CategoryStore;
class SQLiteDatabase;
class CategoryTree;
struct TreeNode;

// The collection object: the collection file and its connection, its password state and
// its store, the collection root and the special folders at the top of the category tree,
// "Pinvault.ini" with the last file and category, and the relative-path scheme that lets
// program and collection move together on a removable drive.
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
    const QString& BookmarkFileName() const { return fConnection.FileName(); }
    qint16 BrowserClipboardID() const { return fBrowserClipboardID; }
    CategoryTree* Tree() const { return fvt; }

    // The open connection to the collection file, or null while none is open.
    SQLiteDatabase* Base() const { return fConnection.Base(); }
    // What keeps the tree and the file in step (loading, saving, the live writes).
    CategoryStore* Store() const { return fStore.get(); }
    // The key material and field seal of the open collection file.
    PasswordState& PasswordData() { return fPassword; }

    // Makes `name` the collection file (CollectionConnection::Open); the tree is left as
    // it is.
    void SetBookmarkFileName(const QString& name) { fConnection.Open(name); }
    // Makes an open connection the collection's, for `fileName`: a file a save has just
    // created, or a file that may only be read.
    void AdoptConnection(SQLiteDatabase&& base, const QString& fileName)
    {
        fConnection.Adopt(std::move(base), fileName);
    }

    // One database transaction around a bulk operation (CollectionConnection::BeginUpdate);
    // use CollectionUpdate so that every bracket is closed.
    void BeginUpdate() { fConnection.BeginUpdate(); }
    void EndUpdate() { fConnection.EndUpdate(); }
    // Shows an error of a collection operation (or gathers it while a bracket is open).
    void ReportError(const QString& text) { fConnection.ReportError(text); }

    bool IsEmptyNodes(const TreeNode* node) const;
    bool IsSpecialNodes(const TreeNode* node) const;
    // The special folders (Favorites, Reports, Dead links, Most visited, Search result,
    // Trash, Clipboard, Monitoring).
    bool IsReserved(const TreeNode* node) const { return IsEmptyNodes(node) || IsSpecialNodes(node); }
    // Whether `node` lies in the collection root's subtree (the root included): the
    // collection's own bookmarks, outside the special folders and the browser sections.
    bool Contains(const TreeNode* node) const;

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
    qint16 fBrowserClipboardID = 100;
    bool fIniWritten = false;
    CollectionConnection fConnection;
    PasswordState fPassword;
    std::unique_ptr<CategoryStore> fStore;
};

// Closes a collection update bracket on every path.
using CollectionUpdate = UpdateGuard<BookmarkCollection>;

// Adds a top-level folder named after `path` when a file or folder of that name exists,
// else after `rootName`.
TreeNode* CreateRootNode(CategoryTree* tree, const QString& rootName, const QString& path,
                             bool otherBookmarks);
// The shared way to add a folder: returns an existing child of the same caption (any
// letter case) instead of creating one; stores the folder through `store` (the store of the
// collection whose tree `tree` is, or null) when `id` is the collection's. Null when the
// folder could not be stored.
TreeNode* CreateFolderForImport(CategoryTree* tree, CategoryStore* store, const QString& name, TreeNode* parent,
                                bool bold, bool editable, bool deleted, int id);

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
