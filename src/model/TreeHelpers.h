#pragma once

#include "model/VirtualTree.h"

#include <QList>
#include <QString>

#include <functional>

// The shared helpers of the category tree: adding nodes, ancestry, counts of bookmarks,
// duplicates, popularity and row heights. They work on the tree component only.

// Bookmarks in the whole collection root subtree, as TotalLinks last counted them.
extern int TotalLinksInCategory;
// The child DuplicateNode found last.
extern TVirtualNode* node_duplicate;
// Runs after TotalLinks counted (the tag view re-lists its tags when it is visible).
extern std::function<void()> OnTotalLinksCounted;

// Adds `record` (ownership passes to the node) as the last child of `parent` when
// `insert` is false, else next to `parent` with `mode`. A bookmark is added hidden.
TVirtualNode* AddNodeToVT(TVirtualTree* tree, TVirtualNode* parent, TMBookmarks* record,
                          TVTNodeAttachMode mode = TVTNodeAttachMode::amAddChildLast, bool insert = false);
// True when `ancestor` is `node` itself or lies on its chain of parents.
bool ParentOfNode(const TVirtualNode* ancestor, const TVirtualNode* node);
// The top-level ancestor of `node` (the node itself when it is top level).
TVirtualNode* GetParentOfNode(const TVirtualTree* tree, TVirtualNode* node);
// True when `node` is a proper ancestor of `parent`.
bool IsNodeParent(const TVirtualTree* tree, const TVirtualNode* parent, const TVirtualNode* node);
// True when a direct child of `node` is a folder.
bool HasFolderAsChild(const TVirtualNode* node);
// Bookmarks below `node`: its direct ones with `ChildOnly`, else its whole subtree. Both
// are kept by the tree, so this costs nothing however big the folder is.
int UrlNumber(const TVirtualNode* node, bool ChildOnly);
int SubFolderChild(const TVirtualNode* node);
// Sets TotalLinksInCategory from the collection root's subtree, then runs OnTotalLinksCounted.
void TotalLinks(const TVirtualNode* collectionRoot);
// Whether a direct child of `parent` has the name (any kind, `NoDuplicateName`) or the link
// (bookmarks only) `NameOrLink`, both lower-cased; the match is left in node_duplicate.
bool DuplicateNode(const QString& NameOrLink, const TVirtualNode* parent, bool NoDuplicateName);
// Raises maxvisitcount and partvisitcount to the most visited bookmark below `node`.
void UpdatePopularityOfRootNode(const TVirtualTree* tree, const TVirtualNode* node);
void UpdatePopularity(TVirtualTree* tree, const TVirtualNode* node);
// The selection without the nodes that lie inside another selected node, in tree order:
// what a delete, move, copy or drop of a selection works on.
QList<TVirtualNode*> TopMostNodes(const TVirtualTree* tree, const QList<TVirtualNode*>& nodes);

// Height of a folder row in pixels (FONT_SIZE + 12) and of a bookmark row.
int GetFontSize();
int GetNodeHeight(bool thumbnails);
