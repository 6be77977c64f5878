// The category tree's commands of the main window: the selection driver and the
// listing of a folder.
#include "ui/Main/TfMain.h"

#include "model/BookmarkList.h"
#include "model/VirtualTree.h"
#include "store/PVPB.h"
#include "ui/Password/TPasswordCommands.h"

void TfMain::vPVCategoryClick(QWidget* sender)
{
    LastUsedTree = sender;
    SearchSelectedText = false;
    vChange(sender);
    LoadCategoryBookmarks(vPVCategory->FocusedNode());
}

void TfMain::LoadCategoryBookmarks(TVirtualNode* node)
{
    TListUpdate update(elBookmarks);
    elBookmarks->Clear();
    if (!node || (fPassword && !fPassword->FolderUnlocked(node, isVisible())))
        return;
    for (TVirtualNode* child : node->ChildList())
        if (const TMBookmarks* record = NodeRecord(child); record && !record->Folder())
            elBookmarks->Add(*record, child);
}

void TfMain::WireTreeCommands() {}

void TfMain::UpdateTreeActions() {}
