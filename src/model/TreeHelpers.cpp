/*
 * Answers questions about the category tree's nodes by following parent pointers, child lists and
 * the link counts the tree keeps, and adds nodes through the tree's own methods. The popularity
 * functions also raise two shared global values, maxvisitcount and partvisitcount. Ancestor walks
 * that are given the tree stop at its root, which does not count as an ancestor.
 */
#include "model/TreeHelpers.h"

#include "common/Globals.h"

#include <QLocale>
#include <QSet>

#include <vector>


TreeNode* AddNodeToVT(CategoryTree* tree, TreeNode* parent, BookmarkRecord* record,
                          AttachMode mode, bool insert)
{
    // A node without a record is shown, like a folder.
    const bool visible = !record || record->Folder();
    if (insert)
        return tree->InsertNode(parent, mode, record, visible);
    return tree->AddChild(parent, record, visible);
}

bool ParentOfNode(const TreeNode* ancestor, const TreeNode* node)
{
    for (const TreeNode* n = node; n; n = n->Parent)
        if (n == ancestor)
            return true;
    return false;
}

TreeNode* GetParentOfNode(const CategoryTree* tree, TreeNode* node)
{
    // Null comes back as null, and the root itself comes back unchanged because it has no parent
    // to climb to.
    while (node && node->Parent && node->Parent != tree->RootNode())
        node = node->Parent;
    return node;
}

bool IsNodeParent(const CategoryTree* tree, const TreeNode* parent, const TreeNode* node)
{
    // The walk starts above `parent`, so a node is not reported as its own ancestor, unlike in
    // ParentOfNode.
    for (const TreeNode* n = parent ? parent->Parent : nullptr; n && n != tree->RootNode(); n = n->Parent)
        if (n == node)
            return true;
    return false;
}

bool HasFolderAsChild(const TreeNode* node)
{
    // Folders are the visible children; a hidden folder still counts.
    if (!node)
        return false;
    for (const TreeNode* child : node->ChildList())
        if (const BookmarkRecord* r = NodeRecord(child); r && r->Folder())
            return true;
    return false;
}

int UrlNumber(const TreeNode* node, bool ChildOnly)
{
    if (!node)
        return 0;
    return ChildOnly ? node->DirectLinks() : node->SubtreeLinks();
}

int SubFolderChild(const TreeNode* node)
{
    return UrlNumber(node, false);
}

void TotalLinks(CategoryTree* tree, const TreeNode* collectionRoot)
{
    Q_EMIT tree->linksCounted(UrlNumber(collectionRoot, false));
}

TreeNode* DuplicateNode(const QString& NameOrLink, const TreeNode* parent, bool NoDuplicateName)
{
    if (NameOrLink.isEmpty() || !parent)
        return nullptr;
    const QLocale locale;
    // Both sides are lower-cased with the same locale, and the first match in child order wins.
    const QString wanted = locale.toLower(NameOrLink);
    for (TreeNode* child : parent->ChildList()) {
        const BookmarkRecord* r = NodeRecord(child);
        if (!r)
            continue;
        if (NoDuplicateName) {
            if (locale.toLower(r->Name()) == wanted)
                return child;
        } else if (!r->Folder() && locale.toLower(r->Link()) == wanted) {
            return child;
        }
    }
    return nullptr;
}

void UpdatePopularityOfRootNode(const CategoryTree*, const TreeNode* node)
{
    if (!node)
        return;
    // A stack of our own: folders may nest deeper than the call stack allows.
    std::vector<const TreeNode*> stack{node};
    while (!stack.empty()) {
        const TreeNode* n = stack.back();
        stack.pop_back();
        for (const TreeNode* child : n->ChildList()) {
            const BookmarkRecord* r = NodeRecord(child);
            // The maximum only rises here: a peak of 500 hits sets partvisitcount to 5, and a
            // later walk that finds at most 300 changes neither value.
            if (r && !r->Folder() && r->Hits() > maxvisitcount) {
                maxvisitcount = r->Hits();
                partvisitcount = r->Hits() * 0.01;
            }
            // Childless nodes are not pushed, since they would only add an empty round.
            if (child->ChildCount() > 0)
                stack.push_back(child);
        }
    }
}

void UpdatePopularity(CategoryTree* tree, const TreeNode* node)
{
    TreeUpdate update(tree);
    UpdatePopularityOfRootNode(tree, node);
}

QList<TreeNode*> TopMostNodes(const CategoryTree* tree, const QList<TreeNode*>& nodes)
{
    // The set keeps the ancestor lookups quick for big selections. Given a folder, a bookmark
    // inside it and the same folder again, only the first entry stays. The result keeps the order
    // in which the nodes were passed.
    QSet<const TreeNode*> chosen(nodes.begin(), nodes.end());
    QSet<const TreeNode*> taken;
    QList<TreeNode*> top;
    for (TreeNode* node : nodes) {
        bool inside = false;
        for (const TreeNode* p = node ? node->Parent : nullptr; p && p != tree->RootNode(); p = p->Parent)
            if (chosen.contains(p)) {
                inside = true;
                break;
            }
        if (node && !inside && !taken.contains(node)) {
            taken.insert(node);
            top << node;
        }
    }
    return top;
}

int GetFontSize()
{
    return FONT_SIZE + 12;
}

int GetNodeHeight(bool thumbnails)
{
    return thumbnails ? 132 : GetFontSize();
}
