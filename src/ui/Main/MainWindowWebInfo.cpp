// The main window's side of the web-information commands: the component over the tree,
// and the views and lists kept in step with what its runs find.
#include "ui/Main/MainWindow.h"

#include "model/BookmarkList.h"
#include "model/BookmarkRecord.h"
#include "model/CategoryTree.h"
#include "store/BookmarkCollection.h"
#include "store/CategoryStore.h"
#include "ui/Main/BookmarkThumbnailView.h"
#include "ui/Main/SearchResultModel.h"
#include "ui/Main/ThumbnailCache.h"
#include "ui/Main/WebInfoCommands.h"
#include "ui/Options/OptionsDialog.h"
#include "webinfo/ThumbnailFile.h"

#include <QDockWidget>

void MainWindow::WireWebInfoCommands()
{
        fWebInfo = std::make_unique<WebInfoCommands>(categoryTree, fCollection->Store(),
                                                 WebInfoSettings{fProxy.get(), fWebPageInfo.get()}, *fCommands,
                                                 *fSelection, this);
    connect(fWebInfo.get(), &WebInfoCommands::actionsChanged, this, &MainWindow::UpdateActions);
    connect(fWebInfo.get(), &WebInfoCommands::runsChanged, this, &MainWindow::ScheduleUpdateActions);
    connect(fWebInfo.get(), &WebInfoCommands::resultApplied, this, &MainWindow::WebInfoResultApplied);
    connect(fWebInfo.get(), &WebInfoCommands::thumbnailWritten, this, &MainWindow::thumbnailWritten);
    connect(fWebInfo.get(), &WebInfoCommands::optionsRequested, this,
            [this]() { actOptionsExecute(OptionsDialog::pgWebInfo); });
    connect(this, &MainWindow::thumbnailWritten, this, &MainWindow::ThumbnailFileWritten);
    fCollection->Store()->OnForgetNode = [this](TreeNode* node) {
        if (fWebInfo)
            fWebInfo->ClearUnsuccessfulNodes(node);
    };
}

void MainWindow::WebInfoResultApplied(TreeNode* node)
{
    const TreeNode* listed = categoryTree->FocusedNode();
    if (listed && (fCollection->IsEmptyNodes(listed) || listed == node->Parent))
        UpdateNodesOfSelectedCategory(node);
    // Only the record the panel shows, so that a field being typed elsewhere stays.
    if (!pnEdit->isHidden() && EditedNode() == node)
        ShowInEditPanel(fSelection->LastUsed());
}

void MainWindow::ThumbnailFileWritten(const QString& file)
{
    thumbnailView->Cache()->Forget(file);
    thumbnailView->viewport()->update();
    const TreeNode* shown = pnEdit->isHidden() ? nullptr : EditedNode();
    const BookmarkRecord* record = shown ? shown->Record() : nullptr;
    if (record && !record->Folder() && ThumbnailFile(record->Link()) == file)
        LoadScreenshotFromFile(record->Link(), false);
}
