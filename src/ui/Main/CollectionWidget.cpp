/*
 * Joins the category tree, the bookmark list and the edit panel by turning the signals of one into
 * calls on the others. A choice in the tree goes through ShowFocusedFolder, which fills the list
 * again; a choice in the list goes through ChooseListItem, which does not list anything anew. Both
 * record in fSelection which of the two views is in use, and then have the edit panel show that
 * view's record. Other methods pass a changed record, picture, font size or width on to the parts
 * concerned.
 */
#include "ui/Main/CollectionWidget.h"

#include "model/BookmarkList.h"
#include "store/BookmarkCollection.h"
#include "ui/Main/BookmarkListPanel.h"
#include "ui/Main/CategoryTreePane.h"
#include "ui/Main/CategoryTreeView.h"
#include "ui/Main/CommandActions.h"
#include "ui/Main/EditCommands.h"
#include "ui/Main/ViewSelection.h"

#include <QAction>

// The order of the members in the class matters here: the tree pane is given the list panel, and
// the edit commands the selection, so those two must be built first.
CollectionWidget::CollectionWidget(BookmarkCollection& collection, BookmarkList& items, BookmarkSearch& search,
                                   PasswordCommands& password, CommandActions& commands, ModalRunner& modal,
                                   WebPageInfo& webPageInfo, QDockWidget* editDock, QWidget* parent)
    : QSplitter(Qt::Horizontal, parent), fCollection(collection), fTree(*collection.Tree()), fItems(items),
      fSelection(new ViewSelection(fTree, items, this)),
      fListPanel(new BookmarkListPanel(items, collection, search, password, commands, modal, webPageInfo, this)),
      fTreePane(new CategoryTreePane(collection, password, *fListPanel, items, commands, this)),
      fEdit(new EditCommands(collection, *fSelection, commands, modal, editDock)), fCommands(commands)
{
    setObjectName(QStringLiteral("spCenter"));
    addWidget(fTreePane->View());
    addWidget(fListPanel);
    setStretchFactor(1, 1);
    // splitterMoved comes from moving the handle and not from setSizes, so fCategoryWidth follows
    // the user's own changes here.
    connect(this, &QSplitter::splitterMoved, this, [this]() { fCategoryWidth = sizes().value(0); });
    WireComponents();
}

void CollectionWidget::WireComponents()
{
    connect(fTreePane, &CategoryTreePane::listingRequested, this, &CollectionWidget::ShowFocusedFolder);
    connect(fTreePane, &CategoryTreePane::editPanelToggleRequested, fEdit, &EditCommands::Toggle);
    connect(fTreePane, &CategoryTreePane::contextMenuRequested, this, &CollectionWidget::contextMenuRequested);
    connect(fTreePane, &CategoryTreePane::nodeAdded, this, &CollectionWidget::ShowAddedNode);
    connect(fTreePane, &CategoryTreePane::nodesChanged, fListPanel, &BookmarkListPanel::RefreshNodes);
    connect(fTreePane, &CategoryTreePane::editedRecordChanged, fEdit, &EditCommands::Refresh);

    connect(fListPanel, &BookmarkListPanel::itemChosen, this, &CollectionWidget::ChooseListItem);
    connect(fListPanel, &BookmarkListPanel::editPanelToggleRequested, fEdit, &EditCommands::Toggle);
    connect(fListPanel, &BookmarkListPanel::contextMenuRequested, this, &CollectionWidget::contextMenuRequested);
    connect(fListPanel, &BookmarkListPanel::fontSizeChanged, this, &CollectionWidget::ApplyFontSize);
    connect(fListPanel, &BookmarkListPanel::thumbnailEdited, this, [this](const QString& link, const QString& file) {
        fEdit->ShowThumbnailOf(link);
        Q_EMIT thumbnailWritten(file);
    });

    connect(fEdit, &EditCommands::nodeChanged, this, &CollectionWidget::ShowChangedNode);
    // The editor's subject is the list's focused bookmark, which is what the edit panel
    // shows whenever its "..." is enabled.
    connect(fEdit, &EditCommands::thumbnailEditorRequested, this, [this]() {
        if (fSelection->ListUsed())
            fListPanel->EditThumbnail();
    });
    connect(fCommands[Command::Delete], &QAction::triggered, this, &CollectionWidget::DeleteInFocusedView);
}

// The caller must have set the tree's focus already, because the folder to list is read from it.
void CollectionWidget::ShowFocusedFolder()
{
    fItems.Clear();
    fSelection->Use(ViewSelection::View::Tree);
    fListPanel->RestartFindSelected();
    fEdit->ShowRecordOf(ViewSelection::View::Tree);
    fListPanel->ShowListed(fTree.FocusedNode());
}

void CollectionWidget::ShowStoredFolder()
{
    TreeNode* node = SetPathNode(&fTree, fCollection.SelectedCategory(), false, false);
    // The nameless separator's path is "\", the path of no node at all.
    if (!node || node == fCollection.Separator())
        node = fTree.GetFirst();
    fTree.ClearSelection();
    fTree.SetSelected(node, true);
    fTree.SetFocusedNode(node);
    // The keys work on the folder at once: arrows, F2, Delete.
    fTreePane->View()->setFocus();
    ShowFocusedFolder();
}

void CollectionWidget::ChooseListItem()
{
    fSelection->Use(ViewSelection::View::List);
    fListPanel->RestartFindSelected();
    fEdit->ShowRecordOf(ViewSelection::View::List);
}

// When the list cannot select the node, the view in use and the edited record stay as they were.
void CollectionWidget::SelectInList(TreeNode* node)
{
    if (!fListPanel->SelectNode(node))
        return;
    fSelection->Use(ViewSelection::View::List);
    fEdit->ShowRecordOf(ViewSelection::View::List);
}

// The folder is listed again before SelectInList, so that a new bookmark can have an item there to
// select. For a new folder that step is left out, and the tree stays the view in use. The node
// must have a record, as it is read without a test.
void CollectionWidget::ShowAddedNode(TreeNode* node)
{
    fEdit->Open();
    ShowFocusedFolder();
    if (!NodeRecord(node)->Folder())
        SelectInList(node);
    fEdit->Refresh();
}

void CollectionWidget::ShowChangedNode(TreeNode* node)
{
    fTree.InvalidateNode(node);
    fListPanel->RefreshNode(node);
}

// The keyboard focus decides here and not fSelection; with the focus in neither view nothing is
// deleted.
void CollectionWidget::DeleteInFocusedView()
{
    if (fTreePane->HasFocus())
        fTreePane->DeleteSelected();
    else if (fListPanel->HasFocus())
        fListPanel->DeleteSelected();
}

void CollectionWidget::ApplyFontSize(int size)
{
    fTreePane->SetFontSize(size);
    fListPanel->SetFontSize(size);
}

void CollectionWidget::UpdateActions()
{
    fTreePane->UpdateActions(fListPanel->HasFocus());
    fEdit->UpdateActions();
}

// If folder A is focused and a bookmark directly below folder B is updated, the list is left
// alone, but the edit panel is told in either case. A focused node that IsEmptyNodes accepts lets
// any node through, whatever its parent.
void CollectionWidget::ShowUpdatedNode(TreeNode* node)
{
    const TreeNode* listed = fTree.FocusedNode();
    if (listed && (fCollection.IsEmptyNodes(listed) || listed == node->Parent))
        fListPanel->RefreshNode(node);
    fEdit->NodeUpdated(node);
}

void CollectionWidget::ShowCapturedLink(TreeNode* folder)
{
    if (fTree.FocusedNode() == folder)
        fListPanel->ShowFolder(folder);
}

void CollectionWidget::ShowNewThumbnail(const QString& file)
{
    fListPanel->ForgetThumbnail(file);
    fEdit->ThumbnailWritten(file);
}

int CollectionWidget::CategoryWidth() const
{
    // A splitter that was never laid out knows no sizes yet.
    return isVisible() ? sizes().value(0, fCategoryWidth) : fCategoryWidth;
}

void CollectionWidget::SetCategoryWidth(int width)
{
    fCategoryWidth = width;
    // In a widget 1000 pixels wide, a width of 200 gives the sizes 200 and 800. In one of 150 the
    // difference would be -50; the lower bound of 1 is there because a size of 0 would collapse
    // the list.
    setSizes({fCategoryWidth, qMax(1, this->width() - fCategoryWidth)});
}

void CollectionWidget::showEvent(QShowEvent* event)
{
    QSplitter::showEvent(event);
    // The first layout knows the real width: the pane gets its stored share of it.
    if (!fShownOnce) {
        // Only the first showing sets the stored width; hiding and showing the widget again leaves
        // the splitter as it is.
        fShownOnce = true;
        SetCategoryWidth(fCategoryWidth);
    }
}
