// The main window between its views: the tree, the list and the edit panel follow one
// another through it.
#include "ui/Main/MainWindow.h"

#include "common/Globals.h"
#include "model/BookmarkList.h"
#include "model/CategoryTree.h"
#include "model/TreeHelpers.h"
#include "store/BookmarkCollection.h"
#include "store/CategoryStore.h"
#include "ui/Main/BookmarkListPanel.h"
#include "ui/Main/CategoryTreePane.h"
#include "ui/Main/EditCommands.h"
#include "ui/Main/TagPanels.h"
#include "webinfo/UnusedGraphics.h"

#include <QAction>

// Clears the list and makes the tree the active selection before the edit panel is told to show
// the tree's record; the rows of the focused node come last.
void MainWindow::ShowFocusedFolder()
{
    bookmarkList->Clear();
    fSelection->Use(ViewSelection::View::Tree);
    fListPanel->RestartFindSelected();
    fEdit->ShowRecordOf(ViewSelection::View::Tree);
    fListPanel->ShowListed(categoryTree->FocusedNode());
}

void MainWindow::ChooseListItem()
{
    fSelection->Use(ViewSelection::View::List);
    fListPanel->RestartFindSelected();
    fEdit->ShowRecordOf(ViewSelection::View::List);
}

// When the list panel cannot select the node, nothing else happens: the active view and the edit
// panel stay as they were.
void MainWindow::SelectInList(TreeNode* node)
{
    if (!fListPanel->SelectNode(node))
        return;
    fSelection->Use(ViewSelection::View::List);
    fEdit->ShowRecordOf(ViewSelection::View::List);
}

// The folder is listed anew before the node is selected, because SelectInList() gives up on a node
// the list panel cannot select. An added folder skips that step, so the tree stays the active
// view.
void MainWindow::ShowAddedNode(TreeNode* node)
{
    fEdit->Open();
    ShowFocusedFolder();
    if (!NodeRecord(node)->Folder())
        SelectInList(node);
    fEdit->Refresh();
}

void MainWindow::ShowChangedNode(TreeNode* node)
{
    categoryTree->InvalidateNode(node);
    fListPanel->RefreshNode(node);
}

void MainWindow::UpdateNodesOfSelectedCategory(TreeNode* node)
{
    fListPanel->RefreshNode(node);
}

void MainWindow::RepaintVT()
{
    fListPanel->ApplyDisplayStyles();
}

// The tree is asked first, then the list. With the focus in neither, nothing is deleted.
void MainWindow::DeleteInFocusedView()
{
    if (fTreePane->HasFocus())
        fTreePane->DeleteSelected();
    else if (fListPanel->HasFocus())
        fListPanel->DeleteSelected();
}

void MainWindow::AddDroppedTags(const QStringList& tags, const QList<TreeNode*>& nodes)
{
    // The leading space parts the new tags from those a record has: dropping "a" and "b" on a
    // record tagged "x" stores "x a b". Tags already present are not filtered out here.
    const QString added = QLatin1Char(' ') + tags.join(QLatin1Char(' '));
    TreeNode* focused = bookmarkList->Node(bookmarkList->FocusedIndex());
    {
        // The inner braces end the batch once the loop is done, before the edit panel is
        // refreshed.
        TagListBatch batch(fTags->tagListRefresh);
        for (TreeNode* node : nodes) {
            const BookmarkRecord* record = NodeRecord(node);
            if (!record || !record->Editable())
                continue;
            if (fCollection->Store()->EditStringOfBookmark(record->Tag() + added, categoryTree, BookProperties::bpTag,
                                                          node))
                ShowChangedNode(node);
        }
    }
    // This goes by the nodes dropped on, not by which edits succeeded, so the panel is refreshed
    // even if the focused node was skipped.
    if (nodes.contains(focused))
        fEdit->Refresh();
}

void MainWindow::ClearUnusedPictures()
{
    // Without a collection file the folders are the shared ones that hold every
    // collection's pictures in folders of their own: none of them may go.
    if (fCollection->BookmarkFileName().isEmpty())
        return;
    DeleteUnusedGraphics(categoryTree, FaviconFolder, QStringLiteral("*.ico"));
    DeleteUnusedGraphics(categoryTree, ThumbnailFolder, QStringLiteral("*.jpg"));
}
