#pragma once

#include "browsers/ImportPlacer.h"

#include <QString>

class CategoryTree;
struct TreeNode;

// Reads the Firefox database file `Filename` (a copy this program owns; it may be opened and
// its WAL replayed) below `toNode`. Every record gets BrowserID `IDIndex` and is editable
// exactly when `IDIndex` is 0; only then are the new nodes stored in the collection file.
// `Error` is set when the file is no Firefox database (also when moz_bookmarks or moz_places
// has a computed column); descriptions are read only from annotation tables of stored columns.
ImportResult LoadSQLite(CategoryTree* VT, TreeNode* toNode, const QString& Filename, int IDIndex,
                         const ImportProgress& progress = {});

// Reads the Firefox database `filename` through a copy, so that a store Firefox keeps open is
// never opened here: the file and its "-wal" file (when there is one) are copied under one
// base name, the file name of BackupFilePath("sqlite", filename, copyFolder) ("" is
// BackupFolder itself), into a folder "places-copy-<process id>-<random>" made for the read
// in that folder; the copy is read with LoadSQLite and then removed with its folder.
// `Error` is set when the copy cannot be made.
ImportResult LoadFirefoxStore(CategoryTree* VT, TreeNode* toNode, const QString& filename,
                               const QString& copyFolder, int IDIndex, const ImportProgress& progress = {});

// Removes the copy folders of LoadFirefoxStore in BackupFolder and its folders whose process
// no longer runs: what a read killed half way left behind.
void RemoveStaleStoreCopies();

// Whether `path` is a Firefox places database: an SQLite file with the tables moz_bookmarks
// and moz_places, each of stored columns only. The file is read as it is on disk, without writing anything or
// touching a WAL that Firefox may be using.
bool IsFirefoxPlaces(const QString& path);
