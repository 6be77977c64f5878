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
#include "ui/Main/BookmarkListModel.h"
#include "ui/Main/BookmarkThumbnailView.h"
#include "ui/Main/CategoryTreeModel.h"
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
    fSearch->SetFolderOpen([this](const TreeNode* folder) {
        return !fPassword || fPassword->FolderUnlocked(const_cast<TreeNode*>(folder), false);
    });

    connect(fSearchBar, &SearchBar::searched, this, &MainWindow::SelectSearchResultNode);

    connect(fResults, &ResultPanel::changed, this, &MainWindow::ScheduleUpdateActions);
    connect(fResults, &ResultPanel::goToRequested, this, &MainWindow::GoToNode);
    connect(fResults, &ResultPanel::domainSearchRequested, this,
            [this](const QString& domain) { FindByType(domain, tDomain); });
    connect(fResults, &ResultPanel::duplicatesDeleted, this, [this](bool listedFolderChanged) {
        if (listedFolderChanged)
            LoadCategoryBookmarks(categoryTree->FocusedNode());
        fCategoryModel->RefreshCounts();
    });
    connect(fWebInfo.get(), &WebInfoCommands::failedListRequested, this, [this](WebInfoKind kind) {
        fResults->ShowNodeArray(fWebInfo->Runner()->Statistics().Unsuccessful(kind), typeOfFailedList(kind),
                                UnsuccessfulHeading(kind));
    });
    connect(fWebInfo.get(), &WebInfoCommands::runStarting, fResults, &ResultPanel::ForgetFailedList);

    connect(action(Command::GoToBookmarkPosition), &QAction::triggered, this,
            &MainWindow::aGoToBookmarkPosExecute);
    connect(action(Command::FindSelected), &QAction::triggered, this,
            &MainWindow::findSelectedText);
}

void MainWindow::UpdateSearchActions()
{
    fSearchBar->UpdateActions();
    fResults->UpdateActions();
    const bool listUsed = fSelection->ListUsed();
    action(Command::FindSelected)->setEnabled(listUsed);

    QAction* goTo = action(Command::GoToBookmarkPosition);
    bool enabled = false;
    if (focusWidget() == fResults->elvDomains) {
        goTo->setVisible(fResults->Kind() != tDomain);
        enabled = fResults->elvDomains->currentIndex().isValid();
    } else if (ListFocused() || listUsed) {
        goTo->setVisible(true);
        const TreeNode* node = bookmarkList->Node(bookmarkList->FocusedIndex());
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
    TreeNode* result = fCollection->SearchResultNode();
    categoryTree->ClearSelection();
    categoryTree->SetSelected(result, true);
    categoryTree->SetFocusedNode(result);
    categoryTree->ScrollIntoView(result);
    ShowFocusedFolder();
}

void MainWindow::GoToNode(TreeNode* node)
{
    if (!NodeRecord(node) || !node->Parent)
        return;
    TreeNode* folder = node->Parent;
    for (TreeNode* above = folder->Parent; above; above = above->Parent)
        categoryTree->SetExpanded(above, true);
    categoryTree->ClearSelection();
    categoryTree->SetSelected(folder, true);
    categoryTree->SetFocusedNode(folder);
    categoryTree->ScrollIntoView(folder);
    ShowFocusedFolder();
    SelectAddedNode(node);
}

void MainWindow::aGoToBookmarkPosExecute()
{
    if (focusWidget() == fResults->elvDomains) {
        GoToNode(fResults->CurrentNode());
    } else if (fSelection->ListUsed()) {
        GoToNode(bookmarkList->Node(bookmarkList->FocusedIndex()));
    }
}

void MainWindow::findSelectedText()
{
    const BookmarkRecord* record = bookmarkList->Item(bookmarkList->FocusedIndex());
    if (!record)
        return;
    if (!fRepeatFindSelected) {
        SearchingText = record->Name();
        FindAll(SearchingText, 0);
    } else {
        FindAll(SearchingText, 1);
    }
    fRepeatFindSelected = true;
}

bool MainWindow::FoundText_2(const BookmarkRecord& record, const QString& word) const
{
    const QString text = record.Name() + QStringLiteral(" ") + record.Link() + QStringLiteral("/ ") +
                         record.Comment() + QStringLiteral(" ") + record.Tag();
    return GetWord(text.toLower()).contains(word.toLower());
}

void MainWindow::FindAll(const QString& text, int mode)
{
    FoundNodesResult = 0;
    const QStringList words = GetWord(text);
    const int count = bookmarkList->Count();
    const auto hit = [&](int i) {
        const BookmarkRecord* r = bookmarkList->Item(i);
        return r && !r->Folder() && std::any_of(words.cbegin(), words.cend(), [&](const QString& w) {
                   return FoundText_2(*r, w);
               });
    };
    {
        ListUpdate update(bookmarkList);
        if (mode == 0) {
            bookmarkList->ClearSelection();
            for (int i = 0; i < count; ++i)
                if (hit(i)) {
                    bookmarkList->SetSelected(i, true);
                    bookmarkList->SetFocusedIndex(i);
                    ++FoundNodesResult;
                }
        } else {
            const QList<int> selected = bookmarkList->SelectedIndexes();
            int from = !selected.isEmpty() ? selected.first() : bookmarkList->FocusedIndex();
            const int step = mode == 1 ? 1 : -1;
            if (from < 0)
                from = mode == 1 ? -1 : count;
            for (int i = from + step; i >= 0 && i < count; i += step)
                if (hit(i)) {
                    bookmarkList->ClearSelection();
                    bookmarkList->SetSelected(i, true);
                    bookmarkList->SetFocusedIndex(i);
                    break;
                }
        }
    }
    ShowListSelection();
    bookmarkView->scrollTo(fBookmarkModel->index(bookmarkList->FocusedIndex(), 0));
    if (mode == 0)
        Status().ShowFoundCount(FoundNodesResult);
}

void MainWindow::FillComputedView(TreeNode* view)
{
    ComputedView kind = ComputedView::SearchResult;
    if (view == fCollection->FavoriteNode())
        kind = ComputedView::Favorites;
    else if (view == fCollection->MostVisitedNode())
        kind = ComputedView::MostVisited;
    else if (view == fCollection->DeadLinksNode())
        kind = ComputedView::DeadLinks;
    ListUpdate update(bookmarkList);
    bookmarkList->Clear();
    // Each copy looks up its favicon: one listing of the folder answers them all.
    const FaviconFolderSnapshot favicons;
    for (TreeNode* node : fSearch->ComputedViewNodes(kind, fCollection->RootNode()))
        bookmarkList->Add(*NodeRecord(node), node);
}
