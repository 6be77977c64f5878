/*
 * Shows either nodes or domains in one tree view by swapping the model under it, while fKind
 * records what the rows mean. Both ways of showing set the kind and the model first and then go
 * through showInDock(), which opens the dock and emits changed(). The duplicate commands work on
 * the check boxes kept in the node model and do nothing unless the kind is tDuplicate. Closing the
 * dock resets the kind but leaves the model and its rows in place.
 */
#include "ui/Main/ResultPanel.h"

#include "common/Globals.h"
#include "common/UserPrompt.h"
#include "model/CategoryTree.h"
#include "search/BookmarkSearch.h"
#include "search/Duplicates.h"
#include "search/NodeDeletion.h"
#include "settings/LanguageFile.h"
#include "settings/ProgramSettings.h"
#include "store/BookmarkCollection.h"
#include "ui/Main/CommandActions.h"
#include "ui/Main/SearchResultModel.h"

#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QHeaderView>
#include <QShortcut>
#include <QStandardItemModel>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

ResultPanel::ResultPanel(BookmarkCollection& collection, BookmarkSearch& search, const CommandActions& commands,
                         QDockWidget* dock)
    : QWidget(dock), fCollection(collection), fSearch(search), fCommands(commands), fDock(dock)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tlbDuplicates = new QToolBar(this);
    tlbDuplicates->setObjectName(QStringLiteral("tlbDuplicates"));
    tlbDuplicates->addAction(fCommands[Command::DeleteDuplicates]);
    tlbDuplicates->addAction(fCommands[Command::CheckCopies]);
    tlbDuplicates->hide();
    elvDomains = new QTreeView(this);
    elvDomains->setObjectName(QStringLiteral("elvDomains"));
    elvDomains->setRootIsDecorated(false);
    // Until something is shown, the columns of the result lists carry their titles.
    auto* columns = new QStandardItemModel(0, DomainListColumns.Count(), elvDomains);
    for (int c = 0; c < DomainListColumns.Count(); ++c)
        columns->setHeaderData(c, Qt::Horizontal, QString::fromLatin1(DomainListColumns.Titles[size_t(c)]));
    elvDomains->setModel(columns);
    layout->addWidget(tlbDuplicates);
    layout->addWidget(elvDomains);

    fSearchResults = new SearchResultModel(collection.Tree(), this);
    fDomainList = new QStandardItemModel(this);
    connect(fCommands[Command::CheckCopies], &QAction::triggered, this, &ResultPanel::checkCopies);
    connect(fCommands[Command::DeleteDuplicates], &QAction::triggered, this, &ResultPanel::deleteDuplicates);
    connect(fCommands[Command::FindDuplicates], &QAction::triggered, this, &ResultPanel::SearchDuplicate);
    // With Qt::WidgetShortcut the Delete key counts only while the list itself has the focus, so
    // it does not take the key from other widgets of the window.
    auto* deleteKey = new QShortcut(QKeySequence::Delete, elvDomains);
    deleteKey->setContext(Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, this, [this]() {
        if (fKind == tDuplicate)
            deleteDuplicates();
    });
    connect(elvDomains, &QTreeView::activated, this, &ResultPanel::activate);
    // Each of these changes to the rows is passed on as changed(), since the state of the commands
    // depends on the row count as well as on the kind.
    connect(fSearchResults, &QAbstractItemModel::modelReset, this, &ResultPanel::changed);
    connect(fSearchResults, &QAbstractItemModel::rowsRemoved, this, &ResultPanel::changed);
    connect(fSearchResults, &QAbstractItemModel::dataChanged, this, &ResultPanel::changed);
    // Only hiding is handled: showing the dock again through its toggle does not bring the old
    // kind back, so the duplicate commands stay off until a list is shown anew.
    connect(fDock->toggleViewAction(), &QAction::toggled, this, [this](bool shown) {
        if (!shown)
            fKind = tNil;
    });
}

// changed() comes last because UpdateActions() reads both the kind and whether the dock is hidden;
// sent before show(), it would find the dock still closed.
void ResultPanel::showInDock(const QString& caption, bool duplicates)
{
    fDock->setWindowTitle(caption);
    tlbDuplicates->setVisible(duplicates);
    fDock->show();
    Q_EMIT changed();
}

// For tDuplicate `nodes` is ignored and the groups are taken from the search, which is why
// SearchDuplicate() can pass an empty list.
void ResultPanel::ShowNodeArray(const QList<TreeNode*>& nodes, TypeSearch kind, const QString& caption)
{
    // Set before the model is filled, because the model's signals are passed on as changed() and
    // listeners then ask for the kind.
    fKind = kind;
    if (elvDomains->model() != fSearchResults) {
        // The saved column layout belongs to the bookmark lists; the domain list has one
        // column of its own and leaves it as it was.
        const QByteArray layout =
            elvDomains->model() == fDomainList ? fResultColumns : elvDomains->header()->saveState();
        // The layout has to be read before this call and put back after it, as the header takes
        // its sections from the new model.
        elvDomains->setModel(fSearchResults);
        elvDomains->header()->restoreState(layout);
    }
    if (kind == tDuplicate)
        fSearchResults->SetGroups(fSearch.GetDuplicates(), true);
    else
        fSearchResults->SetNodes(nodes);
    showInDock(caption, kind == tDuplicate);
}

void ResultPanel::ShowDomains(const QStringList& domains)
{
    if (domains.isEmpty())
        return;
    // Saved only while the node model is on show. Showing domains twice in a row would otherwise
    // overwrite the layout with that of the single domain column.
    if (elvDomains->model() == fSearchResults)
        fResultColumns = elvDomains->header()->saveState();
    fDomainList->clear();
    for (const QString& domain : domains) {
        // The site's favicon, else the default browser's picture, as the bookmark list shows it.
        const QString icon = FaviconFolder + domain + QStringLiteral(".ico");
        // The item's text is the bare domain, which activate() reads back as the search to ask
        // for. The folder and the name are joined without a separator, so FaviconFolder must end
        // with one.
        auto* item = new QStandardItem(QFile::exists(icon) ? QIcon(icon) : QIcon(), domain);
        item->setEditable(false);
        fDomainList->appendRow(item);
    }
    fKind = tDomain;
    elvDomains->setModel(fDomainList);
    showInDock(Localized(QStringLiteral("Domains")), false);
}

void ResultPanel::SearchDuplicate()
{
    ShowNodeArray({}, tDuplicate, Localized(QStringLiteral("Duplicates")));
}

// Only the four kinds named here are cleared; duplicates, domains and other results stay. The kind
// is kept and the dock stays open.
void ResultPanel::ForgetFailedList()
{
    if (fKind == tThumbnail || fKind == tTitle || fKind == tFavicon || fKind == tDeadCheck)
        fSearchResults->Clear();
}

// The model is checked as well as the kind, since before the first result the view holds the
// placeholder model with column titles only.
TreeNode* ResultPanel::CurrentNode() const
{
    if (fKind == tDomain || elvDomains->model() != fSearchResults)
        return nullptr;
    return fSearchResults->Node(elvDomains->currentIndex().row());
}

// isHidden() tells whether the dock itself was hidden, so the commands do not go off merely
// because the main window is minimised or not yet shown.
void ResultPanel::UpdateActions()
{
    // Delete stays on with nothing checked: its message tells what to do first.
    const bool duplicates = fKind == tDuplicate && !fDock->isHidden();
    fCommands[Command::DeleteDuplicates]->setEnabled(duplicates);
    fCommands[Command::CheckCopies]->setEnabled(duplicates && fSearchResults->rowCount() > 0);
}

void ResultPanel::checkCopies()
{
    if (fKind != tDuplicate)
        return;
    // Rebuilds the groups from the rows: a new one starts wherever the group number differs from
    // the row above. Rows a, b, c with numbers 0, 0, 1 give {a, b} and {c}. This relies on the
    // rows of a group standing together. The test for row 0 also makes sure that last() has a
    // group to return.
    QList<QList<TreeNode*>> groups;
    for (int row = 0; row < fSearchResults->rowCount(); ++row) {
        if (row == 0 || fSearchResults->Group(row) != fSearchResults->Group(row - 1))
            groups.append(QList<TreeNode*>());
        groups.last() << fSearchResults->Node(row);
    }
    const QList<TreeNode*> copies = CheckCopies(groups);
    // Sets the box of each row, so boxes ticked by hand are cleared when their node is not among
    // the copies.
    for (int row = 0; row < fSearchResults->rowCount(); ++row)
        fSearchResults->SetChecked(row, copies.contains(fSearchResults->Node(row)));
}

// Reached from the command and from the Delete key. Nothing is removed until at least one box is
// ticked and the question is answered with yes.
void ResultPanel::deleteDuplicates()
{
    if (fKind != tDuplicate)
        return;
    const QList<TreeNode*> checked = fSearchResults->CheckedNodes();
    if (checked.isEmpty()) {
        ShowMessage(Localized(QStringLiteral("Please choose bookmarks to remove")));
        return;
    }
    if (!Question(Localized(QStringLiteral("Are you sure you want to delete")) + QStringLiteral("?")))
        return;
    // Worked out before the deletion, because it reads the Parent of nodes that are about to go.
    // One checked node directly in the focused folder is enough; a node in a subfolder of it does
    // not count.
    const TreeNode* focused = fCollection.Tree()->FocusedNode();
    const bool listed = std::any_of(checked.cbegin(), checked.cend(),
                                    [focused](const TreeNode* node) { return node->Parent == focused; });
    DeleteDuplicatesForGood(fCollection, checked);
    // The list is purged after the deletion and before the signal, so receivers find it already
    // brought up to date.
    fSearchResults->Purge();
    Q_EMIT duplicatesDeleted(listed);
}

// Goes by the model on show and not by fKind, which is tNil after the dock was closed: rows of a
// reopened dock still answer. The placeholder model matches neither branch.
void ResultPanel::activate(const QModelIndex& index)
{
    if (elvDomains->model() == fDomainList)
        Q_EMIT domainSearchRequested(index.data().toString());
    else if (elvDomains->model() == fSearchResults)
        Q_EMIT goToRequested(fSearchResults->Node(index.row()));
}
