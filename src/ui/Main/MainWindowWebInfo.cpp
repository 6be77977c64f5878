// The main window's side of the web-information commands: the component over the tree,
// and the views and lists kept in step with what its runs find.
#include "ui/Main/MainWindow.h"

#include "model/BookmarkList.h"
#include "model/BookmarkRecord.h"
#include "model/CategoryTree.h"
#include "store/BookmarkCollection.h"
#include "store/CategoryStore.h"
#include "ui/Main/BookmarkListPanel.h"
#include "ui/Main/CollectionWidget.h"
#include "ui/Main/EditCommands.h"
#include "ui/Main/SearchResultModel.h"
#include "ui/Main/ThumbnailCache.h"
#include "ui/Main/WebInfoCommands.h"
#include "ui/Options/OptionsDialog.h"
#include "webinfo/ThumbnailFile.h"

#include <QDockWidget>

// The component must exist before the connections below, which use it as their sender. The window
// passes itself as the last argument and stays the link between the component and the views.
void MainWindow::WireWebInfoCommands()
{
        fWebInfo = std::make_unique<WebInfoCommands>(categoryTree, fCollection->Store(),
                                                 WebInfoSettings{fProxy.get(), fWebPageInfo.get()}, *fCommands,
                                                 Selection(), this);
    connect(fWebInfo.get(), &WebInfoCommands::actionsChanged, this, &MainWindow::UpdateActions);
    connect(fWebInfo.get(), &WebInfoCommands::runsChanged, this, &MainWindow::ScheduleUpdateActions);
    connect(fWebInfo.get(), &WebInfoCommands::resultApplied, this, &MainWindow::WebInfoResultApplied);
    // Signal to signal: the window passes the news on as its own thumbnailWritten, which the
    // centre widget listens to below.
    connect(fWebInfo.get(), &WebInfoCommands::thumbnailWritten, this, &MainWindow::thumbnailWritten);
    connect(fWebInfo.get(), &WebInfoCommands::optionsRequested, this,
            [this]() { actOptionsExecute(OptionsDialog::pgWebInfo); });
    connect(this, &MainWindow::thumbnailWritten, fCentre, &CollectionWidget::ShowNewThumbnail);
    // The store calls this with a node it forgets, so the component can drop it from its
    // unsuccessful ones. The test covers calls that come while fWebInfo holds no component.
    fCollection->Store()->OnForgetNode = [this](TreeNode* node) {
        if (fWebInfo)
            fWebInfo->ClearUnsuccessfulNodes(node);
    };
}

// The list row is refreshed only if the node can be on show: its parent is the focused folder, or
// the focused node passes IsEmptyNodes(), where the parent does not matter. With folder A focused,
// a result for a child of B leaves the list alone.
void MainWindow::WebInfoResultApplied(TreeNode* node)
{
    const TreeNode* listed = categoryTree->FocusedNode();
    if (listed && (fCollection->IsEmptyNodes(listed) || listed == node->Parent))
        ListPanel().RefreshNode(node);
    // The edit panel is told of each result, whatever the list shows.
    Edit().NodeUpdated(node);
}
