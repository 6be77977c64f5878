#pragma once

#include "model/ImportTree.h"

#include <QString>

#include <functional>

class CategoryTree;
struct TreeNode;

// What reading or importing a store did.
struct ImportCounts
{
    int Folders = 0;
    int Bookmarks = 0;
    int Duplicates = 0;    // links skipped because their folder had them already
    int MergedFolders = 0; // folders past MaxImportDepth, their entries placed in their parent
    // Folders and bookmarks that could not be stored in the collection file.
    int Failed = 0;
};

// What reading a browser's store did; `Error` says why it could not be read (what was read
// before the failure stays placed).
struct ImportResult : ImportCounts
{
    QString Error;
};

// What an import that succeeded should still tell: folders nested too deep; empty when
// there is nothing to tell.
QString ImportNotice(const ImportCounts& counts);

// Hears now and then how many of the store's entries are done.
using ImportProgress = std::function<void(int done, int total)>;

// Moves the records of `items` below `parent`. A folder merges with a child folder of the
// same name (any letter case); a bookmark whose link its folder already has (any letter
// case) is skipped. Records are taken from `items` as they are placed. With `store`, the
// new subtrees are handed to the tree's owner to keep (CategoryTree::OnNodeImported: the
// collection writes them to its file); those it cannot keep leave the tree again and
// count as failed.
ImportCounts PlaceImportTree(CategoryTree* VT, TreeNode* parent, ImportTree& items, bool store,
                              const ImportProgress& progress = {});
