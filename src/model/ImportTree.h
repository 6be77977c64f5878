#pragma once

#include <deque>
#include <memory>
#include <vector>

class BookmarkRecord;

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
    struct Entry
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
    const Entry& Item(int index) const { return fItems[size_t(index)]; }
    Entry& Item(int index) { return fItems[size_t(index)]; }
    const std::vector<int>& TopLevel() const { return fTopLevel; }
    int Count() const { return int(fItems.size()); }
    // Folders past MaxImportDepth whose entries went into their parent.
    int MergedFolders() const { return fMergedFolders; }

private:
    // Records are made while the tree is filled: their favicon names come from one
    // listing of the favicon folder.
    std::unique_ptr<class FaviconFolderSnapshot> fFavicons;
    std::deque<Entry> fItems; // grows without moving what it holds
    std::vector<int> fTopLevel;
    int fMergedFolders = 0;
};
