/*
 * Merges an import held in memory into the category tree and, when asked, hands the new parts on
 * for storing. PlaceImportTree walks the items depth first on its own stack and asks
 * DuplicateIndex whether the target already has the folder or link. New nodes under targets that
 * were there before are collected as subtree roots, and storeSubtrees goes over them only once the
 * walk is finished.
 */
#include "browsers/ImportPlacer.h"

#include "model/BookmarkRecord.h"
#include "model/TreeHelpers.h"
#include "model/CategoryTree.h"

#include <QHash>
#include <QLocale>
#include <QSet>

#include <utility>

namespace {

// The children of the folders an import adds to, by lower-cased folder name and link,
// so that each entry of a large store is checked against its folder in constant time. The
// answers are those of DuplicateNode, except that only a folder can take a folder's
// entries.
class DuplicateIndex
{
public:
    // An empty name matches nothing, so each unnamed folder of an import gets a node of its own.
    TreeNode* Folder(const TreeNode* parent, const QString& name)
    {
        return name.isEmpty() ? nullptr : children(parent).Folders.value(fLocale.toLower(name), nullptr);
    }
    bool HasLink(const TreeNode* parent, const QString& link)
    {
        return !link.isEmpty() && children(parent).Links.contains(fLocale.toLower(link));
    }
    void AddFolder(const TreeNode* parent, TreeNode* folder)
    {
        children(parent).Folders.insert(fLocale.toLower(folder->Record()->Name()), folder);
    }
    void AddLink(const TreeNode* parent, const QString& link)
    {
        children(parent).Links.insert(fLocale.toLower(link));
    }

private:
    struct TChildren
    {
        QHash<QString, TreeNode*> Folders;
        QSet<QString> Links;
    };

    // A parent's children are read from the tree once, at the first call for it; nodes placed
    // later must be entered through AddFolder and AddLink. The reference can go stale with the
    // next insertion into fIndex, so callers use it at once.
    TChildren& children(const TreeNode* parent)
    {
        auto found = fIndex.find(parent);
        if (found != fIndex.end())
            return *found;
        TChildren& made = fIndex[parent];
        for (TreeNode* child : parent->ChildList()) {
            const BookmarkRecord* r = NodeRecord(child);
            if (!r)
                continue;
            const QString key = fLocale.toLower(r->Folder() ? r->Name() : r->Link());
            // The first folder with a key wins: of the children "News" and "news", the earlier one
            // receives the entries.
            if (r->Folder() && !made.Folders.contains(key))
                made.Folders.insert(key, child);
            else if (!r->Folder())
                made.Links.insert(key);
        }
        return made;
    }

    const QLocale fLocale;
    QHash<const TreeNode*, TChildren> fIndex;
};

// Folders and bookmarks in the subtree of `node`, itself included.
std::pair<int, int> countEntries(const TreeNode* node)
{
    int folders = 0;
    std::vector<const TreeNode*> stack{node};
    while (!stack.empty()) {
        const TreeNode* n = stack.back();
        stack.pop_back();
        const BookmarkRecord* r = NodeRecord(n);
        if (r && r->Folder())
            ++folders;
        for (const TreeNode* child : n->ChildList())
            stack.push_back(child);
    }
    const BookmarkRecord* r = NodeRecord(node);
    return {folders, node->SubtreeLinks() + (r && !r->Folder() ? 1 : 0)};
}

// Writes the new subtrees to the collection file; a subtree it refuses leaves the tree.
void storeSubtrees(CategoryTree* VT, const std::vector<TreeNode*>& subtrees, ImportCounts& counts)
{
    for (TreeNode* node : subtrees) {
        if (VT->OnNodeImported(node))
            continue;
        // Counted before DeleteNode, while the subtree still exists. A refused folder holding one
        // subfolder and three bookmarks takes 2 from Folders and 3 from Bookmarks and adds 5 to
        // Failed.
        const auto [folders, bookmarks] = countEntries(node);
        counts.Folders -= folders;
        counts.Bookmarks -= bookmarks;
        counts.Failed += folders + bookmarks;
        VT->DeleteNode(node);
    }
}

} // namespace

ImportCounts PlaceImportTree(CategoryTree* VT, TreeNode* parent, ImportTree& items, bool store,
                              const ImportProgress& progress)
{
    ImportCounts counts;
    TreeUpdate update(VT);
    DuplicateIndex duplicates;
    VT->Reserve(items.Count());

    // Entries still to place, each with its target and whether that target is new: a new
    // node under a node that was there before starts a subtree to store.
    struct TStep
    {
        int Item;
        TreeNode* Target;
        bool NewTarget;
    };
    std::vector<TStep> stack;
    auto pushChildren = [&](const std::vector<int>& children, TreeNode* target, bool newTarget) {
        // Pushed in reverse so that the first child is popped first: children 4 and 7 go on as 7,
        // 4, and 4 is placed with its whole subtree before 7.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back({*it, target, newTarget});
    };
    pushChildren(items.TopLevel(), parent, false);
    std::vector<TreeNode*> newSubtrees;
    std::vector<TreeNode*> toExpand;
    int done = 0;
    while (!stack.empty()) {
        if (progress && ++done % 4096 == 0)
            progress(done, items.Count());
        const TStep step = stack.back();
        stack.pop_back();
        ImportTree::Entry& entry = items.Item(step.Item);
        if (entry.Merged) {
            // No node is made here, so the children inherit both the target and its NewTarget
            // flag.
            pushChildren(entry.Children, step.Target, step.NewTarget);
            continue;
        }
        if (!entry.Record)
            continue;
        TreeNode* added = nullptr;
        if (entry.Record->Folder()) {
            TreeNode* folder = duplicates.Folder(step.Target, entry.Record->Name());
            if (!folder) {
                folder = added = AddNodeToVT(VT, step.Target, entry.Record.release());
                duplicates.AddFolder(step.Target, folder);
                ++counts.Folders;
            }
            if (entry.Expand)
                toExpand.push_back(folder);
            // Below a new folder everything counts as new. With A present and B new in A/B/link,
            // only B enters newSubtrees, so no listed subtree lies inside another and each is
            // stored or deleted once.
            pushChildren(entry.Children, folder, step.NewTarget || added);
        } else {
            // Copied first, because release() empties entry.Record before AddLink needs the link.
            const QString link = entry.Record->Link();
            if (duplicates.HasLink(step.Target, link)) {
                ++counts.Duplicates;
                continue;
            }
            added = AddNodeToVT(VT, step.Target, entry.Record.release());
            duplicates.AddLink(step.Target, link);
            ++counts.Bookmarks;
        }
        if (added && !step.NewTarget)
            newSubtrees.push_back(added);
    }
    // Expanding waits until the folders have their children, and comes before storing, which may
    // delete nodes that toExpand still points to.
    for (TreeNode* folder : toExpand)
        VT->SetExpanded(folder, true);
    if (store && VT->OnNodeImported)
        storeSubtrees(VT, newSubtrees, counts);
    counts.MergedFolders = items.MergedFolders();
    return counts;
}

QString ImportNotice(const ImportCounts& counts)
{
    if (counts.MergedFolders == 0)
        return {};
    return QStringLiteral("%1 folders were nested deeper than %2 levels; their bookmarks were placed in the "
                          "folder at level %2.")
        .arg(counts.MergedFolders)
        .arg(MaxImportDepth);
}
