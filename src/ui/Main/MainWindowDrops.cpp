// The main window and what other programs hand it: drops on the category tree (the nodes
// another running copy of the program drags, links dragged from browsers, and files), and
// what the clipboard commands captured or pasted.
#include "ui/Main/MainWindow.h"
#include "ui/Main/SearchBar.h"
#include "ui/Main/WebInfoCommands.h"

#include "browsers/DropIntake.h"
#include "model/CategoryTree.h"
#include "model/NodeTransfer.h"
#include "model/TreeHelpers.h"
#include "store/BookmarkCollection.h"
#include "webinfo/WebInfoRunner.h"

#include <QMimeData>

bool MainWindow::InsertDropData(const QMimeData* data, TreeNode* target, AttachMode mode)
{
    if (NodeTransfer::Offers(data))
        return !NodeTransfer::Insert(data, categoryTree, target, mode).isEmpty();
    CategoryStore* store = fCollection->Store();
    return DropIntake::AddUnicodeText(data, categoryTree, store, target, mode) ||
           DropIntake::AddFile(data, categoryTree, store, target, mode);
}

void MainWindow::ShowCapturedLink(TreeNode* node)
{
    // A listed Clipboard folder shows the new link at once.
    TreeNode* folder = fCollection->clipboardCapture();
    if (categoryTree->FocusedNode() == folder)
        LoadCategoryBookmarks(folder);
    if (fWebInfo)
        fWebInfo->Runner()->FetchTitle(node);
}

void MainWindow::ShowPastedNodes()
{
    // Pasted bookmarks may match the text last searched; the Search result folder then
    // lists them too.
    fSearchBar->RepeatLastSearch();
    TotalLinks(categoryTree, fCollection->RootNode());
    ShowFocusedFolder();
}
