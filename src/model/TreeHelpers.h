#pragma once

#include "model/CategoryTree.h"

#include <QList>
#include <QString>

// The shared helpers of the category tree: adding nodes, ancestry, counts of bookmarks,
// duplicates, popularity and row heights. They work on the tree component only.


// Adds `record` (ownership passes to the node) as the last child of `parent` when
// `insert` is false, else next to `parent` with `mode`. A bookmark is added hidden.
TreeNode* AddNodeToVT(CategoryTree* tree, TreeNode* parent, BookmarkRecord* record,
                          AttachMode mode = AttachMode::amAddChildLast, bool insert = false);
// True when `ancestor` is `node` itself or lies on its chain of parents.
bool ParentOfNode(const TreeNode* ancestor, const TreeNode* node);
// The top-level ancestor of `node` (the node itself when it is top level).
TreeNode* GetParentOfNode(const CategoryTree* tree, TreeNode* node);
// True when `node` is a proper ancestor of `parent`.
bool IsNodeParent(const CategoryTree* tree, const TreeNode* parent, const TreeNode* node);
// True when a direct child of `node` is a folder.
bool HasFolderAsChild(const TreeNode* node);
// Bookmarks below `node`: its direct ones with `ChildOnly`, else its whole subtree. Both
// are kept by the tree, so this costs nothing however big the folder is.
int UrlNumber(const TreeNode* node, bool ChildOnly);
int SubFolderChild(const TreeNode* node);
// Counts the bookmarks of the collection root's subtree after an operation that added or
// removed some, and tells the tree's listeners (CategoryTree::linksCounted).
void TotalLinks(CategoryTree* tree, const TreeNode* collectionRoot);
// The direct child of `parent` that has the name (any kind, `NoDuplicateName`) or the link
// (bookmarks only) `NameOrLink`, both lower-cased, or null.
TreeNode* DuplicateNode(const QString& NameOrLink, const TreeNode* parent, bool NoDuplicateName);
// Raises maxvisitcount and partvisitcount to the most visited bookmark below `node`.
void UpdatePopularityOfRootNode(const CategoryTree* tree, const TreeNode* node);
void UpdatePopularity(CategoryTree* tree, const TreeNode* node);
// The selection without the nodes that lie inside another selected node, in tree order:
// what a delete, move, copy or drop of a selection works on.
QList<TreeNode*> TopMostNodes(const CategoryTree* tree, const QList<TreeNode*>& nodes);

// Height of a folder row in pixels (FONT_SIZE + 12) and of a bookmark row.
int GetFontSize();
int GetNodeHeight(bool thumbnails);
