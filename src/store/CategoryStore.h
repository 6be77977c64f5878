#pragma once

#include "common/DateTime.h"
#include "model/BookmarkRecord.h"
#include "model/CategoryTree.h"
#include "store/DataTableSchema.h"
#include "store/crypto/PasswordVerifier.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

class BookmarkList;
class DataRows;
class ExportIndex;
class CollectionConnection;
class PasswordState;
class SQLiteDatabase;
struct LoadReport;

// Keeps the category tree and the collection file in step: loads a file into the tree,
// saves a whole tree into a file, and writes every change of the collection to the open
// file at the moment it is made. The collection object owns it and hands it the tree, the
// connection of the file and the password state; the store knows nothing of the
// collection object.
//
// The main window sets the hooks below once (the password question, the failed-link
// lists, the tag view); the tree's move, copy and free events are connected to this store
// when it is made, so moves and copies of the tree are recorded whoever starts them.
//
// Failures. A write that fails is rolled back as a unit (one edit, one inserted subtree,
// one move, one marked subtree, one deletion, one reordering) and the in-memory change
// is not made or is undone, so tree and file never disagree; the operation answers false
// and the error is shown through the prompt. Inside an update bracket of the collection
// (CollectionConnection::BeginUpdate) errors are gathered and shown once when the bracket closes,
// and what ran before the failure is committed.
class CategoryStore
{
public:
    // Asked with the collection file and its password verifier before a protected file is
    // loaded or saved into; answers the key material of the password (an md5String digest
    // the verifier accepts), or nothing when the user cancelled.
    using PasswordQuestion =
        std::function<std::optional<QString>(const QString& fileName, const QString& verifier)>;

    // Works on `tree`, whose first node is the collection root, and on `trash`, the Trash
    // folder of that tree.
    CategoryStore(CollectionConnection& connection, PasswordState& password, CategoryTree* tree,
                  TreeNode* trash);
    ~CategoryStore();
    CategoryStore(const CategoryStore&) = delete;
    CategoryStore& operator=(const CategoryStore&) = delete;

    // Points the tree's move, copy, free and import events at this store (done on
    // creation), or takes them away again.
    void ConnectTreeEvents();
    void DisconnectTreeEvents();

    // The password question; without one a protected file cannot be opened (as if the
    // user cancelled).
    PasswordQuestion OnPasswordQuestion;
    // A node is about to be freed (not while the whole tree is destroyed): drop it from
    // the lists of failed links and the result view that shows them.
    std::function<void(TreeNode*)> OnForgetNode;
    // A tag was stored: the tag view refreshes when it is visible.
    std::function<void()> OnTagsChanged;

    // Loading. ImportFromPVSQLite loads an existing file, open on the collection's
    // connection, under `root`, asking for the password when the file has one. Refused:
    // the file could not be read or its password was not given, and the collection is
    // to become empty and unsaved; NoFile: there was no file to load.
    enum class LoadOutcome
    {
        Loaded,
        NoFile,
        Refused
    };
    LoadOutcome ImportFromPVSQLite(const QString& filename, CategoryTree* tree, TreeNode* root);
    // The load proper, with `key` the key material of the links (empty: plain) and `seal`
    // the file's seal of logins and passwords.
    void LoadFromPVSQLite(CategoryTree* tree, TreeNode* root, const QString& key, const SealKeys& seal,
                          const QString& filename);

    // Saving a whole tree. AskSaveFileName asks for the name of a file to save into
    // (".pvdb" added when it has no extension; empty when cancelled). SaveDialog asks and
    // saves the collection into it; false when cancelled or failed.
    // SaveCollectionAs makes `fileName` the collection's file and saves the collection
    // root's children into it. When that fails (reported) the collection keeps its file
    // and its password as before; rows merged into an existing file before the failure
    // stay there. ExportTable saves the children of `node` into `filename`, merging into it
    // when it exists, under its own password and seal of logins and passwords; otherwise
    // the file (with the password row of `key`, and a new seal when there is a key) is built whole
    // beside the name and given it only when complete, never over a file another process
    // made meanwhile (that is a failure, and nothing of the new file is left).
    QString AskSaveFileName() const;
    bool SaveDialog(CategoryTree* tree);
    bool SaveCollectionAs(CategoryTree* tree, const QString& fileName);
    bool ExportTable(CategoryTree* tree, TreeNode* node, const QString& key, const QString& filename);

    // Live writes. Each answers true when the file and the tree agree afterwards (also
    // when there was nothing to write), false when a write failed.
    // Stores a node just added to the collection, with its subtree.
    bool InsertDataToBase(CategoryTree* tree, TreeNode* node);
    // One property of a record and of its row (BookProperties groups: text, Boolean,
    // integer, date-time). A link is stored as TrimmedLink gives it.
    bool EditStringOfBookmark(const QString& text, CategoryTree* tree, BookProperties property,
                              TreeNode* node);
    bool EditBooleanOfBookmark(bool value, CategoryTree* tree, BookProperties property, TreeNode* node);
    bool EditIntegerOfBookmark(qint64 value, CategoryTree* tree, BookProperties property,
                               TreeNode* node);
    bool EditDateTimeOfBookmark(BookmarkRecord* record, BookProperties property, DateTime value);

    // Tree events (wired by ConnectTreeEvents).
    bool vPVCategoryNodeMoving(CategoryTree* tree, TreeNode* node, TreeNode* target,
                               AttachMode mode);
    void vPVCategoryNodeMoved(CategoryTree* tree, TreeNode* node);
    void vPVCategoryNodeCopied(CategoryTree* tree, TreeNode* node);
    void FreeNode(CategoryTree* tree, TreeNode* node);
    // The row of a node moved under a new parent of the collection; `IDIndex` and `iID`
    // are its row id and tree membership from before the move.
    bool MovedPinvaultNode(CategoryTree* tree, TreeNode* node, qint32 IDIndex, qint16 iID);
    // Tree membership of every descendant of `node`.
    void UpdateChildsID(CategoryTree* tree, TreeNode* node, qint16 id);

    // The Trash. UpdateChildsToDelete sets the deleted flag of every descendant, in the
    // records and the rows. DeleteNowNode deletes the rows of a trashed node of the
    // collection and everything below it for good; the caller then removes the node from
    // the tree (only when it answers true). DeleteNowNodes does the same for several
    // nodes with one pass over the table.
    bool UpdateChildsToDelete(CategoryTree* tree, TreeNode* node, bool deleted);
    bool DeleteNowNode(CategoryTree* tree, TreeNode* node);
    bool DeleteNowNodes(CategoryTree* tree, const QList<TreeNode*>& nodes);
    // The Delete operation's steps for a node of the collection outside the Trash: mark it
    // and its subtree deleted and move it into the Trash as its first child. On failure
    // nothing changes.
    bool MoveToTrash(CategoryTree* tree, TreeNode* node);

    // Sibling order. UpdateBookmarksPosition writes each list item's index as the position
    // of its row (after the list was reordered); UpdateFoldersPosition, the data step of
    // the end of a drag in the tree, writes every folder's index among its siblings. Both
    // only while a file is open and the tree's focused node lies in the collection.
    bool UpdateBookmarksPosition(const BookmarkList& list);
    bool UpdateFoldersPosition(CategoryTree* tree);

    // Shows the error of a failed write of the collection file; for a file that may only
    // be read, once per connection.
    void ReportWriteError(const std::exception& error);

    // Iterations of the verifiers written into new files (open for tests).
    void SetVerifierIterations(int iterations) { fVerifierIterations = iterations; }

    // One column of an UPDATE and its value.
    struct FieldValue
    {
        DataColumn Column;
        std::variant<qint64, QString> Value;
    };

    // A property's value as the record keeps it: text, Boolean, integer or date-time.
    using EditValue = std::variant<QString, bool, qint64, DateTime>;

private:
    // Writes `fields` into the row of `record` when it has one; false (and the error
    // shown) when that failed.
    bool WriteRecordRow(const BookmarkRecord& record, const std::vector<FieldValue>& fields);
    // Writes the positions of the rows of the records in one transaction and lets the
    // records know them; false (and the error shown) when that failed.
    bool WritePositions(const std::vector<std::pair<BookmarkRecord*, qint64>>& positions);
    // The one way an edit of a property goes: its column, the further `fields` and the
    // date it stamps into the row, then the same into the record. False when `property`
    // takes no value of that kind or the write failed; the record is then unchanged.
    bool EditProperty(BookmarkRecord& record, BookProperties property, const EditValue& value,
                      std::vector<FieldValue> fields = {});

    struct MoveOrigin
    {
        TreeNode* Node = nullptr;
        TreeNode* Parent = nullptr;
        TreeNode* NextSibling = nullptr;
    };

    SQLiteDatabase* Base() const;
    TreeNode* RootNode() const;
    TreeNode* TrashNode() const;
    bool IsStoredPlace(const TreeNode* parent) const;
    bool InCollection(const TreeNode* node) const;
    qint64 RowParent(const TreeNode* parent) const;
    qint64 InsertRow(SQLiteDatabase& base, const BookmarkRecord& record, qint64 parent, bool deleted,
                     const QString& key, const SealKeys& seal);
    void InsertToTable(CategoryTree* tree, TreeNode* node, qint64 parentId, const QString& key,
                       const SealKeys& seal);
    void ExportNodes(CategoryTree* tree, ExportIndex& table, TreeNode* node, SQLiteDatabase& base,
                     qint64 parent, const QString& key, const SealKeys& seal);
    void DeleteFromPinvaultBase(const QList<TreeNode*>& nodes, CategoryTree* tree);
    // Pushes the children of `node` with their row parent so that they pop in tree order.
    static void PushChildrenReversed(std::vector<std::pair<TreeNode*, qint64>>& stack,
                                     const TreeNode* node, qint64 parent);
    bool UndoMove(CategoryTree* tree, TreeNode* node);
    std::optional<QString> FileKeyForSave(SQLiteDatabase& base, const QString& filename, const QString& key);
    void ReportLoadProblems(const LoadReport& report, const QString& filename);

    CollectionConnection& fFile;
    PasswordState& fPassword;
    QPointer<CategoryTree> fTree;
    TreeNode* fTrash;
    MoveOrigin fMoveOrigin;
    bool fUndoing = false;
    int fVerifierIterations;
};
