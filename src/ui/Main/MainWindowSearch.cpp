/*
 * Brings the outcome of searches, failed-download lists and the domain panel into the tree and the
 * bookmark list. A finished search is shown by selecting the collection's search result node and
 * listing it like a folder, while failed lists go to the result panel. From a listed hit, GoToNode
 * leads back to the folder that really holds the bookmark. Both ways end in ShowFocusedFolder,
 * which reads the tree's focused node, so the tree has to be moved first.
 */
#include "ui/Main/MainWindow.h"
#include "ui/Main/WebInfoCommands.h"

#include "common/Globals.h"
#include "model/BookmarkList.h"
#include "model/BookmarkRecord.h"
#include "model/TreeHelpers.h"
#include "model/CategoryTree.h"
#include "search/BookmarkSearch.h"
#include "search/WordSplit.h"
#include "store/BookmarkCollection.h"
#include "ui/Main/BookmarkListPanel.h"
#include "ui/Main/BookmarkThumbnailView.h"
#include "ui/Main/CategoryTreeModel.h"
#include "ui/Main/CategoryTreePane.h"
#include "ui/Main/CollectionWidget.h"
#include "ui/Main/ResultPanel.h"
#include "ui/Main/SearchBar.h"
#include "ui/Main/StatusPanels.h"
#include "ui/Password/PasswordCommands.h"
#include "ui/WebInfo/StatisticsWindow.h"
#include "webinfo/WebInfoRunner.h"

#include <QAction>
#include <QToolBar>
#include <QTreeView>

namespace {

// Translates a kind of web info into the search type the result panel uses for its list, e.g.
// Check into tDeadCheck. With no default branch, a compiler can warn when a new kind is added here
// without a case; tNil is left for values outside the enum.
TypeSearch typeOfFailedList(WebInfoKind kind)
{
    switch (kind) {
    case WebInfoKind::Screenshot:
        return tThumbnail;
    case WebInfoKind::Title:
        return tTitle;
    case WebInfoKind::Favicon:
        return tFavicon;
    case WebInfoKind::Check:
        return tDeadCheck;
    case WebInfoKind::Keywords:
        return tKeyword;
    case WebInfoKind::Description:
        return tDescription;
    }
    return tNil;
}

} // namespace

void MainWindow::WireSearchCommands()
{
    // Lets the search ask whether a folder may be looked into. Passing false makes this a silent
    // test, so a locked folder raises no password question during a search; without a password
    // object all folders count as open.
    fSearch->SetFolderOpen([this](const TreeNode* folder) {
        return !fPassword || fPassword->FolderUnlocked(const_cast<TreeNode*>(folder), false);
    });

    connect(fSearchBar, &SearchBar::searched, this, &MainWindow::SelectSearchResultNode);

    connect(fResults, &ResultPanel::changed, this, &MainWindow::ScheduleUpdateActions);
    connect(fResults, &ResultPanel::goToRequested, this, &MainWindow::GoToNode);
    connect(fResults, &ResultPanel::domainSearchRequested, this,
            [this](const QString& domain) { FindByType(domain, tDomain); });
    // The list is refilled only when the deletion touched the folder it shows, but the tree's
    // counts are refreshed either way.
    connect(fResults, &ResultPanel::duplicatesDeleted, this, [this](bool listedFolderChanged) {
        if (listedFolderChanged)
            ListPanel().ShowFolder(categoryTree->FocusedNode());
        fCategoryModel->RefreshCounts();
    });
    // The failures are read from the runner's statistics at the moment of the request, not kept by
    // this window.
    connect(fWebInfo.get(), &WebInfoCommands::failedListRequested, this, [this](WebInfoKind kind) {
        fResults->ShowNodeArray(fWebInfo->Runner()->Statistics().Unsuccessful(kind), typeOfFailedList(kind),
                                UnsuccessfulHeading(kind));
    });
    connect(fWebInfo.get(), &WebInfoCommands::runStarting, fResults, &ResultPanel::ForgetFailedList);

    connect(action(Command::GoToBookmarkPosition), &QAction::triggered, this,
            &MainWindow::aGoToBookmarkPosExecute);
    connect(action(Command::FindSelected), &QAction::triggered, &ListPanel(), &BookmarkListPanel::FindSelectedText);
    connect(&ListPanel(), &BookmarkListPanel::rowsFound, fStatus, &StatusPanels::ShowFoundCount);
}

void MainWindow::UpdateSearchActions()
{
    fSearchBar->UpdateActions();
    fResults->UpdateActions();
    const bool listUsed = Selection().ListUsed();
    action(Command::FindSelected)->setEnabled(listUsed);

    QAction* goTo = action(Command::GoToBookmarkPosition);
    bool enabled = false;
    // The focused view decides which bookmark the command is about. In the result panel the
    // command is hidden while the panel's kind is tDomain, and otherwise needs a current row.
    if (focusWidget() == fResults->elvDomains) {
        goTo->setVisible(fResults->Kind() != tDomain);
        enabled = fResults->elvDomains->currentIndex().isValid();
    } else if (ListPanel().HasFocus() || listUsed) {
        goTo->setVisible(true);
        const TreeNode* node = bookmarkList->Node(bookmarkList->FocusedIndex());
        // Useful only when the bookmark lives elsewhere: a hit listed under the search result node
        // has its own folder as Parent, so the command is enabled, while in that folder's own
        // listing the two are equal and it is disabled.
        enabled = node && node->Parent != categoryTree->FocusedNode();
    } else {
        const BookmarkRecord* record = NodeRecord(categoryTree->FocusedNode());
        goTo->setVisible(record && !record->Folder());
        enabled = goTo->isVisible();
    }
    goTo->setEnabled(enabled);
}

void MainWindow::SelectSearchResultNode()
{
    TreePane().SelectNode(fCollection->SearchResultNode());
    ShowFocusedFolder();
}

void MainWindow::GoToNode(TreeNode* node)
{
    // A node without a parent has no folder that could be opened to show it.
    if (!NodeRecord(node) || !node->Parent)
        return;
    // The order matters: the parent gets the focus, its listing replaces the old rows, and only
    // then can the node be selected. ShowFocusedFolder clears the list, so a selection made
    // earlier would be lost.
    TreePane().RevealNode(node->Parent);
    ShowFocusedFolder();
    fCentre->SelectInList(node);
}

void MainWindow::aGoToBookmarkPosExecute()
{
    if (focusWidget() == fResults->elvDomains) {
        GoToNode(fResults->CurrentNode());
    } else if (Selection().ListUsed()) {
        GoToNode(bookmarkList->Node(bookmarkList->FocusedIndex()));
    }
}

