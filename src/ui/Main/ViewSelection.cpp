/*
 * Answers for the focus and the selection by asking the tree or the list, whichever view is named
 * or was used last; its only state of its own is fLastUsed.
 */
#include "ui/Main/ViewSelection.h"

#include "model/BookmarkList.h"
#include "model/CategoryTree.h"

ViewSelection::ViewSelection(CategoryTree& tree, BookmarkList& list, QObject* parent)
    : QObject(parent), fTree(tree), fList(list)
{
}

TreeNode* ViewSelection::FocusedNodeOf(View view) const
{
    switch (view) {
    case View::Tree:
        return fTree.FocusedNode();
    case View::List:
        return fList.Node(fList.FocusedIndex());
    case View::None:
        break;
    }
    return nullptr;
}

QList<TreeNode*> ViewSelection::SelectedNodesOf(View view) const
{
    // View::None is answered from the tree here, though FocusedNodeOf gives null and SelectedCount
    // 0 for it.
    if (view != View::List)
        return fTree.GetSortedSelection();
    QList<TreeNode*> nodes;
    // An item with no live node is left out, so the result can be shorter than SelectedCount.
    for (int index : fList.SelectedIndexes())
        if (TreeNode* node = fList.Node(index))
            nodes << node;
    return nodes;
}

int ViewSelection::SelectedCount() const
{
    switch (fLastUsed) {
    case View::Tree:
        return fTree.SelectedCount();
    case View::List:
        return int(fList.SelectedIndexes().size());
    case View::None:
        break;
    }
    return 0;
}
