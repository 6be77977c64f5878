/*
 * Turns the window's search actions, the boxes of the tag and domain bars and the requests of
 * other panels into searches, then brings the tree and the list to the result. Tag and domain
 * searches go through FindByType, which runs the search and selects the Search result folder.
 * Listing is left to the window: the methods here move the tree first and then emit
 * listingRequested, so the listener finds the right folder focused. UpdateActions sets the actions
 * from the focus and selection of the moment, and GoToBookmarkPosition reads the same state again
 * when it runs.
 */
#include "ui/Main/SearchCommands.h"

#include "model/BookmarkRecord.h"
#include "model/CategoryTree.h"
#include "search/BookmarkSearch.h"
#include "store/BookmarkCollection.h"
#include "ui/Main/BookmarkListPanel.h"
#include "ui/Main/CategoryTreeModel.h"
#include "ui/Main/CategoryTreePane.h"
#include "ui/Main/CommandActions.h"
#include "ui/Main/ResultPanel.h"
#include "ui/Main/SearchBar.h"
#include "ui/Main/TagPanels.h"
#include "ui/Main/ViewSelection.h"
#include "ui/Main/WebInfoCommands.h"
#include "ui/WebInfo/StatisticsWindow.h"
#include "webinfo/WebInfoRunner.h"

#include <QAction>
#include <QLineEdit>
#include <QToolBar>
#include <QTreeView>

namespace {

// Gives the result panel the search type that matches a kind of web information, so that a list of
// failures is shown under that type. The switch has no default label, which lets a compiler warn
// when a new WebInfoKind is not handled; a value outside the cases gives tNil.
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

// Enter in a search box runs its action.
void RunOnEnter(QLineEdit* edit, QAction* action)
{
    QObject::connect(edit, &QLineEdit::returnPressed, action, &QAction::trigger);
}

// The bars were made with the window's frame, their boxes only once the commands exist: a
// box takes its bar's place in the Tab order, after the last control Tab reaches before it.
void TakeTabPlaceOf(QToolBar* bar, QWidget* box)
{
    // The focus chain is a ring through all widgets of the window, so walking backwards reaches
    // the window itself at the latest and the loop ends. If no control on the way accepts Tab, the
    // order stays as it was.
    for (QWidget* before = bar->previousInFocusChain(); before != bar->window();
         before = before->previousInFocusChain()) {
        // Qt::TabFocus is one bit of the policy, also set in StrongFocus and WheelFocus, so a mask
        // is needed here; an equality test would pass over line edits and other such controls.
        if (before->focusPolicy() & Qt::TabFocus) {
            QWidget::setTabOrder(before, box);
            return;
        }
    }
}

// A search box in `bar`, followed by the bar's buttons.
QLineEdit* AddSearchBox(QToolBar* bar, const QString& name, std::initializer_list<QAction*> buttons)
{
    auto* edit = new QLineEdit(bar);
    edit->setObjectName(name);
    // The box goes in before the actions because a toolbar lays out its contents in the order they
    // are added.
    bar->addWidget(edit);
    TakeTabPlaceOf(bar, edit);
    for (QAction* button : buttons)
        bar->addAction(button);
    return edit;
}

} // namespace

SearchCommands::SearchCommands(BookmarkCollection& collection, BookmarkSearch& search,
                               const ViewSelection& selection, ResultPanel& results, SearchBar& searchBar,
                               const CommandActions& commands, WebInfoCommands& webInfo, TagPanels& tags,
                               CategoryTreePane& treePane, BookmarkListPanel& listPanel, const Bars& bars,
                               QWidget* window)
    : QObject(window), fCollection(collection), fSearch(search), fSelection(selection), fResults(results),
      fSearchBar(searchBar), fCommands(commands), fWebInfo(webInfo), fTags(tags), fTreePane(treePane),
      fListPanel(listPanel), fWindow(window), fBars(bars)
{
    // The boxes must exist before the wiring: edTagSearch and edDomainSearch have no value until
    // CreateBars sets them, and WireCommands connects to both.
    CreateBars();
    WireCommands();
    WireRequests();
}

void SearchCommands::CreateBars()
{
    edTagSearch = AddSearchBox(fBars.Tag, QStringLiteral("edTagSearch"),
                               {fCommands[Command::FindTag], fCommands[Command::FindSelectedTagButton],
                                fCommands[Command::AllTags]});
    edDomainSearch = AddSearchBox(fBars.Domain, QStringLiteral("edDomainSearch"),
                                  {fCommands[Command::FindDomain], fCommands[Command::FindSelectedDomainButton],
                                   fCommands[Command::AllDomainsButton]});
}

void SearchCommands::WireCommands()
{
    // The handlers take no argument, so the checked flag that triggered carries is dropped.
    const auto wire = [this](Command id, void (SearchCommands::*handler)()) {
        connect(fCommands[id], &QAction::triggered, this, handler);
    };
    wire(Command::GoToBookmarkPosition, &SearchCommands::GoToBookmarkPosition);
    connect(fCommands[Command::FindSelected], &QAction::triggered, &fListPanel,
            &BookmarkListPanel::FindSelectedText);
    wire(Command::FindTag, &SearchCommands::FindTag);
    wire(Command::FindDomain, &SearchCommands::FindDomain);
    wire(Command::FindSelectedTag, &SearchCommands::FindSelectedTag);
    wire(Command::FindSelectedDomain, &SearchCommands::FindSelectedDomain);
    wire(Command::AllDomains, &SearchCommands::ShowAllDomains);
    // The search bars' buttons do what the Search menu's items of the same names do.
    wire(Command::FindSelectedTagButton, &SearchCommands::FindSelectedTag);
    wire(Command::FindSelectedDomainButton, &SearchCommands::FindSelectedDomain);
    wire(Command::AllDomainsButton, &SearchCommands::ShowAllDomains);
    // Enter goes through the action and not straight to the handler, so the keyboard and the
    // button share one path. FindTag and FindDomain test the text themselves, so Enter on blanks
    // searches nothing.
    RunOnEnter(edTagSearch, fCommands[Command::FindTag]);
    RunOnEnter(edDomainSearch, fCommands[Command::FindDomain]);
    // Typing moves neither focus nor selection, so the two Find actions follow the text through
    // connections of their own.
    connect(edTagSearch, &QLineEdit::textChanged, this, &SearchCommands::UpdateTagActions);
    connect(edDomainSearch, &QLineEdit::textChanged, this, &SearchCommands::UpdateTagActions);
}

void SearchCommands::WireRequests()
{
    connect(&fSearchBar, &SearchBar::searched, this, &SearchCommands::SelectSearchResultNode);
    connect(&fTags, &TagPanels::tagSearchRequested, this, [this](const QString& tag) { FindByType(tag, tTag); });

    connect(&fResults, &ResultPanel::changed, this, &SearchCommands::resultsChanged);
    connect(&fResults, &ResultPanel::goToRequested, this, &SearchCommands::GoToNode);
    connect(&fResults, &ResultPanel::domainSearchRequested, this,
            [this](const QString& domain) { FindByType(domain, tDomain); });
    // The list is reloaded only when the folder it shows lost bookmarks; the counts in the tree
    // are refreshed after every deletion, since other folders may have changed.
    connect(&fResults, &ResultPanel::duplicatesDeleted, this, [this](bool listedFolderChanged) {
        if (listedFolderChanged)
            fListPanel.ShowFolder(fSelection.FocusedNodeOf(ViewSelection::View::Tree));
        fTreePane.Model()->RefreshCounts();
    });
    connect(&fWebInfo, &WebInfoCommands::failedListRequested, this, [this](WebInfoKind kind) {
        fResults.ShowNodeArray(fWebInfo.Runner()->Statistics().Unsuccessful(kind), typeOfFailedList(kind),
                               UnsuccessfulHeading(kind));
    });
    connect(&fWebInfo, &WebInfoCommands::runStarting, &fResults, &ResultPanel::ForgetFailedList);
}

void SearchCommands::UpdateActions()
{
    fSearchBar.UpdateActions();
    fResults.UpdateActions();
    const bool listUsed = fSelection.ListUsed();
    fCommands[Command::FindSelected]->setEnabled(listUsed);

    QAction* goTo = fCommands[Command::GoToBookmarkPosition];
    bool enabled = false;
    // The branch order matters: the result list is asked first, because the bookmark list can
    // still count as the view used last while the result list has the keyboard.
    if (fWindow->focusWidget() == fResults.elvDomains) {
        goTo->setVisible(fResults.Kind() != tDomain);
        enabled = fResults.elvDomains->currentIndex().isValid();
    } else if (fListPanel.HasFocus() || listUsed) {
        goTo->setVisible(true);
        const TreeNode* node = fSelection.FocusedNodeOf(ViewSelection::View::List);
        // Going to the position helps only when the item is listed away from its own folder. A
        // node with parent A is enabled while the tree stands on another folder, such as the
        // search result, and disabled while the tree stands on A.
        enabled = node && node->Parent != fSelection.FocusedNodeOf(ViewSelection::View::Tree);
    } else {
        const BookmarkRecord* record = NodeRecord(fSelection.FocusedNodeOf(ViewSelection::View::Tree));
        goTo->setVisible(record && !record->Folder());
        enabled = goTo->isVisible();
    }
    goTo->setEnabled(enabled);
    UpdateTagActions();
}

void SearchCommands::UpdateTagActions()
{
    // Text of blanks only counts as empty, the same test FindTag and FindDomain make before they
    // search.
    fCommands[Command::FindTag]->setEnabled(!edTagSearch->text().trimmed().isEmpty());
    fCommands[Command::FindDomain]->setEnabled(!edDomainSearch->text().trimmed().isEmpty());
}

void SearchCommands::SelectSearchResultNode()
{
    // The node is selected before the signal because the listener lists whichever folder the tree
    // has focused.
    fTreePane.SelectNode(fCollection.SearchResultNode());
    Q_EMIT listingRequested();
}

void SearchCommands::GoToNode(TreeNode* node)
{
    // A node without a record or without a parent has no place in a folder to go to, so nothing
    // moves and no signal is sent.
    if (!NodeRecord(node) || !node->Parent)
        return;
    fTreePane.RevealNode(node->Parent);
    Q_EMIT listingRequested();
    // Sent last: the item can be selected only once the list holds the folder that contains it.
    Q_EMIT listItemRequested(node);
}

void SearchCommands::GoToBookmarkPosition()
{
    if (fWindow->focusWidget() == fResults.elvDomains) {
        GoToNode(fResults.CurrentNode());
    } else if (fSelection.ListUsed()) {
        GoToNode(fSelection.FocusedNodeOf(ViewSelection::View::List));
    }
}

void SearchCommands::FindByType(const QString& text, TypeSearch kind)
{
    // The search runs before the folder is selected, so that the listing shows the new result and
    // not the one before.
    fSearch.FindSpecificText(text, kind);
    SelectSearchResultNode();
}

void SearchCommands::FindTag()
{
    // The bar may be hidden, and a box in a hidden bar cannot receive keys, so showing comes
    // before the focus. With no text the command ends there, ready for typing. Trimming serves
    // only the test; the text is passed on as typed.
    fBars.Tag->show();
    edTagSearch->setFocus();
    if (!edTagSearch->text().trimmed().isEmpty())
        FindByType(edTagSearch->text(), tTag);
}

void SearchCommands::FindDomain()
{
    fBars.Domain->show();
    edDomainSearch->setFocus();
    // FindSpecificText reduces the text to its domain.
    if (!edDomainSearch->text().trimmed().isEmpty())
        FindByType(edDomainSearch->text(), tDomain);
}

// With a folder, no record or a blank tag there is nothing to search, and the Search result folder
// is shown with what it already holds. FindSelectedDomain differs: without a usable link it leaves
// the view alone.
void SearchCommands::FindSelectedTag()
{
    const BookmarkRecord* record = NodeRecord(fSelection.FocusedNode());
    if (record && !record->Folder() && !record->Tag().trimmed().isEmpty())
        FindByType(record->Tag(), tTag);
    else
        SelectSearchResultNode();
}

void SearchCommands::FindSelectedDomain()
{
    const BookmarkRecord* record = NodeRecord(fSelection.FocusedNode());
    if (record && !record->Folder() && !record->Link().trimmed().isEmpty())
        FindByType(DomainAddress(record->Link()), tDomain);
}

// The domains go to the result panel and not to the Search result folder, so the tree selection
// stays and no listing is requested. Without a root node the panel keeps what it shows.
void SearchCommands::ShowAllDomains()
{
    if (fCollection.RootNode())
        fResults.ShowDomains(fSearch.DomainList(fCollection.RootNode()));
}
