/*
 * Starts tag and domain searches from the search boxes, the tag panels and the focused bookmark.
 * These meet in FindByType, which runs the search and then shows the search result node in the
 * tree and list. The overview of all domains takes another path and fills the result panel
 * instead. WireTagCommands creates the tag panels, and until it has run UpdateTagActions does
 * nothing.
 */
#include "ui/Main/MainWindow.h"

#include "model/BookmarkList.h"
#include "model/BookmarkRecord.h"
#include "model/TreeHelpers.h"
#include "model/CategoryTree.h"
#include "search/BookmarkSearch.h"
#include "store/CategoryStore.h"
#include "store/BookmarkCollection.h"
#include "ui/Main/ResultPanel.h"
#include "ui/Main/TagListWidget.h"
#include "ui/Main/TagPanels.h"

#include <QAction>
#include <QLineEdit>
#include <QToolBar>

namespace {

// Enter in a search box runs its action.
void RunOnEnter(QLineEdit* edit, QAction* action)
{
    QObject::connect(edit, &QLineEdit::returnPressed, action, &QAction::trigger);
}

} // namespace

void MainWindow::WireTagCommands()
{
    // The command set, collection, search and result panel are dereferenced here, so they have to
    // be created before this call.
    fTags = new TagPanels(dpTags, tsTags, dpTagsCategory, *fCommands, *fCollection, *fSearch, fResults->elvDomains, this);
    connect(fTags, &TagPanels::tagSearchRequested, this, [this](const QString& tag) { FindByType(tag, tTag); });
    connect(categoryTree, &CategoryTree::linksCounted, fTags, &TagPanels::RefreshWhenVisible);
    // A plain callback, not a signal: the assignment replaces an earlier handler, and nothing
    // disconnects it when the window goes, so the store must not call it after that.
    fCollection->Store()->OnTagsChanged = [this]() { fTags->RefreshWhenVisible(); };
    connect(this, &MainWindow::closed, fTags, &TagPanels::SaveTagsCategories);

    const auto wire = [this](Command id, auto handler) {
        connect(action(id), &QAction::triggered, this, handler);
    };
    wire(Command::FindTag, [this]() { aFindTagExecute(); });
    wire(Command::FindDomain, [this]() { aFindDomainExecute(); });
    wire(Command::FindSelectedTag, [this]() { btFindSelectedTagClick(); });
    wire(Command::FindSelectedDomain, [this]() { btFindSelectedDomainClick(); });
    wire(Command::AllDomains, [this]() { btAllDomainsClick(); });
    // The search bars' buttons do what the Search menu's items of the same names do.
    wire(Command::FindSelectedTagButton, [this]() { btFindSelectedTagClick(); });
    wire(Command::FindSelectedDomainButton, [this]() { btFindSelectedDomainClick(); });
    wire(Command::AllDomainsButton, [this]() { btAllDomainsClick(); });
    RunOnEnter(edTagSearch, action(Command::FindTag));
    RunOnEnter(edDomainSearch, action(Command::FindDomain));
    connect(edTagSearch, &QLineEdit::textChanged, this, [this]() { UpdateTagActions(); });
    connect(edDomainSearch, &QLineEdit::textChanged, this, [this]() { UpdateTagActions(); });
}

void MainWindow::UpdateTagActions()
{
    // May be called while the window is still being built, before the tag panels exist.
    if (!fTags)
        return;
    // Text is trimmed for the test, so a box holding only spaces counts as empty.
    action(Command::FindTag)->setEnabled(!edTagSearch->text().trimmed().isEmpty());
    action(Command::FindDomain)->setEnabled(!edDomainSearch->text().trimmed().isEmpty());
}

void MainWindow::FindByType(const QString& text, TypeSearch kind)
{
    // The search runs to its end before the result node is selected, since selecting it lists what
    // is there at that moment.
    Search()->FindSpecificText(text, kind);
    SelectSearchResultNode();
}

void MainWindow::aFindTagExecute()
{
    // Show the bar before asking for the focus: a box in a hidden bar cannot take the keyboard
    // yet.
    tbSearchTag->show();
    edTagSearch->setFocus();
    if (!edTagSearch->text().trimmed().isEmpty())
        FindByType(edTagSearch->text(), tTag);
}

void MainWindow::aFindDomainExecute()
{
    tbSearchDomain->show();
    edDomainSearch->setFocus();
    // FindSpecificText reduces the text to its domain.
    if (!edDomainSearch->text().trimmed().isEmpty())
        FindByType(edDomainSearch->text(), tDomain);
}

// Searches for the focused bookmark's whole tag text. With a folder, an untagged bookmark or
// nothing focused, no new search runs and the search result node is shown with what it already
// holds.
void MainWindow::btFindSelectedTagClick()
{
    const BookmarkRecord* record = NodeRecord(Selection().FocusedNode());
    if (record && !record->Folder() && !record->Tag().trimmed().isEmpty())
        FindByType(record->Tag(), tTag);
    else
        SelectSearchResultNode();
}

// Unlike the tag command, this leaves the tree and list as they are when the focused node is no
// bookmark or has a blank link.
void MainWindow::btFindSelectedDomainClick()
{
    const BookmarkRecord* record = NodeRecord(Selection().FocusedNode());
    if (record && !record->Folder() && !record->Link().trimmed().isEmpty())
        FindByType(DomainAddress(record->Link()), tDomain);
}

// Gathers the domains from the collection's root, whatever folder is focused, and leaves the
// tree's selection alone.
void MainWindow::btAllDomainsClick()
{
    if (fCollection && fCollection->RootNode())
        fResults->ShowDomains(Search()->DomainList(fCollection->RootNode()));
}
