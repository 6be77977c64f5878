#include "search/BookmarkWalk.h"

#include <array>

namespace {

constexpr size_t kBatch = 64;

void prefetchRecord(const TMBookmarks* record)
{
    if (!record)
        return;
    const char* bytes = reinterpret_cast<const char*>(record);
    for (size_t offset = 0; offset < sizeof(TMBookmarks); offset += 64)
        __builtin_prefetch(bytes + offset);
}

} // namespace

void ForEachBookmarkBatch(const TVirtualTree& tree, const TVirtualNode* top, const TFolderOpen& folderOpen,
                          const std::function<void(std::span<TVirtualNode* const> bookmarks)>& visit)
{
    TVirtualNode* node = top ? top->FirstChild() : tree.GetFirst();
    TVirtualNode* const stop = top ? tree.GetNextNoChild(const_cast<TVirtualNode*>(top)) : nullptr;
    std::array<TVirtualNode*, kBatch> ahead{};
    std::array<TVirtualNode*, kBatch> bookmarks{};
    while (node && node != stop) {
        // The nodes themselves are read in walk order; their records are asked for ahead.
        size_t count = 0;
        for (TVirtualNode* n = node; n && n != stop && count < kBatch; n = tree.GetNext(n)) {
            ahead[count++] = n;
            prefetchRecord(NodeRecord(n));
        }
        size_t found = 0;
        bool skipped = false;
        TVirtualNode* next = nullptr;
        for (size_t i = 0; i < count; ++i) {
            TVirtualNode* n = ahead[i];
            const TMBookmarks* record = NodeRecord(n);
            if (record && record->Folder() && record->FolderPass() && folderOpen && !folderOpen(n)) {
                // The rest of this batch may lie inside the closed folder: go on after it.
                next = tree.GetNextNoChild(n);
                skipped = true;
                break;
            }
            if (record && !record->Folder())
                bookmarks[found++] = n;
        }
        if (found > 0)
            visit(std::span<TVirtualNode* const>(bookmarks.data(), found));
        node = skipped ? next : tree.GetNext(ahead[count - 1]);
    }
}

void ForEachBookmark(const TVirtualTree& tree, const TVirtualNode* top, const TFolderOpen& folderOpen,
                     const std::function<void(TVirtualNode*)>& visit)
{
    ForEachBookmarkBatch(tree, top, folderOpen, [&visit](std::span<TVirtualNode* const> bookmarks) {
        for (TVirtualNode* node : bookmarks)
            visit(node);
    });
}
