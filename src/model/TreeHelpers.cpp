#include "model/TreeHelpers.h"

#include "common/Globals.h"

#include <QLocale>
#include <QSet>

#include <vector>

int TotalLinksInCategory = 0;
TVirtualNode* node_duplicate = nullptr;
std::function<void()> OnTotalLinksCounted;

TVirtualNode* AddNodeToVT(TVirtualTree* tree, TVirtualNode* parent, TMBookmarks* record,
                          TVTNodeAttachMode mode, bool insert)
{
    const bool visible = !record || record->Folder();
    if (insert)
        return tree->InsertNode(parent, mode, record, visible);
    return tree->AddChild(parent, record, visible);
}

bool ParentOfNode(const TVirtualNode* ancestor, const TVirtualNode* node)
{
    for (const TVirtualNode* n = node; n; n = n->Parent)
        if (n == ancestor)
            return true;
    return false;
}

TVirtualNode* GetParentOfNode(const TVirtualTree* tree, TVirtualNode* node)
{
    while (node && node->Parent && node->Parent != tree->RootNode())
        node = node->Parent;
    return node;
}

bool IsNodeParent(const TVirtualTree* tree, const TVirtualNode* parent, const TVirtualNode* node)
{
    for (const TVirtualNode* n = parent ? parent->Parent : nullptr; n && n != tree->RootNode(); n = n->Parent)
        if (n == node)
            return true;
    return false;
}

bool HasFolderAsChild(const TVirtualNode* node)
{
    // Folders are the visible children; a hidden folder still counts.
    if (!node)
        return false;
    for (const TVirtualNode* child : node->ChildList())
        if (const TMBookmarks* r = NodeRecord(child); r && r->Folder())
            return true;
    return false;
}

int UrlNumber(const TVirtualNode* node, bool ChildOnly)
{
    if (!node)
        return 0;
    return ChildOnly ? node->DirectLinks() : node->SubtreeLinks();
}

int SubFolderChild(const TVirtualNode* node)
{
    return UrlNumber(node, false);
}

void TotalLinks(const TVirtualNode* collectionRoot)
{
    TotalLinksInCategory = UrlNumber(collectionRoot, false);
    if (OnTotalLinksCounted)
        OnTotalLinksCounted();
}

bool DuplicateNode(const QString& NameOrLink, const TVirtualNode* parent, bool NoDuplicateName)
{
    if (NameOrLink.isEmpty() || !parent)
        return false;
    const QLocale locale;
    const QString wanted = locale.toLower(NameOrLink);
    for (TVirtualNode* child : parent->ChildList()) {
        const TMBookmarks* r = NodeRecord(child);
        if (!r)
            continue;
        if (NoDuplicateName) {
            if (locale.toLower(r->Name()) == wanted) {
                node_duplicate = child;
                return true;
            }
        } else if (!r->Folder() && locale.toLower(r->Link()) == wanted) {
            node_duplicate = child;
            return true;
        }
    }
    return false;
}

void UpdatePopularityOfRootNode(const TVirtualTree*, const TVirtualNode* node)
{
    if (!node)
        return;
    // A stack of our own: folders may nest deeper than the call stack allows.
    std::vector<const TVirtualNode*> stack{node};
    while (!stack.empty()) {
        const TVirtualNode* n = stack.back();
        stack.pop_back();
        for (const TVirtualNode* child : n->ChildList()) {
            const TMBookmarks* r = NodeRecord(child);
            if (r && !r->Folder() && r->Hits() > maxvisitcount) {
                maxvisitcount = r->Hits();
                partvisitcount = r->Hits() * 0.01;
            }
            if (child->ChildCount() > 0)
                stack.push_back(child);
        }
    }
}

void UpdatePopularity(TVirtualTree* tree, const TVirtualNode* node)
{
    TTreeUpdate update(tree);
    UpdatePopularityOfRootNode(tree, node);
}

QList<TVirtualNode*> TopMostNodes(const TVirtualTree* tree, const QList<TVirtualNode*>& nodes)
{
    QSet<const TVirtualNode*> chosen(nodes.begin(), nodes.end());
    QSet<const TVirtualNode*> taken;
    QList<TVirtualNode*> top;
    for (TVirtualNode* node : nodes) {
        bool inside = false;
        for (const TVirtualNode* p = node ? node->Parent : nullptr; p && p != tree->RootNode(); p = p->Parent)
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
