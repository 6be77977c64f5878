#pragma once

#include "search/TypeSearch.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QWidget>

class BookmarkCollection;
class BookmarkSearch;
class CommandActions;
class QDockWidget;
class QStandardItemModel;
class QToolBar;
class QTreeView;
class SearchResultModel;
struct TreeNode;

// The content of the "Result" dock: the nodes a search or a run found (a failed list, the
// groups of duplicates with check boxes) or the collection's domains, one row a domain, in
// one list view. It owns "Duplicates", "Check copies" and "Delete duplicates"; activating a
// row asks for the node's place or the domain's search.
class ResultPanel : public QWidget
{
    Q_OBJECT
public:
    ResultPanel(BookmarkCollection& collection, BookmarkSearch& search, const CommandActions& commands,
                QDockWidget* dock);

    // The list view of the panel, named elvDomains like the list of domains it also shows.
    QTreeView* elvDomains;
    SearchResultModel* SearchResults() const { return fSearchResults; }
    // What the panel lists; tNil once the dock is closed.
    TypeSearch Kind() const { return fKind; }

    // Shows `nodes` under `caption` as the list of `kind` (for duplicates, the groups of
    // the search); the dock opens.
    void ShowNodeArray(const QList<TreeNode*>& nodes, TypeSearch kind, const QString& caption);
    // "All domains": one row a domain, with its favicon; nothing for no domains.
    void ShowDomains(const QStringList& domains);
    // "Duplicates": the groups of equal links, with check boxes.
    void SearchDuplicate();
    // A run of the web-information kinds starts: a failed list on show would mix the last
    // runs' failures with the new ones.
    void ForgetFailedList();
    // The node of the current row when nodes are listed, else null.
    TreeNode* CurrentNode() const;
    // "Check copies" and "Delete duplicates" while duplicates are shown.
    void UpdateActions();

Q_SIGNALS:
    // A listed node was activated: its place in the tree is wanted.
    void goToRequested(TreeNode* node);
    // A domain was activated: its search is wanted.
    void domainSearchRequested(const QString& domain);
    // Duplicates were deleted for good; `listedFolderChanged` when one of them lay in the
    // tree's focused folder.
    void duplicatesDeleted(bool listedFolderChanged);
    // What the panel shows changed: the window's commands follow.
    void changed();

private:
    void checkCopies();
    void deleteDuplicates();
    void activate(const QModelIndex& index);
    void showInDock(const QString& caption, bool duplicates);

    BookmarkCollection& fCollection;
    BookmarkSearch& fSearch;
    const CommandActions& fCommands;
    QDockWidget* fDock;
    QToolBar* tlbDuplicates;
    SearchResultModel* fSearchResults;
    // "All domains": one row a domain; activating one searches it.
    QStandardItemModel* fDomainList;
    QByteArray fResultColumns; // the bookmark lists' column layout while domains are shown
    TypeSearch fKind = tNil;
};
