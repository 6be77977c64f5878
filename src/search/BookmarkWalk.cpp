/*
 * Walks the bookmarks of a tree in batches, in tree order. Each round gathers nodes while
 * prefetching their records, then reads the records, drops folders and closed subtrees, and hands
 * over the bookmarks left. ForEachBookmark unpacks the same batches one by one.
 */
#include "search/BookmarkWalk.h"

#include <array>

namespace {

constexpr size_t kBatch = 64;

void prefetchRecord(const BookmarkRecord* record)
{
    if (!record)
        return;
    const char* bytes = reinterpret_cast<const char*>(record);
    for (size_t offset = 0; offset < sizeof(BookmarkRecord); offset += 64)
        __builtin_prefetch(bytes + offset);
}

} // namespace

void ForEachBookmarkBatch(const CategoryTree& tree, const TreeNode* top, const FolderOpen& folderOpen,
                          const std::function<void(std::span<TreeNode* const> bookmarks)>& visit)
{
    TreeNode* node = top ? top->FirstChild() : tree.GetFirst();
    // The first node after the subtree of `top`; null lets the walk run to the end of the tree.
    TreeNode* const stop = top ? tree.GetNextNoChild(const_cast<TreeNode*>(top)) : nullptr;
    std::array<TreeNode*, kBatch> ahead{};
    std::array<TreeNode*, kBatch> bookmarks{};
    while (node && node != stop) {
        // The nodes themselves are read in walk order; their records are asked for ahead.
        size_t count = 0;
        for (TreeNode* n = node; n && n != stop && count < kBatch; n = tree.GetNext(n)) {
            ahead[count++] = n;
            prefetchRecord(NodeRecord(n));
        }
        size_t found = 0;
        bool skipped = false;
        TreeNode* next = nullptr;
        for (size_t i = 0; i < count; ++i) {
            TreeNode* n = ahead[i];
            const BookmarkRecord* record = NodeRecord(n);
            // With a closed folder at index 10 of 64, entries 11 to 63 are dropped and the next
            // round starts after the folder, gathering again those that lay outside it. Bookmarks
            // found before it are still handed over.
            if (record && record->Folder() && record->FolderPass() && folderOpen && !folderOpen(n)) {
                // The rest of this batch may lie inside the closed folder: go on after it.
                next = tree.GetNextNoChild(n);
                skipped = true;
                break;
            }
            if (record && !record->Folder())
                bookmarks[found++] = n;
        }
        // The span points into an array the next round overwrites, so it holds only during the
        // call.
        if (found > 0)
            visit(std::span<TreeNode* const>(bookmarks.data(), found));
        // Read after the visit, so the last node of the batch must still be in the tree. The count
        // is at least 1, as `node` itself passed the loop's test.
        node = skipped ? next : tree.GetNext(ahead[count - 1]);
    }
}

void ForEachBookmark(const CategoryTree& tree, const TreeNode* top, const FolderOpen& folderOpen,
                     const std::function<void(TreeNode*)>& visit)
{
    ForEachBookmarkBatch(tree, top, folderOpen, [&visit](std::span<TreeNode* const> bookmarks) {
        for (TreeNode* node : bookmarks)
            visit(node);
    });
}
