#pragma once

#include "browsers/ImportPlacer.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class CategoryTree;
struct TreeNode;

// The line-based text file of folders and bookmarks that earlier versions kept their
// collection in (".pvpb"); the captured clipboard links live in it between runs
// ("Clipboard.clipbrd"). It holds names, links and creation dates, nothing else.

// A larger file is refused rather than read into memory whole: no real one comes near it.
inline constexpr qint64 LegacyBookmarkFileLimit = qint64(64) * 1024 * 1024;

// Writes the children of `node` with their subtrees into `filename` (UTF-8 with a byte
// order mark, lines ending in CR LF), through a temporary file that replaces an existing
// one only when complete. False when the file could not be written.
bool CreateOldBookmarkFile(const CategoryTree* tree, const TreeNode* node, const QString& filename);

// Appends the lines of the children of `node` with their subtrees to `lines`, in UTF-8,
// each ending with CR LF. Control characters in names and links become blanks, so a value
// always stays on its one line.
void AddBookmarkToFile(const CategoryTree* tree, const TreeNode* node, QByteArray& lines);

// Reads `filename` into the tree below `node`; every record made gets `id` as its browser
// id. A folder merges with a child folder of the same name (any letter case); a bookmark
// whose link its folder already has (any letter case) is skipped. With `id` 0 and the
// collection's tree the new subtrees are stored in the collection file, as every import
// does (`node` itself must be stored already). A missing file reads as empty; `Error`
// says why a file could not be read (nothing is placed then).
ImportResult LoadPVBookmarks(CategoryTree* tree, TreeNode* node, const QString& filename, int id);

// Whether `text` (the decoded start of a file) is of this format: it begins, after empty
// lines, with the header "[[PINVAULT]]" or the "//Bookmarks" of earlier files; or, for a
// file whose name says it is one (`named`: ".pvpb", ".txt"), a line of it begins an entry.
bool LooksLikeLegacyBookmarkText(const QString& text, bool named);
