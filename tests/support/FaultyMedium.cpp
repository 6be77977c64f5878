/*
 * Puts a copy of SQLite's default file layer in its place, changed only in how files are opened.
 * The object's methods just fill a shared set of rules, and openFile reads them whenever SQLite
 * opens a file: it refuses the open, makes it read-only, or swaps in a method table whose writes
 * fail. A rule therefore acts on files opened after it was set, not on those already open.
 */
#include "FaultyMedium.h"

#include <QFileInfo>
#include <QSet>

#include <sqlite3.h>

namespace {

struct Rules
{
    QSet<QString> protectedFiles;
    QSet<QString> protectedFolders;
    QSet<QString> fullFolders;
};

Rules rules;
sqlite3_vfs* replaced = nullptr;
sqlite3_vfs medium;
// The replaced layer's methods of a file in a full folder, with writes refused.
sqlite3_io_methods fullMethods;

// Rules and opened names both pass through here, so a symlinked path still matches its rule. Qt
// gives an empty canonical path for a file that does not exist, hence the absolute path instead.
QString canonical(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
}

// Whether the file `name` lies in one of `folders` or below one of them: a file a save
// builds in a folder of its own beside its name is on the same medium.
bool isBelowAnyOf(const QSet<QString>& folders, const char* name)
{
    // Climbs one parent at a time, from /tmp/a/b to /tmp/a, /tmp and /, and stops at the root,
    // which is its own parent.
    for (QString folder = canonical(QFileInfo(QString::fromUtf8(name)).absolutePath());;) {
        if (folders.contains(folder))
            return true;
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            return false;
        folder = parent;
    }
}

int refuseWrite(sqlite3_file*, const void*, int, sqlite3_int64)
{
    return SQLITE_FULL;
}

int openFile(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    // SQLite passes a null name for its unnamed temporary files; no rule applies to those.
    if (name) {
        const QString fileName = QString::fromUtf8(name);
        const bool creates = !QFileInfo::exists(fileName);
        if (creates && isBelowAnyOf(rules.protectedFolders, name))
            return SQLITE_CANTOPEN;
        if ((flags & SQLITE_OPEN_MAIN_DB) && rules.protectedFiles.contains(canonical(fileName)))
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int rc = replaced->xOpen(replaced, name, file, flags, outFlags);
    if (rc == SQLITE_OK && name && file->pMethods && isBelowAnyOf(rules.fullFolders, name)) {
        // Only xWrite differs from the real table, so reading and locking such a file go on as
        // usual.
        fullMethods = *file->pMethods;
        fullMethods.xWrite = refuseWrite;
        file->pMethods = &fullMethods;
    }
    return rc;
}

} // namespace

FaultyMedium::FaultyMedium()
{
    replaced = sqlite3_vfs_find(nullptr);
    medium = *replaced;
    medium.zName = "faulty-medium";
    medium.pNext = nullptr;
    medium.xOpen = openFile;
    sqlite3_vfs_register(&medium, 1);
}

FaultyMedium::~FaultyMedium()
{
    // The old default returns before the copy is taken off the list, so there is a default layer
    // throughout.
    sqlite3_vfs_register(replaced, 1);
    sqlite3_vfs_unregister(&medium);
    rules = Rules();
}

void FaultyMedium::ProtectFile(const QString& fileName)
{
    rules.protectedFiles.insert(canonical(fileName));
}

void FaultyMedium::ProtectFolder(const QString& folder)
{
    rules.protectedFolders.insert(canonical(folder));
}

void FaultyMedium::FillFolder(const QString& folder)
{
    rules.fullFolders.insert(canonical(folder));
}
