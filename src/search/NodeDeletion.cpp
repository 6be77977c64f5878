#include "search/NodeDeletion.h"

#include "model/TreeHelpers.h"
#include "model/CategoryTree.h"
#include "store/CategoryStore.h"
#include "store/BookmarkCollection.h"

bool DeleteNodesForGood(CategoryTree* tree, CategoryStore* store, const QList<TreeNode*>& nodes)
{
    // Only rows marked deleted are taken out of the file, so each node is marked with its
    // subtree first; the marks go back, in the records and the rows, when the file refuses.
    QList<TreeNode*> marked;
    for (TreeNode* node : nodes) {
        BookmarkRecord* record = NodeRecord(node);
        if (!record->Deleted()) {
            record->SetDeleted(true);
            store->UpdateChildsToDelete(tree, node, true);
            marked << node;
        }
    }
    if (!store->DeleteNowNodes(tree, nodes)) {
        for (TreeNode* node : marked) {
            NodeRecord(node)->SetDeleted(false);
            store->UpdateChildsToDelete(tree, node, false);
        }
        return false;
    }
    tree->DeleteNodes(nodes);
    return true;
}

int DeleteDuplicatesForGood(BookmarkCollection& collection, const QList<TreeNode*>& nodes)
{
    CategoryTree* tree = collection.Tree();
    QList<TreeNode*> doomed;
    for (TreeNode* node : nodes)
        if (const BookmarkRecord* r = NodeRecord(node); r && r->Editable())
            doomed << node;
    bool deleted = false;
    {
        CollectionUpdate transaction(collection);
        TreeUpdate update(tree);
        deleted = DeleteNodesForGood(tree, collection.Store(), doomed);
    }
    UpdatePopularity(tree, collection.RootNode());
    TotalLinks(tree, collection.RootNode());
    return deleted ? int(doomed.size()) : 0;
}
