/*
 * Appends import records to one array and links parents and children by index, so a parent is
 * added before its children.
 */
#include "model/ImportTree.h"

#include "model/BookmarkRecord.h"

#include <utility>

ImportTree::ImportTree() : fFavicons(std::make_unique<FaviconFolderSnapshot>()) {}

ImportTree::~ImportTree() = default;

int ImportTree::Add(int parent, std::unique_ptr<BookmarkRecord> record, bool expand)
{
    const int index = int(fItems.size());
    const int level = parent < 0 ? 1 : fItems[size_t(parent)].Level + 1;
    // A folder computed at level 257 is merged and stored at 256, so folders inside it merge too.
    const bool merged = record && record->Folder() && level > MaxImportDepth;
    fMergedFolders += merged ? 1 : 0;
    fItems.push_back(Entry{std::move(record), parent, {}, expand, merged ? level - 1 : level, merged});
    (parent < 0 ? fTopLevel : fItems[size_t(parent)].Children).push_back(index);
    return index;
}
