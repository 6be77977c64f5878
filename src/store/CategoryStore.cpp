/*
 * Keeps a tree of bookmark records and an SQLite collection file in step. Loading checks the
 * password verifier, derives the field seal, then reads the rows and spreads them over the
 * collection root and the Trash. Saving picks or builds the target database, settles which key its
 * links use, and adds the rows it does not have yet. Tree events are routed to handlers here, so
 * edits reach the store while it lives. The connection and the password state are held by
 * reference and shared with the collection, so a save that opens another file must restore both
 * when it fails.
 */
#include "store/CategoryStore.h"

#include "common/Globals.h"
#include "common/UserPrompt.h"
#include "common/ClearName.h"
#include "model/BookmarkList.h"
#include "platform/NewFile.h"
#include "settings/LanguageFile.h"
#include "store/CollectionFile.h"
#include "store/DataTableSchema.h"
#include "store/ExportIndex.h"
#include "store/FieldEncoding.h"
#include "store/FieldKeys.h"
#include "store/CollectionConnection.h"
#include "store/Password.h"
#include "store/PasswordBase.h"
#include "store/CollectionLoader.h"
#include "store/crypto/EEncodeError.h"
#include "store/crypto/Encode.h"
#include "store/crypto/PasswordVerifier.h"
#include "store/sqlite/SQLiteDatabase.h"
#include "store/sqlite/SQLiteTransaction.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

namespace {

// The order of the columns is a contract with ExportNodes, which binds by position: name is 1,
// folder 2, comment 3, parent 4, up to sortcolumn at 13. Moving or inserting a column here means
// renumbering the binds there. The text is built on the first call and reused afterwards.
const QString& exportFolderSQL()
{
    static const QString sql = InsertDataRowSQL(
        {DataColumn::name, DataColumn::folder, DataColumn::comment, DataColumn::parent, DataColumn::tag,
         DataColumn::dateadded, DataColumn::datemodified, DataColumn::bold, DataColumn::color,
         DataColumn::folderpass, DataColumn::deleted, DataColumn::sorting, DataColumn::sortcolumn});
    return sql;
}

// Bound by position in ExportNodes, 1 for name to 20 for password. The order differs from the
// folder statement: here link is 3 and comment is 5, while a folder has its comment at 3, so bind
// lists cannot be copied between the two.
const QString& exportBookmarkSQL()
{
    static const QString sql = InsertDataRowSQL({DataColumn::name,
                                                 DataColumn::folder,
                                                 DataColumn::link,
                                                 DataColumn::parent,
                                                 DataColumn::comment,
                                                 DataColumn::tag,
                                                 DataColumn::dateadded,
                                                 DataColumn::datemodified,
                                                 DataColumn::imageindex,
                                                 DataColumn::hits,
                                                 DataColumn::checkcode,
                                                 DataColumn::datecheck,
                                                 DataColumn::lastvisit,
                                                 DataColumn::bold,
                                                 DataColumn::color,
                                                 DataColumn::favorite,
                                                 DataColumn::portablebrowser,
                                                 DataColumn::deleted,
                                                 DataColumn::login,
                                                 DataColumn::password});
    return sql;
}

// Works on its own copy, so the record in the tree keeps its quotes. My "best" site is stored as
// My best site. Lookups must use the stripped text too, or a name with quotes would never match
// its stored row.
QString withoutQuotes(QString text)
{
    return text.remove(QLatin1Char('"'));
}

// The SQLite and cipher errors carry their text as a QString in Message(), so they are tried
// first; what() serves the rest, such as the runtime_error thrown in ExportTable.
QString errorDetail(const std::exception& error)
{
    if (const auto* sql = dynamic_cast<const SQLiteException*>(&error))
        return sql->Message();
    if (const auto* encode = dynamic_cast<const EncodeError*>(&error))
        return encode->Message();
    return QString::fromUtf8(error.what());
}

QString writeErrorText(const QString& filename, const QString& detail)
{
    return Localized(QStringLiteral("The collection file could not be written")) + QStringLiteral(": \"") +
           filename + QStringLiteral("\"\n") + detail;
}

// Gives a file built for a save its name; when that name is the collection's, the
// collection opens it.
bool publishNewFile(NewFile& file, CollectionConnection& connection)
{
    const QString& filename = file.FileName();
    QString error;
    if (!file.Publish(error)) {
        connection.ReportError(writeErrorText(filename, error));
        return false;
    }
    try {
        // A copy saved under some other name leaves the collection on the file it has.
        if (connection.FileName() == filename)
            connection.Open(filename);
    } catch (const SQLiteException& e) {
        connection.ReportError(CollectionOpenErrorText(filename, e.Message()));
        return false;
    }
    return true;
}

} // namespace

// The stack is popped from its end, so children A, B, C are pushed as C, B, A and come off as A,
// B, C. A folder's children land above its remaining siblings, which makes the walk depth first in
// tree order.
void CategoryStore::PushChildrenReversed(std::vector<std::pair<TreeNode*, qint64>>& stack,
                                          const TreeNode* node, qint64 parent)
{
    const auto& children = node->ChildList();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        stack.emplace_back(*it, parent);
}

CategoryStore::CategoryStore(CollectionConnection& connection, PasswordState& password, CategoryTree* tree,
                             TreeNode* trash)
    : fFile(connection), fPassword(password), fTree(tree), fTrash(trash),
      fVerifierIterations(PasswordVerifierIterations)
{
    // The handlers capture this, and the destructor writes to the tree again to remove them, so a
    // tree given here has to outlive the store.
    ConnectTreeEvents();
}

CategoryStore::~CategoryStore()
{
    DisconnectTreeEvents();
}

void CategoryStore::ConnectTreeEvents()
{
    // Without a tree there is nothing to listen to; RootNode() is then null and InCollection()
    // false.
    if (!fTree)
        return;
    CategoryTree* tree = fTree;
    tree->OnNodeMoving = [this, tree](TreeNode* node, TreeNode* target, AttachMode mode) {
        return vPVCategoryNodeMoving(tree, node, target, mode);
    };
    tree->OnNodeMoved = [this, tree](TreeNode* node) { vPVCategoryNodeMoved(tree, node); };
    tree->OnNodeCopied = [this, tree](TreeNode* node) { vPVCategoryNodeCopied(tree, node); };
    tree->OnFreeNode = [this, tree](TreeNode* node) { FreeNode(tree, node); };
    tree->OnNodeImported = [this, tree](TreeNode* node) { return InsertDataToBase(tree, node); };
}

// Has to clear each handler that ConnectTreeEvents sets: one left behind would call into a
// destroyed store at the tree's next event. A handler added there needs its line here.
void CategoryStore::DisconnectTreeEvents()
{
    if (!fTree)
        return;
    fTree->OnNodeMoving = nullptr;
    fTree->OnNodeMoved = nullptr;
    fTree->OnNodeCopied = nullptr;
    fTree->OnFreeNode = nullptr;
    fTree->OnNodeImported = nullptr;
}

// Asked of the connection at each use and not kept, because Open and Adopt can put another
// database in its place.
SQLiteDatabase* CategoryStore::Base() const
{
    return fFile.Base();
}

TreeNode* CategoryStore::RootNode() const
{
    return fTree ? fTree->GetFirst() : nullptr;
}

TreeNode* CategoryStore::TrashNode() const
{
    return fTrash;
}

// A node whose children have rows with a known parent: the collection root and the Trash
// (parent 0) and every stored folder of the collection. Below anything else (a special
// folder, a folder whose row could not be written) a row would land in the wrong place.
bool CategoryStore::IsStoredPlace(const TreeNode* parent) const
{
    if (!parent)
        return false;
    // These two have to be tested before the record: they count as parent 0 and need no row id of
    // their own.
    if (parent == RootNode() || parent == TrashNode())
        return true;
    const BookmarkRecord* record = NodeRecord(parent);
    return record && record->BrowserID() == 0 && record->IDIndex() > 0;
}

bool CategoryStore::InCollection(const TreeNode* node) const
{
    TreeNode* root = RootNode();
    // The root is compared on its own, since it is not among its own ancestors.
    return node && root && fTree && (node == root || fTree->HasAsParent(node, root));
}

// The root and the Trash share parent 0; the deleted flag of the row tells their contents apart. A
// folder without a record also gives 0, so a 0 alone does not prove a valid place: IsStoredPlace
// answers that.
qint64 CategoryStore::RowParent(const TreeNode* parent) const
{
    if (parent == RootNode() || parent == TrashNode())
        return 0;
    const BookmarkRecord* record = NodeRecord(parent);
    return record ? record->IDIndex() : 0;
}

void CategoryStore::ReportWriteError(const std::exception& error)
{
    QString reason;
    const auto* sql = dynamic_cast<const SQLiteException*>(&error);
    // A connection opened for reading refuses every write, at times before SQLite says
    // why (a file of an older layout lacks columns the write names).
    if ((sql && sql->IsReadOnlyMedium()) || (Base() && Base()->IsReadOnly())) {
        // Every write of a session on such a file fails the same way: one message.
        if (!fFile.TakeReadOnlyNotice())
            return;
        reason = ReadOnlyNoticeText() + QStringLiteral(".\n");
    }
    fFile.ReportError(Localized(QStringLiteral("The collection file could not be written")) +
                            QStringLiteral(": \"") + fFile.FileName() + QStringLiteral("\"\n") +
                            reason + errorDetail(error));
}

// Puts a read error and the undeciphered links into one message, and shows nothing when there is
// neither.
void CategoryStore::ReportLoadProblems(const LoadReport& report, const QString& filename)
{
    QStringList parts;
    if (!report.Error.isEmpty())
        parts << Localized(QStringLiteral("The collection file could not be read completely")) +
                     QStringLiteral(": \"") + filename + QStringLiteral("\"\n") + report.Error;
    if (!report.UnreadableLinks.isEmpty()) {
        // With 12 unreadable links the message lists the first ten names and "...", and still
        // gives the full count of 12.
        constexpr int Shown = 10;
        QStringList names = report.UnreadableLinks.mid(0, Shown);
        if (report.UnreadableLinks.size() > Shown)
            names << QStringLiteral("...");
        parts << Localized(QStringLiteral("The links of these bookmarks could not be deciphered")) +
                     QStringLiteral(" (%1): ").arg(report.UnreadableLinks.size()) +
                     names.join(QStringLiteral(", "));
    }
    if (!parts.isEmpty())
        fFile.ReportError(parts.join(QStringLiteral("\n\n")));
}

// ---- Loading ----

CategoryStore::LoadOutcome CategoryStore::ImportFromPVSQLite(const QString& filename, CategoryTree* tree,
                                                            TreeNode* root)
{
    // The rows come from the open connection; the name serves the existence check, the password
    // question and the messages. The caller therefore has to open the file before loading it.
    if (!QFileInfo::exists(filename) || !Base())
        return LoadOutcome::NoFile;
    QString verifier;
    try {
        verifier = GetPasswordKey(*Base());
    } catch (const SQLiteException& e) {
        fFile.ReportError(CollectionOpenErrorText(filename, e.Message()));
        return LoadOutcome::Refused;
    }
    QString key;
    if (verifier.isEmpty()) {
        fPassword.Clear();
    } else {
        // No handler, a cancelled question and a wrong password all end as an empty answer and are
        // refused below; only the wrong password gets a message of its own.
        std::optional<QString> answer;
        if (OnPasswordQuestion)
            answer = OnPasswordQuestion(filename, verifier);
        // The answer is tested here whatever the handler has checked, because a wrong key would
        // make the links unreadable.
        if (answer && !VerifierAcceptsKey(verifier, *answer)) {
            fFile.ReportError(Localized(QStringLiteral("Incorrect password")));
            answer.reset();
        }
        if (!answer) {
            fPassword.Clear();
            return LoadOutcome::Refused;
        }
        fPassword.SetPassword(*answer);
        fPassword.SetFieldSeal({}); // the last file's seal must not outlive it
        key = *answer;
        try {
            fPassword.SetFieldSeal(ReadFieldSeal(*Base(), key));
        } catch (const std::exception& e) {
            // Logins and passwords then stay as stored: unreadable, but never lost.
            fFile.ReportError(Localized(QStringLiteral("Logins and passwords cannot be read")) +
                                    QStringLiteral(": ") + errorDetail(e));
        }
    }
    // Loaded is returned even when some rows or links could not be read. Those problems are
    // reported by the call itself, and what could be read stays in the tree.
    LoadFromPVSQLite(tree, root, key, fPassword.FieldSeal(), filename);
    return LoadOutcome::Loaded;
}

void CategoryStore::LoadFromPVSQLite(CategoryTree* tree, TreeNode* root, const QString& key,
                                      const SealKeys& seal, const QString& filename)
{
    if (!Base())
        return;
    LoadReport report;
    {
        // This inner block ends both update brackets before the problems are reported, so the
        // message appears after the tree and the transaction have been released.
        TreeUpdate treeUpdate(tree);
        ConnectionUpdate transaction(fFile);
        const FaviconFolderSnapshot favicons;
        try {
            // One read of the table serves both passes. An error met while reading is kept as
            // text, so the rows gathered before it are still imported.
            DataRows rows = DataRows::Read(*Base());
            report.Error = rows.Error();
            // The flag selects the rows: false fills the collection root, true fills the Trash.
            ImportTrashNodes(tree, root, rows, {key, seal}, false, report);
            if (TrashNode())
                ImportTrashNodes(tree, TrashNode(), rows, {key, seal}, true, report);
        } catch (const std::exception& e) {
            // Nodes imported before the exception remain in the tree. This text replaces a read
            // error noted earlier.
            report.Error = errorDetail(e);
        }
    }
    // One hundredth of the highest visit count: 500 gives 5.
    partvisitcount = maxvisitcount * 0.01;
    tree->SetExpanded(root, true);
    ReportLoadProblems(report, filename);
}

// ---- Saving a whole tree ----

QString CategoryStore::AskSaveFileName() const
{
    QString name = Prompt()->GetSaveFileName(Localized(QStringLiteral("Save As")),
                                             QStringLiteral("Pinvault-Files (*.pvdb)"));
    // "links" becomes "links.pvdb", while "links.old" keeps its own suffix. An empty name stays
    // empty, so that a cancelled dialog is still recognised by the caller.
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".pvdb");
    return name;
}

// False covers both a cancelled dialog and a failed save; the failed save has already reported its
// error.
bool CategoryStore::SaveDialog(CategoryTree* tree)
{
    const QString name = AskSaveFileName();
    return !name.isEmpty() && SaveCollectionAs(tree, name);
}

// Moves the collection to the new name first and exports second, so that ExportTable finds the
// target to be the collection's own file. When either step fails, password, seal and file go back
// to what they were, and the result is false.
bool CategoryStore::SaveCollectionAs(CategoryTree* tree, const QString& fileName)
{
    // Must be a copy taken before Open changes the connection's file name, as it is the way back
    // after a failure.
    const QString previous = fFile.FileName();
    // Asking for the password of a protected target forgets the collection's own.
    const QString key = fPassword.Password();
    const SealKeys seal = fPassword.FieldSeal();
    try {
        fFile.Open(fileName);
        TreeUpdate update(tree);
        if (ExportTable(tree, RootNode(), key, fileName))
            return true;
    } catch (const SQLiteException& e) {
        fFile.ReportError(CollectionOpenErrorText(fileName, e.Message()));
    }
    fPassword.SetPassword(key);
    fPassword.SetFieldSeal(seal);
    try {
        fFile.Open(previous);
    } catch (const SQLiteException& e) {
        fFile.ReportError(CollectionOpenErrorText(previous, e.Message()));
    }
    return false;
}

// The key the links of a save into an existing file are enciphered with: the file's own.
// A file without password takes plain links whatever the collection's password; a file
// with another password than the collection's is only written when its own is given,
// as links enciphered with a key the file does not know could never be read again.
std::optional<QString> CategoryStore::FileKeyForSave(SQLiteDatabase& base, const QString& filename,
                                                      const QString& key)
{
    // The result has three meanings: an empty string is a file without password that takes plain
    // links, a text is the key to encipher with, and nullopt means the file must not be written.
    // Empty and nullopt must not be treated alike.
    const QString verifier = GetPasswordKey(base);
    if (verifier.isEmpty())
        return QString();
    // The collection's key is tried first, so the user is asked only when it does not fit the
    // file.
    if (!key.isEmpty() && VerifierAcceptsKey(verifier, key))
        return key;
    if (OnPasswordQuestion)
        if (std::optional<QString> answer = OnPasswordQuestion(filename, verifier))
            if (VerifierAcceptsKey(verifier, *answer))
                return answer;
    return std::nullopt;
}

// Writes the content of node, not node itself, into filename. There are three sources for the
// database: the open connection when it already has that name, an existing file opened here, or a
// new file built under a work name. The key is settled before the first row is written, so a
// refused password leaves an existing file without new rows.
bool CategoryStore::ExportTable(CategoryTree* tree, TreeNode* node, const QString& key,
                                 const QString& filename)
{
    // Owns the database when it is not the collection's connection. It has to outlive base, which
    // may point to it.
    SQLiteDatabase own;
    SQLiteDatabase* base = Base();
    std::optional<QString> fileKey;
    SealKeys seal;
    // A file this save makes is built whole beside its name and appears only once written.
    std::optional<NewFile> made;
    try {
        if (!base || base->FileName() != filename) {
            if (QFileInfo::exists(filename)) {
                own = OpenCollectionDatabase(filename);
                fileKey = FileKeyForSave(own, filename, key);
            } else {
                made.emplace(filename);
                // The throw ends in the catch below, so an unusable folder is reported like a file
                // that cannot be opened.
                if (!made->IsValid())
                    throw std::runtime_error("no file can be made in its folder");
                own = CreateCollectionFile(made->WorkName());
                // The verifier and, with a key, the seal parameters go in before the rows, since
                // ReadFieldSeal below reads from this same file to derive the seal for logins and
                // passwords.
                WritePasswordVerifier(own, MakePasswordVerifier(key, fVerifierIterations));
                if (!key.isEmpty())
                    WriteFieldSealParameters(own, MakeFieldSealParameters(fVerifierIterations));
                fileKey = key;
            }
            // The collection's own file was not open under this name, so the connection takes over
            // the database just opened. The move empties own, which is why base is fetched again.
            // A new file is excluded: it still has its work name and is opened by publishNewFile.
            if (!made && fFile.FileName() == filename) {
                fFile.Adopt(std::move(own), filename);
                base = Base();
            } else {
                base = &own;
            }
        } else {
            fileKey = FileKeyForSave(*base, filename, key);
        }
        // Without a key nothing is derived; the refusal is reported after the try block.
        if (fileKey)
            seal = ReadFieldSeal(*base, *fileKey);
    } catch (const std::exception& e) {
        fFile.ReportError(CollectionOpenErrorText(filename, errorDetail(e)));
        return false;
    }
    if (!fileKey) {
        fFile.ReportError(Localized(QStringLiteral("The collection file has another password")) +
                                QStringLiteral(": \"") + filename + QStringLiteral("\"\n") +
                                Localized(QStringLiteral("Nothing was saved.")));
        return false;
    }
    try {
        // What was written before a failure stays in the file.
        SQLiteTransaction transaction(*base, SQLiteTransaction::tpCommitOnFailure);
        // Holds the rows already in the file, so that the export can skip them.
        ExportIndex table = ExportIndex::Read(*base);
        // Parent 0 makes the children of node the top-level rows.
        ExportNodes(tree, table, node, *base, 0, *fileKey, seal);
        transaction.Commit();
    } catch (const std::exception& e) {
        fFile.ReportError(writeErrorText(filename, errorDetail(e)));
        // A new file is not published on this path, so its name does not appear with half the
        // content.
        return false;
    }
    if (made) {
        // Closed before publishing, as the file is about to get its final name and an open
        // database can block that on Windows. The statements and the transaction ended with the
        // try block above.
        own.Close();
        if (!publishNewFile(*made, fFile))
            return false;
    }
    // Later live writes into the collection's file must use the seal it now has.
    if (fFile.FileName() == filename)
        fPassword.SetFieldSeal(seal);
    return true;
}

// Merges the tree into the file: it adds missing rows but neither updates nor deletes existing
// ones. A folder is matched by parent and name, a bookmark by parent, name and stored link. The
// explicit stack keeps deep trees from using up the call stack, and each entry carries the row id
// its node goes under, so a folder has its id before its children are handled.
void CategoryStore::ExportNodes(CategoryTree*, ExportIndex& table, TreeNode* node,
                                 SQLiteDatabase& base, qint64 parent, const QString& key,
                                 const SealKeys& seal)
{
    std::vector<std::pair<TreeNode*, qint64>> stack;
    PushChildrenReversed(stack, node, parent);
    while (!stack.empty()) {
        // Taken by value: a reference into the vector would dangle after pop_back.
        const auto [child, parentId] = stack.back();
        stack.pop_back();
        BookmarkRecord* record = NodeRecord(child);
        // A node without a record is left out with its whole subtree, because its children are
        // never pushed.
        if (!record)
            continue;
        const QString name = withoutQuotes(record->Name());
        // Top-level rows are the root's content only while their flag says so.
        const bool deleted = parentId != 0 && record->Deleted();
        if (record->Folder()) {
            // 0 means not found. A folder that is found keeps its stored comment, colour and
            // sorting; only its id is used.
            qint64 id = table.FindFolder(parentId, name);
            if (id == 0) {
                SQLiteCachedStatement q = base.Cached(exportFolderSQL());
                q->BindText(1, name)
                    .BindInt64(2, 1)
                    .BindText(3, withoutQuotes(record->Comment()))
                    .BindInt64(4, parentId)
                    .BindText(5, withoutQuotes(record->Tag()))
                    .BindInt64(6, DateTimeToField(record->DateAdded()))
                    .BindInt64(7, DateTimeToField(record->DateModified()))
                    .BindInt64(8, BooleanToField(record->Bold()))
                    .BindInt64(9, ColorToField(record->Color()))
                    .BindInt64(10, BooleanToField(record->FolderPass()))
                    .BindInt64(11, BooleanToField(deleted))
                    .BindInt64(12, record->Sorting())
                    .BindInt64(13, record->SortColumn())
                    .Execute();
                // Has to be read right after the insert, before another row changes it.
                id = base.LastInsertRowID();
                // A second sibling folder of the same name then finds this row, and the contents
                // of both end up in one folder.
                table.AddFolder(parentId, name, id);
            }
            // Runs for new and found folders alike. If "News" has id 12, its children are written
            // with parent 12.
            PushChildrenReversed(stack, child, id);
            continue;
        }
        QString link = record->Link();
        if (link.contains(QLatin1Char('"'))) {
            link.remove(QLatin1Char('"'));
            // Unlike the name and comment, the cleaned link goes back into the record, so that
            // tree and file hold the same address.
            record->SetLink(link);
        }
        // The index is compared with the stored form, so the link is enciphered before the lookup.
        const QString stored = IsBlankText(key) ? link : Encrypt(link, key);
        if (table.HasBookmark(parentId, name, stored))
            continue;
        SQLiteCachedStatement q = base.Cached(exportBookmarkSQL());
        q->BindText(1, name)
            .BindInt64(2, 0)
            .BindText(3, stored)
            .BindInt64(4, parentId)
            .BindText(5, withoutQuotes(record->Comment()))
            .BindText(6, withoutQuotes(record->Tag()))
            .BindInt64(7, DateTimeToField(record->DateAdded()))
            .BindInt64(8, DateTimeToField(record->DateModified()))
            .BindInt64(9, record->ImageIndex())
            .BindInt64(10, record->Hits())
            .BindInt64(11, record->CheckCode())
            .BindInt64(12, DateTimeToField(record->DateCheck()))
            .BindInt64(13, DateTimeToField(record->LastVisit()))
            .BindInt64(14, BooleanToField(record->Bold()))
            .BindInt64(15, ColorToField(record->Color()))
            .BindInt64(16, BooleanToField(record->Favorite()))
            .BindInt64(17, BooleanToField(record->PortableBrowser()))
            .BindInt64(18, BooleanToField(deleted))
            .BindText(19, SealField(SecretField::Login, record->Login(), seal))
            .BindText(20, SealField(SecretField::Password, record->Password(), seal))
            .Execute();
        // Keeps a second bookmark with the same parent, name and stored link in this tree from
        // being written again.
        table.AddBookmark(parentId, name, stored);
    }
}
