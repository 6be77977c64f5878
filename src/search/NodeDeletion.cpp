#include "search/NodeDeletion.h"

#include "model/TreeHelpers.h"
#include "model/VirtualTree.h"
#include "store/CategoryStore.h"
#include "store/PVPB.h"

bool DeleteNodesForGood(TVirtualTree* tree, TCategoryStore* store, const QList<TVirtualNode*>& nodes)
{
    // Only rows marked deleted are taken out of the file, so each node is marked with its
    // subtree first; the marks go back, in the records and the rows, when the file refuses.
    QList<TVirtualNode*> marked;
    for (TVirtualNode* node : nodes) {
        TMBookmarks* record = NodeRecord(node);
        if (!record->Deleted()) {
            record->SetDeleted(true);
            store->UpdateChildsToDelete(tree, node, true);
            marked << node;
        }
    }
    if (!store->DeleteNowNodes(tree, nodes)) {
        for (TVirtualNode* node : marked) {
            NodeRecord(node)->SetDeleted(false);
            store->UpdateChildsToDelete(tree, node, false);
        }
        return false;
    }
    tree->DeleteNodes(nodes);
    return true;
}

int DeleteDuplicatesForGood(TPinvault& collection, const QList<TVirtualNode*>& nodes)
{
    TVirtualTree* tree = collection.Tree();
    QList<TVirtualNode*> doomed;
    for (TVirtualNode* node : nodes)
        if (const TMBookmarks* r = NodeRecord(node); r && r->Editable())
            doomed << node;
    bool deleted = false;
    {
        TPinvaultUpdate transaction(collection);
        TTreeUpdate update(tree);
        deleted = DeleteNodesForGood(tree, collection.Store(), doomed);
    }
    UpdatePopularity(tree, collection.RootNode());
    TotalLinks(collection.RootNode());
    return deleted ? int(doomed.size()) : 0;
}
