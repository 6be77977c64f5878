/*
 * Ties a bookmark tree to the collection file behind it and to the program's INI file.
 * Construction runs ReadIni, which settles the paths, tries to open the last file and builds the
 * fixed top-level folders; only then is the CategoryStore made that loads and writes records.
 * OpenPVBookmarks switches files by clearing the tree, opening, backing up and importing, and
 * falls back to MakeUnsaved when opening throws or the import is refused. The free functions
 * translate between nodes and backslash paths, work out the anchor folder for relative paths, and
 * name and remove backups.
 */
#include "store/BookmarkCollection.h"

#include "common/Globals.h"
#include "common/INI.h"
#include "common/UserPrompt.h"
#include "common/ClearName.h"
#include "model/CategoryTree.h"
#include "settings/LanguageFile.h"
#include "store/CategoryStore.h"
#include "store/CollectionFile.h"
#include "store/sqlite/SQLiteDatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringView>

#include <vector>

namespace {

QString iniFileName()
{
    return ProgramDirectory + QStringLiteral("Pinvault.ini");
}

QString withDelimiter(const QString& folder)
{
    return folder.endsWith('/') ? folder : folder + '/';
}

QString withoutDelimiter(const QString& folder)
{
    // The size test leaves the file system root "/" as it is instead of making it empty.
    return folder.size() > 1 && folder.endsWith('/') ? folder.left(folder.size() - 1) : folder;
}

// The folder part of a name, with its trailing delimiter ("/a/b/" for "/a/b/c").
QString folderPart(const QString& name)
{
    const int slash = name.lastIndexOf('/');
    return slash < 0 ? QString() : name.left(slash + 1);
}

// The parent of the anchor folder: the anchor without its trailing delimiter, reduced
// to its folder part.
QString anchorParent()
{
    // For the anchor "/media/stick/" this gives "/media/", with the delimiter, so a relative name
    // can be appended directly. Without an anchor it is empty, which callers take as "no relative
    // paths".
    return FullPathToRelativePathParent.isEmpty()
               ? QString()
               : folderPart(withoutDelimiter(FullPathToRelativePathParent));
}

bool pathExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

QDateTime creationTime(const QFileInfo& info)
{
    // Not every file system records a birth time; the time of the last change stands in for it.
    const QDateTime born = info.birthTime();
    return born.isValid() ? born : info.lastModified();
}

} // namespace

BookmarkCollection::BookmarkCollection(CategoryTree* tree) : fvt(tree)
{
    // ReadIni has to come first, because it creates the trash node that the store is given.
    // Nothing called from it may use fStore, which does not exist yet.
    ReadIni();
    fStore = std::make_unique<CategoryStore>(fConnection, fPassword, fvt, fTrashNode);
}

BookmarkCollection::~BookmarkCollection()
{
    // Skipped if WriteIni has already run. Otherwise the tree must still be alive here, as
    // WriteIni reads its focused node and a check state.
    if (!fIniWritten)
        WriteIni();
    // The store was given fConnection and fPassword, so it goes before the members are destroyed.
    fStore.reset();
}

void BookmarkCollection::ReadIni()
{
    const IniFile ini(iniFileName());
    fSelectedCategory =
        ini.ReadString(QStringLiteral("PROGRAM"), QStringLiteral("SELECTED"), QStringLiteral("\\"));
    ProgramDirectoryRelative =
        ini.ReadString(QStringLiteral("PATH"), QStringLiteral("RELATIVEPATH"), QString());
    QString fileName = ini.ReadString(QStringLiteral("BOOKMARK"), QStringLiteral("FILE"), QString());
    UseRelativePath = ini.ReadBool(QStringLiteral("PATH"), QStringLiteral("USERELATIVE"), false);
    // The stored name is relative to the parent of the anchor: with the anchor "/media/stick/",
    // the entry "stick/data/my.pvdb" becomes "/media/stick/data/my.pvdb". If no anchor is found,
    // the name stays as it was read.
    if (UseRelativePath) {
        FullPathToRelativePathParent = GetPathToRelativePathParent(ProgramDirectoryRelative);
        fileName = anchorParent() + fileName;
    }
    // Only collection files are opened; anything else starts an unsaved, empty collection.
    if (!fileName.endsWith(QStringLiteral(".pvdb"), Qt::CaseSensitive))
        fileName.clear();
    try {
        SetBookmarkFileName(fileName);
    } catch (const SQLiteException& e) {
        // The program starts with an empty, unsaved collection instead.
        ReportError(CollectionOpenErrorText(fileName, e.Message()));
    }
    // Comes after the attempt to open, because the root's caption and path are taken from
    // BookmarkFileName().
    BuildTopLevel(ini.ReadBool(QStringLiteral("CAPTURE"), QStringLiteral("CLIPBOARD"), false));
    fBrowserClipboardID = 100;
}

// Adds a folder the user cannot edit; a null parent puts it at the top level.
TreeNode* BookmarkCollection::AddSpecialFolder(TreeNode* parent, const QString& caption)
{
    auto* record = new BookmarkRecord;
    record->SetName(caption);
    record->SetFolder(true);
    record->SetEditable(false);
    return fvt->AddChild(parent, record);
}

void BookmarkCollection::BuildTopLevel(bool captureClipboard)
{
    TreeUpdate update(fvt);
    // The root must be the first node added, since RootNode() and the functions that open and save
    // simply take the tree's first node.
    CreateRootNode(fvt, Localized(QStringLiteral("Bookmarks")), BookmarkFileName(), false);
    fFavoriteNode = AddSpecialFolder(nullptr, Localized(QStringLiteral("Favorites")));
    fMonitoring = AddSpecialFolder(nullptr, Localized(QStringLiteral("Monitoring")));
    fClipboardCapture = AddSpecialFolder(fMonitoring, Localized(QStringLiteral("Clipboard")));
    // The check box itself holds the clipboard setting while the program runs; WriteIni reads it
    // back from the node.
    fvt->SetCheckType(fClipboardCapture, TreeNode::ctCheckBox);
    fvt->SetCheckState(fClipboardCapture,
                       captureClipboard ? TreeNode::csCheckedNormal : TreeNode::csUncheckedNormal);
    fReportsNode = AddSpecialFolder(nullptr, Localized(QStringLiteral("Reports")));
    fMostVisitedNode = AddSpecialFolder(fReportsNode, Localized(QStringLiteral("Most visited")));
    fDeadLinksNode = AddSpecialFolder(fReportsNode, Localized(QStringLiteral("Dead links")));
    fSearchResultNode = AddSpecialFolder(nullptr, Localized(QStringLiteral("Search result")));
    fTrashNode = AddSpecialFolder(nullptr, Localized(QStringLiteral("Trash")));
    NodeRecord(fTrashNode)->SetDeleted(true);
    fSeparator = AddSpecialFolder(nullptr, QString());
}

TreeNode* BookmarkCollection::RootNode() const
{
    return fvt->GetFirst();
}

// Stores the paths, the clipboard switch and the selected node. Each write stands before "&& ok",
// so a failed one does not keep the following ones from being tried, yet the result still tells of
// it.
bool BookmarkCollection::WriteIni()
{
    IniFile ini(iniFileName());
    bool ok = ini.WriteBool(QStringLiteral("PATH"), QStringLiteral("USERELATIVE"), UseRelativePath);
    const QString parent = anchorParent();
    // With the parent "/media/" and the program in "/media/stick/app/" the result is "stick/app".
    // The delimiter added below makes it "stick/app/", the form GetPathToRelativePathParent needs
    // to put a program path together.
    ProgramDirectoryRelative =
        parent.isEmpty() ? ProgramDirectory : QDir(parent).relativeFilePath(ProgramDirectory);
    if (!ProgramDirectoryRelative.isEmpty() && !ProgramDirectoryRelative.endsWith('/'))
        ProgramDirectoryRelative += '/';
    ok = ini.WriteString(QStringLiteral("PATH"), QStringLiteral("RELATIVEPATH"), ProgramDirectoryRelative) &&
         ok;
    QString fileName = BookmarkFileName();
    // Made relative only if there is a parent to resolve it against at the next start; otherwise
    // the name is written as it is.
    if (UseRelativePath && !parent.isEmpty() && !fileName.isEmpty())
        fileName = QDir(parent).relativeFilePath(fileName);
    ok = ini.WriteString(QStringLiteral("BOOKMARK"), QStringLiteral("FILE"), fileName) && ok;
    const bool capture = fClipboardCapture && fClipboardCapture->fCheckState == TreeNode::csCheckedNormal;
    ok = ini.WriteBool(QStringLiteral("CAPTURE"), QStringLiteral("CLIPBOARD"), capture) && ok;
    ok = ini.WriteString(QStringLiteral("PROGRAM"), QStringLiteral("SELECTED"),
                         PathNode(fvt, fvt->FocusedNode())) &&
         ok;
    // Set even after a failure, so the destructor does not write a second time.
    fIniWritten = true;
    return ok;
}

bool BookmarkCollection::OptimizeDatabase()
{
    // Without an open database there is nothing to do, which counts as success. SQLite refuses
    // VACUUM inside a transaction, so none may be open on this connection.
    if (!Base())
        return true;
    try {
        Base()->ExecSQL(QStringLiteral("VACUUM"));
    } catch (const SQLiteException& e) {
        fStore->ReportWriteError(e);
        return false;
    }
    return true;
}

bool BookmarkCollection::IsEmptyNodes(const TreeNode* node) const
{
    // Monitoring and its clipboard folder are left to IsSpecialNodes, and the separator belongs to
    // neither group. Null gives false in both.
    return node && (node == fFavoriteNode || node == fReportsNode || node == fDeadLinksNode ||
                    node == fMostVisitedNode || node == fSearchResultNode || node == fTrashNode);
}

bool BookmarkCollection::IsSpecialNodes(const TreeNode* node) const
{
    return node && (node == fClipboardCapture || node == fMonitoring);
}

bool BookmarkCollection::Contains(const TreeNode* node) const
{
    const TreeNode* root = RootNode();
    // Favorites, Trash and the other fixed folders are siblings of the root, not children, so they
    // and their contents are not part of the collection here.
    return root && node && (node == root || fvt->HasAsParent(node, root));
}

// Replaces the tree's contents with those of the given file. The old nodes go first, including
// those in the trash, so a file that cannot be opened leaves an empty collection and not the
// previous one.
void BookmarkCollection::OpenPVBookmarks(CategoryTree* tree, const QString& filename)
{
    TreeNode* root = tree->GetFirst();
    if (root) {
        TreeUpdate update(tree);
        tree->DeleteChildren(root);
        tree->DeleteChildren(fTrashNode);
        NodeRecord(root)->SetName(pathExists(filename) ? filename : Localized(QStringLiteral("Bookmarks")));
        NodeRecord(root)->SetPath(filename);
    }
    maxvisitcount = 0;
    partvisitcount = 0;
    // A file that is already open under this name is not opened again, only imported anew.
    bool opened = Base() && BookmarkFileName() == filename;
    // A different name is always handed over, even if no such file exists. The same name is tried
    // again only if the file is there, for example after an earlier attempt failed.
    if (!opened && (BookmarkFileName() != filename || pathExists(filename))) {
        try {
            SetBookmarkFileName(filename);
            opened = Base() != nullptr;
        } catch (const SQLiteException& e) {
            ReportError(CollectionOpenErrorText(filename, e.Message()));
            MakeUnsaved(tree);
        }
    }
    if (opened) {
        if (UseBackup) {
            // A backup that cannot be made is skipped: opening matters more.
            const QString backup = BackupFilePath(QStringLiteral("pvdb"), filename, QString());
            // QFile::copy does not overwrite, and two openings within the same second produce the
            // same backup name.
            QFile::remove(backup);
            // Old backups are thinned out only once the new copy exists, so a failed copy costs
            // none of them.
            if (QFile::copy(filename, backup))
                DeleteBackup(QStringLiteral("pvdb"), backup);
        }
        // The backup has been made by now, so it holds the file as it was before the import.
        if (fStore->ImportFromPVSQLite(filename, tree, root) == CategoryStore::LoadOutcome::Refused)
            MakeUnsaved(tree);
    }
    root = tree->GetFirst();
    tree->ClearSelection();
    tree->SetSelected(root, true);
    tree->SetFocusedNode(root);
}

// Leaves the collection without a file: the name is emptied, the root and the trash lose their
// children, and the root gets its neutral caption and an empty path. The root node itself and the
// other fixed folders stay, so pointers to them remain valid.
void BookmarkCollection::MakeUnsaved(CategoryTree* tree)
{
    try {
        SetBookmarkFileName(QString());
    } catch (...) {
        // No file: nothing is opened, nothing can fail.
    }
    TreeNode* root = tree->GetFirst();
    if (!root)
        return;
    TreeUpdate update(tree);
    tree->DeleteChildren(root);
    tree->DeleteChildren(fTrashNode);
    NodeRecord(root)->SetName(Localized(QStringLiteral("Bookmarks")));
    NodeRecord(root)->SetPath(QString());
    tree->InvalidateNode(root);
}

// Returns whether the caller may go on with what would discard the collection. The question comes
// up only if the root has children and the collection's file does not exist.
bool BookmarkCollection::SaveBookmarksQuestion(CategoryTree* tree)
{
    TreeNode* root = tree->GetFirst();
    if (!root || root->ChildCount() == 0 || QFileInfo::exists(BookmarkFileName()))
        return true;
    switch (
        Prompt()->QuestionYesNoCancel(Localized(QStringLiteral("Do you want to save the changes")) + '?')) {
    case UserPrompt::Cancel:
        return false;
    case UserPrompt::Yes: {
        // A cancelled file dialog goes on as No does; a save that failed stops what was
        // to follow, which would discard the collection.
        const QString name = fStore->AskSaveFileName();
        return name.isEmpty() || fStore->SaveCollectionAs(tree, name);
    }
    case UserPrompt::No:
        return true;
    }
    return true;
}

TreeNode* CreateRootNode(CategoryTree* tree, const QString& rootName, const QString& path,
                             bool otherBookmarks)
{
    auto* record = new BookmarkRecord;
    // The path serves as the caption only while the file exists; a name that is empty or leads
    // nowhere shows rootName, though the path is recorded either way.
    record->SetName(pathExists(path) ? path : rootName);
    record->SetPath(path);
    record->SetFolder(true);
    record->SetEditable(false);
    record->SetColor(0);
    record->SetOtherBookmarks(otherBookmarks);
    return tree->AddChild(nullptr, record);
}

// Returns the child of that name if there is one and creates a folder otherwise, so repeated
// imports share folders. Without a parent it works below the tree's first node; in an empty tree
// it returns null.
TreeNode* CreateFolderForImport(CategoryTree* tree, CategoryStore* store, const QString& name, TreeNode* parent,
                                bool bold, bool editable, bool deleted, int id)
{
    if (!parent)
        parent = tree->GetFirst();
    if (!parent)
        return nullptr;
    // Names are compared without regard to case, so "News" finds "news". A match is returned
    // unchanged: bold, editable, deleted and id apply to new folders only. An empty name is not
    // searched for and gets a new folder each time.
    if (!name.isEmpty()) {
        for (TreeNode* child : parent->ChildList()) {
            const BookmarkRecord* r = NodeRecord(child);
            if (r && r->Name().compare(name, Qt::CaseInsensitive) == 0)
                return child;
        }
    }
    auto* record = new BookmarkRecord;
    record->SetName(name);
    record->SetFolder(true);
    record->SetBold(bold);
    record->SetEditable(editable);
    record->SetDeleted(deleted);
    TreeNode* node = tree->AddChild(parent, record);
    // Only an id of 0 leads to a database record, and only if a store is given. If the insert
    // fails the node is removed again, so the tree does not show a folder the database lacks.
    if (id == 0) {
        record->SetBrowserID(0);
        if (store && !store->InsertDataToBase(tree, node)) {
            tree->DeleteNode(node);
            return nullptr;
        }
    }
    return node;
}

// Joins the captions from the top level down to the node, each closed by a backslash: C in B in A
// gives "A\B\C\". The walk stops at tree->RootNode(), the parent of the top-level nodes, which is
// not the node BookmarkCollection::RootNode() returns. For that node or for null the result is a
// single backslash.
QString PathNode(const CategoryTree* tree, const TreeNode* node)
{
    QStringList captions;
    for (const TreeNode* n = node; n && n != tree->RootNode(); n = n->Parent) {
        const BookmarkRecord* r = NodeRecord(n);
        captions.prepend(r ? r->Name() : QString());
    }
    if (captions.isEmpty())
        return QStringLiteral("\\");
    QString path;
    for (const QString& caption : captions)
        path += caption + '\\';
    return path;
}

namespace {

// Whether `path` goes on at `from` with `name` and a backslash.
bool continuesWith(const QString& path, qsizetype from, const QString& name)
{
    // The backslash must follow the name directly, so "Ab" does not match the start of "Abc\".
    // Testing it first also avoids comparing most names in full. Case matters here.
    const qsizetype end = from + name.size();
    return end < path.size() && path[end] == QLatin1Char('\\') &&
           QStringView(path).mid(from).startsWith(name);
}

// Tree order visits a parent before its subtree and an earlier sibling's subtree before a
// later sibling, so descending only into nodes whose path begins the wanted one finds the
// same first match as walking every node. The search keeps its own stack and compares in
// place, never building a path: folders may nest far deeper than the call stack allows,
// and their paths grow with the nesting.
TreeNode* findPath(TreeNode* root, const QString& path)
{
    struct TLevel
    {
        TreeNode* Parent;
        size_t NextChild;
        qsizetype Matched; // length of `path` that names Parent
    };
    std::vector<TLevel> levels{{root, 0, 0}};
    while (!levels.empty()) {
        // This reference becomes invalid at the push_back below, which may move the vector's
        // elements, so it must not be used after that.
        TLevel& level = levels.back();
        if (level.NextChild >= level.Parent->ChildList().size()) {
            // Going back to the parent level lets a later sibling of the same name be tried: of
            // two folders "A", the second is searched if the first holds no "B".
            levels.pop_back();
            continue;
        }
        TreeNode* child = level.Parent->ChildList()[level.NextChild++];
        const BookmarkRecord* r = NodeRecord(child);
        const QString name = r ? r->Name() : QString();
        if (!continuesWith(path, level.Matched, name))
            continue;
        // Counts the backslash too. For "A\B\" the child A gives 0 + 1 + 1 = 2 and is descended
        // into; its child B gives 2 + 1 + 1 = 4, the length of the path, and is the result.
        const qsizetype matched = level.Matched + name.size() + 1;
        if (matched == path.size())
            return child;
        levels.push_back({child, 0, matched});
    }
    return nullptr;
}

} // namespace

TreeNode* SetPathNode(CategoryTree* tree, const QString& path, bool select, bool scroll)
{
    TreeNode* node = nullptr;
    {
        // The block ends the update before the node is selected and scrolled to. If nothing is
        // found, selection and scroll position stay as they are and null is returned.
        TreeUpdate update(tree);
        node = findPath(tree->RootNode(), path);
    }
    if (node && select)
        tree->SetSelected(node, true);
    if (node && scroll)
        tree->ScrollIntoView(node);
    return node;
}

QString GetFirstFolderFromPath(const QString& path)
{
    // "stick/app/" gives "stick/" with its delimiter; a name without a slash comes back whole.
    const int slash = path.indexOf('/');
    return slash < 0 ? path : path.left(slash + 1);
}

// Finds the anchor by climbing from the program file until folder + relative path + program name
// spells the program's own path. For "/media/stick/app/prog" and "stick/app/" that happens at
// "/media/", and the result is "/media/stick/". If no folder fits, for instance after the
// program's folder was renamed, the result is empty.
QString GetPathToRelativePathParent(const QString& relativePath)
{
    if (relativePath.trimmed().isEmpty())
        return relativePath;
    QString relative = relativePath;
    // WriteIni stores an absolute directory when there is no anchor. Without its leading slash it
    // still fits, at the folder "/".
    if (relative.startsWith('/'))
        relative.remove(0, 1);
    const QString program = ProgramFileName;
    const QString programName = QFileInfo(program).fileName();
    QString current = program;
    for (;;) {
        current = folderPart(withoutDelimiter(current));
        if (current.isEmpty())
            return QString();
        if (current + relative + programName == program)
            return current + GetFirstFolderFromPath(relative);
        // The folder part of "/" is "/" again, so the loop would not end without this test.
        if (current == QStringLiteral("/"))
            return QString();
    }
}

QString BackupFilePath(const QString& ext, const QString& filename, const QString& folder)
{
    const QDateTime now = DateTimeToQDateTime(Now());
    const QLocale locale = QLocale::system();
    // The stamp contains colons and, in many locales, slashes, so it goes through ClearName before
    // it becomes part of a file name. It is exact to the second.
    const QString stamp =
        locale.toString(now.date(), QLocale::ShortFormat) + ' ' + now.toString(QStringLiteral("HH:mm:ss"));
    // BackupFolder and folder are joined as they are, so BackupFolder has to bring its own
    // delimiter if folder is not empty. completeBaseName drops only the last extension:
    // "my.old.pvdb" gives "my.old".
    return withDelimiter(BackupFolder + folder) + QFileInfo(filename).completeBaseName() + '-' +
           ClearName(stamp, '-') + '.' + ext;
}

int CountFiles(const QString& folder, const QString& ext)
{
    const QDir dir(folder);
    const QStringList pattern{QStringLiteral("*.") + ext};
    // Hidden files count as well, as they do in DeleteBackup's own listing.
    int count = int(dir.entryList(pattern, QDir::Files | QDir::Hidden).size());
    for (const QString& sub : dir.entryList(pattern, QDir::Dirs | QDir::NoDotAndDotDot))
        count += CountFiles(dir.filePath(sub), ext);
    return count;
}

void DeleteBackup(const QString& ext, const QString& path)
{
    // Only the folder of the path matters; the backup just made counts towards the limit like any
    // other file there.
    const QString folder = QFileInfo(path).path();
    bool valid = false;
    // MaxBackup is text: "3" gives 3, while "abc", "0" and "-2" give 5.
    int limit = MaxBackup.toInt(&valid);
    if (!valid || limit <= 0)
        limit = 5; // a damaged setting must not wipe every backup
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({QStringLiteral("*.") + ext}, QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (int i = 0; i < names.size(); ++i) {
        // Counted anew from the disk in each pass, so a file that could not be deleted is still
        // included.
        if (CountFiles(folder, ext) <= limit)
            return;
        // The names were listed once, before the loop, so they may include files that an earlier
        // pass has deleted.
        if (!QFileInfo::exists(dir.filePath(names[i])))
            continue;
        QString oldest;
        QDateTime oldestTime;
        for (int j = i; j < names.size(); ++j) {
            const QFileInfo info(dir.filePath(names[j]));
            if (!info.exists())
                continue;
            const QDateTime created = creationTime(info);
            // The first existing file is taken without comparing, as oldestTime is not set yet; of
            // files with equal times the earlier listed one is kept as the candidate.
            if (oldest.isEmpty() || created < oldestTime) {
                oldest = info.filePath();
                oldestTime = created;
            }
        }
        QFile::remove(oldest); // a file that can no longer be deleted is passed over
    }
}
