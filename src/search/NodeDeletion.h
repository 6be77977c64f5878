#pragma once

#include <QList>

class CategoryStore;
class BookmarkCollection;
class CategoryTree;
struct TreeNode;

// Deletes `nodes` (with their subtrees) for good, without the Trash: each is marked deleted
// with its subtree, their rows leave the file in one pass, then the nodes leave the tree.
// When the file refuses, the marks go back and the tree keeps every node: false.
bool DeleteNodesForGood(CategoryTree* tree, CategoryStore* store, const QList<TreeNode*>& nodes);

// The deletion of chosen duplicates: the editable ones among `nodes` are deleted for good in
// one transaction of the collection, then popularity and the count of bookmarks are made
// again (also when the deletion failed). Answers how many were deleted: all of the editable
// ones, or none.
int DeleteDuplicatesForGood(BookmarkCollection& collection, const QList<TreeNode*>& nodes);
