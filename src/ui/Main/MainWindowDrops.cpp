// The main window and what the clipboard commands captured or pasted.
#include "ui/Main/MainWindow.h"
#include "ui/Main/BookmarkListPanel.h"
#include "ui/Main/SearchBar.h"
#include "ui/Main/WebInfoCommands.h"

#include "model/CategoryTree.h"
#include "model/TreeHelpers.h"
#include "store/BookmarkCollection.h"
#include "webinfo/WebInfoRunner.h"

#include <QMimeData>

void MainWindow::ShowCapturedLink(TreeNode* node)
{
    // A listed Clipboard folder shows the new link at once.
    TreeNode* folder = fCollection->clipboardCapture();
    if (categoryTree->FocusedNode() == folder)
        ListPanel().ShowFolder(folder);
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
