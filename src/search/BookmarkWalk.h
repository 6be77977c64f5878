#pragma once

#include "model/CategoryTree.h"

#include <functional>
#include <span>

// Whether the bookmarks of a password-protected folder may be shown now. The window answers
// from its password commands, the tools from the collection's password; an empty function
// opens every folder. Only folders marked protected are asked.
using FolderOpen = std::function<bool(const TreeNode* folder)>;

// Calls `visit` for every bookmark below `top` (the whole tree when `top` is null) in tree
// order, leaving out the subtrees of protected folders that `folderOpen` keeps closed.
// Walks with the tree's own order, so no depth of folders costs stack.
void ForEachBookmark(const CategoryTree& tree, const TreeNode* top, const FolderOpen& folderOpen,
                     const std::function<void(TreeNode*)>& visit);

// The same walk, handing the bookmarks over a few dozen at a time, in tree order. Records
// lie scattered in memory and a scan of all of them waits mostly on memory: the walk asks
// for the records of a whole batch before it reads the first, so the waits overlap, and a
// visitor can do the same for what it reads next. Visitors only read the tree.
void ForEachBookmarkBatch(const CategoryTree& tree, const TreeNode* top, const FolderOpen& folderOpen,
                          const std::function<void(std::span<TreeNode* const> bookmarks)>& visit);
