#include "search/BookmarkWalk.h"

void ForEachBookmark(const TVirtualTree& tree, const TVirtualNode* top, const TFolderOpen& folderOpen,
                     const std::function<void(TVirtualNode*)>& visit)
{
    TVirtualNode* node = top ? top->FirstChild() : tree.GetFirst();
    TVirtualNode* const stop = top ? tree.GetNextNoChild(const_cast<TVirtualNode*>(top)) : nullptr;
    while (node && node != stop) {
        const TMBookmarks* record = NodeRecord(node);
        if (record && record->Folder() && record->FolderPass() && folderOpen && !folderOpen(node)) {
            node = tree.GetNextNoChild(node);
            continue;
        }
        if (record && !record->Folder())
            visit(node);
        node = tree.GetNext(node);
    }
}
