#pragma once

#include "model/CategoryTree.h"

#include <QList>
#include <QString>

#include <functional>

// The shared helpers of the category tree: adding nodes, ancestry, counts of bookmarks,
// duplicates, popularity and row heights. They work on the tree component only.

// Bookmarks in the whole collection root subtree, as TotalLinks last counted them.
extern int TotalLinksInCategory;
// The child DuplicateNode found last.
extern TreeNode* node_duplicate;
// Runs after TotalLinks counted (the tag view re-lists its tags when it is visible).
extern std::function<void()> OnTotalLinksCounted;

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
// Sets TotalLinksInCategory from the collection root's subtree, then runs OnTotalLinksCounted.
void TotalLinks(const TreeNode* collectionRoot);
// Whether a direct child of `parent` has the name (any kind, `NoDuplicateName`) or the link
// (bookmarks only) `NameOrLink`, both lower-cased; the match is left in node_duplicate.
bool DuplicateNode(const QString& NameOrLink, const TreeNode* parent, bool NoDuplicateName);
// Raises maxvisitcount and partvisitcount to the most visited bookmark below `node`.
void UpdatePopularityOfRootNode(const CategoryTree* tree, const TreeNode* node);
void UpdatePopularity(CategoryTree* tree, const TreeNode* node);
// The selection without the nodes that lie inside another selected node, in tree order:
// what a delete, move, copy or drop of a selection works on.
QList<TreeNode*> TopMostNodes(const CategoryTree* tree, const QList<TreeNode*>& nodes);

// Height of a folder row in pixels (FONT_SIZE + 12) and of a bookmark row.
int GetFontSize();
int GetNodeHeight(bool thumbnails);
