#pragma once

#include "search/TypeSearch.h"

#include <QObject>

class BookmarkCollection;
class BookmarkListPanel;
class BookmarkSearch;
class CategoryTreePane;
class CommandActions;
class QLineEdit;
class QToolBar;
class QWidget;
class ResultPanel;
class SearchBar;
class TagPanels;
class ViewSelection;
class WebInfoCommands;
struct TreeNode;

// The search commands of the window: the tag and domain search bars with their boxes, "Find
// tag", "Find domain", "Find selected tag/domain" and "All domains" (menu items, bar buttons
// and Enter in the boxes), "Find selected", "Go to bookmark position", and what the search
// bar, the result panel, the tag panels and the statistics window ask for. Every search
// ends in the Search result folder, selected in the tree; the window lists it.
class SearchCommands : public QObject
{
    Q_OBJECT
public:
    // The window's toolbars the tag and domain search bars fill.
    struct Bars
    {
        QToolBar* Tag = nullptr;
        QToolBar* Domain = nullptr;
    };

    // `window` is the one whose keyboard focus decides what "Go to bookmark position" means.
    SearchCommands(BookmarkCollection& collection, BookmarkSearch& search, const ViewSelection& selection,
                   ResultPanel& results, SearchBar& searchBar, const CommandActions& commands,
                   WebInfoCommands& webInfo, TagPanels& tags, CategoryTreePane& treePane,
                   BookmarkListPanel& listPanel, const Bars& bars, QWidget* window);

    QLineEdit* edTagSearch;
    QLineEdit* edDomainSearch;

    // Selects the Search result folder and asks for it to be listed.
    void SelectSearchResultNode();
    // Lists the parent folder of `node` and asks for its item to be selected there.
    void GoToNode(TreeNode* node);
    // "Go to bookmark position": the place of the result panel's current node when the panel
    // has the keyboard, else of the list's focused item.
    void GoToBookmarkPosition();
    // Searches `text` as a tag or a domain and shows the Search result folder.
    void FindByType(const QString& text, TypeSearch kind);
    // "Find tag" and "Find domain": the bar shows and takes the keyboard; its text, if any,
    // is searched.
    void FindTag();
    void FindDomain();
    // The tag or the domain of the focused bookmark of the view used last.
    void FindSelectedTag();
    void FindSelectedDomain();
    // "All domains": the collection's domains in the result panel.
    void ShowAllDomains();
    // The enabled and visible state of the commands, for the focus and selection of now.
    void UpdateActions();

Q_SIGNALS:
    // The tree's focused folder must be listed: a search result or a node's place.
    void listingRequested();
    // `node`'s item of the list must be selected and become the edited record.
    void listItemRequested(TreeNode* node);
    // What the result panel shows changed: the window's commands follow soon.
    void resultsChanged();

private:
    void CreateBars();
    void WireCommands();
    void WireRequests();
    void UpdateTagActions();

    BookmarkCollection& fCollection;
    BookmarkSearch& fSearch;
    const ViewSelection& fSelection;
    ResultPanel& fResults;
    SearchBar& fSearchBar;
    const CommandActions& fCommands;
    WebInfoCommands& fWebInfo;
    TagPanels& fTags;
    CategoryTreePane& fTreePane;
    BookmarkListPanel& fListPanel;
    QWidget* fWindow;
    Bars fBars;
};
