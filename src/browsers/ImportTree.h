#pragma once

#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class BookmarkRecord;
class CategoryTree;
struct TreeNode;

// What a browser's store holds, read into memory before any of it reaches the category
// tree: readers fill it, one placer merges it into the tree the same way for every format.
// Kept in one array, because stores nest folders deeper than a call stack would allow.
// Folders an import nests deeper than this are not made: their entries join the deepest
// folder that is. A hostile file can nest a hundred thousand folders, which no one can
// open in a tree and every later walk would pay for.
inline constexpr int MaxImportDepth = 256;

class ImportTree
{
public:
    struct TItem
    {
        std::unique_ptr<BookmarkRecord> Record;
        int Parent = -1;
        std::vector<int> Children;
        bool Expand = false; // the folder opens in the tree once placed
        // The level its entries are placed at, below the import's target (1: top level).
        int Level = 1;
        // A folder past MaxImportDepth: its entries go where it would have been.
        bool Merged = false;
    };

    ImportTree();
    ~ImportTree();
    ImportTree(const ImportTree&) = delete;
    ImportTree& operator=(const ImportTree&) = delete;

    // Adds a folder or bookmark record as the last child of `parent` (-1: the top level)
    // and returns its index.
    int Add(int parent, std::unique_ptr<BookmarkRecord> record, bool expand = false);
    const TItem& Item(int index) const { return fItems[size_t(index)]; }
    TItem& Item(int index) { return fItems[size_t(index)]; }
    const std::vector<int>& TopLevel() const { return fTopLevel; }
    int Count() const { return int(fItems.size()); }
    // Folders past MaxImportDepth whose entries went into their parent.
    int MergedFolders() const { return fMergedFolders; }

private:
    // Records are made while the tree is filled: their favicon names come from one
    // listing of the favicon folder.
    std::unique_ptr<class FaviconFolderSnapshot> fFavicons;
    std::deque<TItem> fItems; // grows without moving what it holds
    std::vector<int> fTopLevel;
    int fMergedFolders = 0;
};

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
// new subtrees are written to the collection file (the tree must be the collection's);
// those that cannot be written leave the tree again and count as failed.
ImportCounts PlaceImportTree(CategoryTree* VT, TreeNode* parent, ImportTree& items, bool store,
                              const ImportProgress& progress = {});
