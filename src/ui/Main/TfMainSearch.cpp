/*
 * Finds bookmarks by text, by domain or as duplicates, and shows them either in a computed view of
 * the category tree or in the side list elvDomains. Text from the search box passes through
 * FindText to fSearch, after which the result node is focused and clicked in the tree. The side
 * list switches between two models, fSearchResults and fDomainList, while SearchTypeOther records
 * what it holds and so decides which commands apply. FindAll works apart from this and only moves
 * the selection inside the bookmark list on show. WireSearchCommands must run first, because it
 * creates the history, the timer and both models, which the other methods use without a check.
 */
#include "ui/Main/TfMain.h"

#include "common/Globals.h"
#include "common/UserPrompt.h"
#include "model/BookmarkList.h"
#include "model/BookmarkObject.h"
#include "model/TreeHelpers.h"
#include "model/VirtualTree.h"
#include "search/BookmarkSearch.h"
#include "search/Duplicates.h"
#include "search/NodeDeletion.h"
#include "search/SearchHistory.h"
#include "search/WordSplit.h"
#include "settings/Language.h"
#include "store/PVPB.h"
#include "ui/Main/TBookmarkListModel.h"
#include "ui/Main/TBookmarkThumbnailView.h"
#include "ui/Main/TCategoryTreeModel.h"
#include "ui/Main/TSearchBoxKeys.h"
#include "ui/Main/TSearchResultModel.h"
#include "ui/Password/TPasswordCommands.h"
#include "ui/WebInfo/TfStatisticInfo.h"
#include "webinfo/WebInfoRunner.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

namespace {

// The switch has no default, so a compiler can warn when a new kind is not mapped. The tNil at the
// end only serves a value outside the enumeration.
TTypeSearch typeOfFailedList(TWebInfoKind kind)
{
    switch (kind) {
    case TWebInfoKind::Screenshot:
        return tThumbnail;
    case TWebInfoKind::Title:
        return tTitle;
    case TWebInfoKind::Favicon:
        return tFavicon;
    case TWebInfoKind::Check:
        return tDeadCheck;
    case TWebInfoKind::Keywords:
        return tKeyword;
    case TWebInfoKind::Description:
        return tDescription;
    }
    return tNil;
}

} // namespace

QString TfMain::SearchHistoryFileName()
{
    // The name is simply appended, so ProgramDirectory has to end with a separator.
    return ProgramDirectory + QStringLiteral("search.txt");
}

void TfMain::WireSearchCommands()
{
    // With no password object every folder counts as open to the search.
    fSearch->SetFolderOpen([this](const TVirtualNode* folder) {
        return !fPassword || fPassword->FolderUnlocked(const_cast<TVirtualNode*>(folder), false);
    });
    // A view that is none of the three nodes compared here is filled as the search result.
    FillComputedView = [this](TVirtualNode* view) {
        TComputedView kind = TComputedView::SearchResult;
        if (view == oPinvault->FavoriteNode())
            kind = TComputedView::Favorites;
        else if (view == oPinvault->MostVisitedNode())
            kind = TComputedView::MostVisited;
        else if (view == oPinvault->DeadLinksNode())
            kind = TComputedView::DeadLinks;
        TListUpdate update(elBookmarks);
        elBookmarks->Clear();
        // Each copy looks up its favicon: one listing of the folder answers them all.
        const TFaviconFolderSnapshot favicons;
        // The source node is stored beside its record, which lets GoToNode later lead from a row
        // of a computed view to the folder that really holds the bookmark.
        for (TVirtualNode* node : fSearch->ComputedViewNodes(kind, oPinvault->RootNode()))
            elBookmarks->Add(*NodeRecord(node), node);
    };

    fSearchHistory = std::make_unique<TSearchHistory>();
    // Qt would otherwise insert the typed text itself on Enter. The entries come from
    // fSearchHistory alone, by way of ShowSearchHistory.
    cbSearchText->setInsertPolicy(QComboBox::NoInsert);
    cbSearchText->setMaxVisibleItems(20);
    LoadSavedSearchText();
    connect(cbSearchText->lineEdit(), &QLineEdit::returnPressed, this, &TfMain::btSearchTextClick);
    connect(cbSearchText, &QComboBox::activated, this, [this]() { btSearchTextClick(); });
    connect(new TSearchBoxKeys(cbSearchText->lineEdit()), &TSearchBoxKeys::forgetRequested, this, [this]() {
        if (fSearchHistory->Remove(cbSearchText->itemText(cbSearchText->currentIndex()))) {
            SaveSearchResults();
            ShowSearchHistory();
        }
    });
    connect(Action(QStringLiteral("btSearchText")), &QAction::triggered, this, &TfMain::btSearchTextClick);
    fTypingPause = new QTimer(this);
    // Each keystroke restarts the timer, so a quick run of typing leads to one search after the
    // last key and not one per letter.
    fTypingPause->setSingleShot(true);
    fTypingPause->setInterval(kTypingPauseMs);
    connect(fTypingPause, &QTimer::timeout, this, [this]() {
        // The search lists its result through the tree; the typing goes on in the box.
        const bool typing = cbSearchText->hasFocus();
        FindText();
        if (typing)
            cbSearchText->setFocus();
    });
    // textEdited reports typing only. ShowSearchHistory sets the text from code, and with
    // textChanged that would start the timer too.
    connect(cbSearchText->lineEdit(), &QLineEdit::textEdited, this, &TfMain::cbSearchTextEdited);
    connect(Action(QStringLiteral("aFind")), &QAction::triggered, this, [this]() {
        tbSearchText->show();
        cbSearchText->setFocus();
    });
    QAction* searchBar = Action(QStringLiteral("aToolbarSearchButton"));
    searchBar->setCheckable(true);
    // isVisibleTo gives the bar's own state even while the main window is not yet on screen, where
    // isVisible would report false.
    searchBar->setChecked(tbSearchText->isVisibleTo(this));
    connect(searchBar, &QAction::triggered, this, [this, searchBar]() {
        tbSearchText->setVisible(!tbSearchText->isVisibleTo(this));
        searchBar->setChecked(tbSearchText->isVisibleTo(this));
    });
    connect(tbSearchText, &QToolBar::visibilityChanged, this, [this, searchBar]() {
        searchBar->setChecked(tbSearchText->isVisibleTo(this));
    });

    fSearchResults = new TSearchResultModel(vPVCategory, this);
    fDomainList = new QStandardItemModel(this);
    ShowDomainList = [this](const QStringList& domains) { ShowDomains(domains); };
    tlbDuplicates = pnAdditional->findChild<QToolBar*>(QStringLiteral("tlbDuplicates"));
    QAction* checkCopies = makeAction(QStringLiteral("aCheckCopies"), QStringLiteral("Check copies"));
    tlbDuplicates->addAction(checkCopies);
    tlbDuplicates->hide();
    connect(checkCopies, &QAction::triggered, this, &TfMain::aCheckCopiesExecute);
    connect(Action(QStringLiteral("aDeleteDuplicates")), &QAction::triggered, this,
            &TfMain::aDeleteDuplicatesExecute);
    connect(Action(QStringLiteral("aFindDuplicates")), &QAction::triggered, this, &TfMain::SearchDuplicate);
    // The widget context limits this shortcut to the moments when elvDomains itself has the focus,
    // so Delete pressed elsewhere does not reach the duplicates.
    auto* deleteKey = new QShortcut(QKeySequence::Delete, elvDomains);
    deleteKey->setContext(Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, this, [this]() {
        if (SearchTypeOther == tDuplicate)
            aDeleteDuplicatesExecute();
    });
    connect(elvDomains, &QTreeView::activated, this, &TfMain::elvDomainsItemActivated);
    connect(fSearchResults, &QAbstractItemModel::modelReset, this, &TfMain::ScheduleUpdateActions);
    connect(fSearchResults, &QAbstractItemModel::rowsRemoved, this, &TfMain::ScheduleUpdateActions);
    connect(fSearchResults, &QAbstractItemModel::dataChanged, this, &TfMain::ScheduleUpdateActions);
    // Closing the panel forgets what it listed. The duplicate commands test SearchTypeOther, so
    // they no longer act on a list the user cannot see.
    connect(pnAdditional->toggleViewAction(), &QAction::toggled, this, [this](bool shown) {
        if (!shown)
            SearchTypeOther = tNil;
    });
    ShowUnsuccessfulList = [this](TWebInfoKind kind) {
        if (fWebInfoRunner)
            ShowNodeArray(fWebInfoRunner->Statistics().Unsuccessful(kind), typeOfFailedList(kind),
                          UnsuccessfulHeading(kind));
    };

    connect(Action(QStringLiteral("aGoToBookmarkPos")), &QAction::triggered, this,
            &TfMain::aGoToBookmarkPosExecute);
    connect(Action(QStringLiteral("aFindSelected")), &QAction::triggered, this,
            &TfMain::Findselectedtext1Click);
    for (const char* name : {"aFind", "aToolbarSearchButton", "btSearchText", "aFindDuplicates", "aDeleteDuplicates", "aCheckCopies",
                             "aGoToBookmarkPos", "aFindSelected"})
        SetBuilt(QString::fromLatin1(name));
}

void TfMain::UpdateSearchActions()
{
    // The bar also comes and goes with the settings and the toolbar's own menu.
    Action(QStringLiteral("aToolbarSearchButton"))->setChecked(tbSearchText->isVisibleTo(this));
    // Delete stays on with nothing checked: its message tells what to do first.
    const bool duplicates = SearchTypeOther == tDuplicate && !pnAdditional->isHidden();
    Action(QStringLiteral("aDeleteDuplicates"))->setEnabled(duplicates);
    // Checking copies needs at least one row, while deleting is enabled for an empty list as well.
    Action(QStringLiteral("aCheckCopies"))->setEnabled(duplicates && fSearchResults->rowCount() > 0);
    const bool listUsed = LastUsedTree == elBookmarksView || LastUsedTree == elBookmarksThumbnails;
    Action(QStringLiteral("aFindSelected"))->setEnabled(listUsed);

    QAction* goTo = Action(QStringLiteral("aGoToBookmarkPos"));
    bool enabled = false;
    // The order of the tests matters: focus in the side list wins, then the bookmark lists, and
    // the category tree is used only when neither applies.
    if (focusWidget() == elvDomains) {
        goTo->setVisible(SearchTypeOther != tDomain);
        enabled = elvDomains->currentIndex().isValid();
    } else if (ListFocused() || listUsed) {
        goTo->setVisible(true);
        const TVirtualNode* node = elBookmarks->Node(elBookmarks->FocusedIndex());
        // In an ordinary folder the bookmark's parent is the focused category, so there is nowhere
        // to go. In a computed view the two differ and the command is enabled.
        enabled = node && node->Parent != vPVCategory->FocusedNode();
    } else {
        const TMBookmarks* record = NodeRecord(vPVCategory->FocusedNode());
        goTo->setVisible(record && !record->Folder());
        enabled = goTo->isVisible();
    }
    goTo->setEnabled(enabled);
}

void TfMain::LoadSavedSearchText()
{
    fSearchHistory->Load(SearchHistoryFileName());
    ShowSearchHistory();
}

void TfMain::ShowSearchHistory()
{
    // Refilling would make the combo box emit its change signals. The typed text is kept aside
    // because clear() empties the edit field as well.
    const QSignalBlocker quiet(cbSearchText);
    const QString text = cbSearchText->currentText();
    cbSearchText->clear();
    cbSearchText->addItems(fSearchHistory->Entries());
    cbSearchText->setEditText(text);
}

void TfMain::SaveSearchResults()
{
    // A failed write is reported but the history in memory stays as it is, so the entries remain
    // usable in this session.
    if (!fSearchHistory->Save(SearchHistoryFileName()))
        Prompt()->ShowError(Localized(QStringLiteral("Cannot write file")) + QStringLiteral(" ") +
                            SearchHistoryFileName());
}

void TfMain::btSearchTextClick()
{
    const QString text = cbSearchText->currentText();
    // The file and the drop-down are renewed only if Add changed the history; the search below
    // runs in either case.
    if (fSearchHistory->Add(text)) {
        SaveSearchResults();
        ShowSearchHistory();
    }
    FindText();
}

void TfMain::cbSearchTextEdited(const QString& text)
{
    // Emptying the box cancels a pending search and leaves the last result on show.
    if (text.trimmed().isEmpty())
        fTypingPause->stop();
    else
        fTypingPause->start();
}

void TfMain::FindText()
{
    // A search started with Enter would otherwise be repeated when the typing pause runs out.
    fTypingPause->stop();
    const QString text = cbSearchText->currentText();
    if (text.trimmed().isEmpty() || !oPinvault)
        return;
    fSearch->FindSpecificText(text, tSearchText);
    SelectSearchResultNode();
}

// Needs an open oPinvault, which FindText has checked. The result node is focused before the click
// handler runs, so that the handler finds it as the current category.
void TfMain::SelectSearchResultNode()
{
    TVirtualNode* result = oPinvault->SearchResultNode();
    vPVCategory->ClearSelection();
    vPVCategory->SetSelected(result, true);
    vPVCategory->SetFocusedNode(result);
    vPVCategory->ScrollIntoView(result);
    vPVCategoryClick(vPVCategoryView);
}

// For tDuplicate the nodes argument is ignored and the groups are fetched from fSearch, which is
// why SearchDuplicate can pass an empty list.
void TfMain::ShowNodeArray(const QList<TVirtualNode*>& nodes, TTypeSearch kind, const QString& caption)
{
    SearchTypeOther = kind;
    if (elvDomains->model() != fSearchResults) {
        // The saved column layout belongs to the bookmark lists; the domain list has one
        // column of its own and leaves it as it was.
        const QByteArray layout =
            elvDomains->model() == fDomainList ? fResultColumns : elvDomains->header()->saveState();
        // Setting a model rebuilds the header, so the layout is read before this call and restored
        // after it.
        elvDomains->setModel(fSearchResults);
        elvDomains->header()->restoreState(layout);
    }
    if (kind == tDuplicate)
        fSearchResults->SetGroups(fSearch->GetDuplicates(), true);
    else
        fSearchResults->SetNodes(nodes);
    pnAdditional->setWindowTitle(caption);
    tlbDuplicates->setVisible(kind == tDuplicate);
    pnAdditional->show();
    ScheduleUpdateActions();
}

void TfMain::SearchDuplicate()
{
    if (oPinvault)
        ShowNodeArray({}, tDuplicate, Localized(QStringLiteral("Duplicates")));
}

void TfMain::aCheckCopiesExecute()
{
    if (SearchTypeOther != tDuplicate)
        return;
    QList<QList<TVirtualNode*>> groups;
    for (int row = 0; row < fSearchResults->rowCount(); ++row) {
        // Rebuilds the groups from the rows on show, relying on the rows of one group being
        // adjacent. Group values 0, 0, 1, 1, 1 give two lists, of two and three nodes. Row 0
        // always opens a list, so last() is never called on an empty one.
        if (row == 0 || fSearchResults->Group(row) != fSearchResults->Group(row - 1))
            groups.append(QList<TVirtualNode*>());
        groups.last() << fSearchResults->Node(row);
    }
    const QList<TVirtualNode*> copies = CheckCopies(groups);
    // Every row is set, so marks the user made on rows outside the returned copies are cleared.
    for (int row = 0; row < fSearchResults->rowCount(); ++row)
        fSearchResults->SetChecked(row, copies.contains(fSearchResults->Node(row)));
}

void TfMain::aDeleteDuplicatesExecute()
{
    if (SearchTypeOther != tDuplicate || !oPinvault)
        return;
    const QList<TVirtualNode*> checked = fSearchResults->CheckedNodes();
    if (checked.isEmpty()) {
        ShowMessage(Localized(QStringLiteral("Please choose bookmarks to remove")));
        return;
    }
    if (!Question(Localized(QStringLiteral("Are you sure you want to delete")) + QStringLiteral("?")))
        return;
    TVirtualNode* focused = vPVCategory->FocusedNode();
    // Worked out before the deletion, because the nodes in checked may not be read afterwards.
    const bool listed = std::any_of(checked.cbegin(), checked.cend(),
                                    [focused](const TVirtualNode* node) { return node->Parent == focused; });
    DeleteDuplicatesForGood(*oPinvault, checked);
    // The result rows still refer to the deleted nodes, so they are purged before anything is
    // redrawn from them.
    fSearchResults->Purge();
    if (listed)
        LoadCategoryBookmarks(focused);
    fCategoryModel->RefreshCounts();
}

void TfMain::elvDomainsItemActivated(const QModelIndex& index)
{
    // The model in use decides how a row is read: a domain row holds only text to search for,
    // while a result row stands for a node.
    if (elvDomains->model() == fDomainList)
        FindByType(index.data().toString(), tDomain);
    else if (elvDomains->model() == fSearchResults)
        GoToNode(fSearchResults->Node(index.row()));
}

// An empty list changes nothing, so whatever the panel showed before stays.
void TfMain::ShowDomains(const QStringList& domains)
{
    if (domains.isEmpty())
        return;
    // The layout is saved before the single-column model replaces the results, and only if the
    // results are on show. A second domain list in a row thus cannot overwrite it; ShowNodeArray
    // restores it later.
    if (elvDomains->model() == fSearchResults)
        fResultColumns = elvDomains->header()->saveState();
    fDomainList->clear();
    for (const QString& domain : domains) {
        // The site's favicon, else the default browser's picture, as the bookmark list shows it.
        const QString icon = FaviconFolder + domain + QStringLiteral(".ico");
        auto* item = new QStandardItem(QFile::exists(icon) ? QIcon(icon) : QIcon(), domain);
        // Standard items are editable by default, and a double click would open an editor besides
        // activating the domain.
        item->setEditable(false);
        fDomainList->appendRow(item);
    }
    SearchTypeOther = tDomain;
    elvDomains->setModel(fDomainList);
    pnAdditional->setWindowTitle(Localized(QStringLiteral("Domains")));
    tlbDuplicates->setVisible(false);
    pnAdditional->show();
    ScheduleUpdateActions();
}

void TfMain::GoToNode(TVirtualNode* node)
{
    if (!NodeRecord(node) || !node->Parent)
        return;
    TVirtualNode* folder = node->Parent;
    // Opens the folders above the target but not the target itself. For a bookmark in A/B/C, B and
    // A are expanded and C is only selected.
    for (TVirtualNode* above = folder->Parent; above; above = above->Parent)
        vPVCategory->SetExpanded(above, true);
    vPVCategory->ClearSelection();
    vPVCategory->SetSelected(folder, true);
    vPVCategory->SetFocusedNode(folder);
    vPVCategory->ScrollIntoView(folder);
    vPVCategoryClick(vPVCategoryView);
    // The folder's list has to be loaded by the click above before the bookmark can be selected in
    // it.
    SelectAddedNode(node);
}

void TfMain::aGoToBookmarkPosExecute()
{
    if (focusWidget() == elvDomains) {
        // Domain rows carry no node, so there is no position to go to.
        if (SearchTypeOther != tDomain && elvDomains->model() == fSearchResults)
            GoToNode(fSearchResults->Node(elvDomains->currentIndex().row()));
    } else if (LastUsedTree == elBookmarksView || LastUsedTree == elBookmarksThumbnails) {
        GoToNode(elBookmarks->Node(elBookmarks->FocusedIndex()));
    }
}

void TfMain::Findselectedtext1Click()
{
    const TMBookmarks* record = elBookmarks->Item(elBookmarks->FocusedIndex());
    if (!record)
        return;
    // The first call takes the focused bookmark's name and selects every hit. Once
    // SearchSelectedText is set, further calls keep that text and step to the next hit, whichever
    // bookmark is focused by then.
    if (!SearchSelectedText) {
        SearchingText = record->Name();
        FindAll(SearchingText, 0);
    } else {
        FindAll(SearchingText, 1);
    }
    SearchSelectedText = true;
}

bool TfMain::FoundText_2(const TMBookmarks& record, const QString& word) const
{
    // The separators keep the last word of one field from running into the first of the next. Both
    // sides are lowered, so case does not matter, and the word must equal a whole entry from
    // GetWord.
    const QString text = record.Name() + QStringLiteral(" ") + record.Link() + QStringLiteral("/ ") +
                         record.Comment() + QStringLiteral(" ") + record.Tag();
    return GetWord(text.toLower()).contains(word.toLower());
}

// Mode 0 selects all hits and counts them, mode 1 moves to the next hit and any other value to the
// previous one. One matching word is enough, and folders are passed over.
void TfMain::FindAll(const QString& text, int mode)
{
    FoundNodesResult = 0;
    const QStringList words = GetWord(text);
    const int count = elBookmarks->Count();
    const auto hit = [&](int i) {
        const TMBookmarks* r = elBookmarks->Item(i);
        return r && !r->Folder() && std::any_of(words.cbegin(), words.cend(), [&](const QString& w) {
                   return FoundText_2(*r, w);
               });
    };
    {
        TListUpdate update(elBookmarks);
        if (mode == 0) {
            elBookmarks->ClearSelection();
            for (int i = 0; i < count; ++i)
                if (hit(i)) {
                    elBookmarks->SetSelected(i, true);
                    elBookmarks->SetFocusedIndex(i);
                    ++FoundNodesResult;
                }
        } else {
            const QList<int> selected = elBookmarks->SelectedIndexes();
            int from = !selected.isEmpty() ? selected.first() : elBookmarks->FocusedIndex();
            const int step = mode == 1 ? 1 : -1;
            // With nothing selected or focused the walk starts just outside the list. For five
            // rows, from becomes -1 going forward and 5 going back, so the first row tested is 0
            // or 4.
            if (from < 0)
                from = mode == 1 ? -1 : count;
            // The starting row is skipped and the walk does not wrap round. If no hit follows, the
            // selection stays where it was.
            for (int i = from + step; i >= 0 && i < count; i += step)
                if (hit(i)) {
                    elBookmarks->ClearSelection();
                    elBookmarks->SetSelected(i, true);
                    elBookmarks->SetFocusedIndex(i);
                    break;
                }
        }
    }
    ShowListSelection();
    elBookmarksView->scrollTo(fBookmarkModel->index(elBookmarks->FocusedIndex(), 0));
    // Only mode 0 counts its hits; after a step the counter is 0, so the panel keeps the earlier
    // total.
    if (mode == 0 && sbPanels[2])
        sbPanels[2]->setText(Localized(QStringLiteral("Found: ")) + QString::number(FoundNodesResult));
}
