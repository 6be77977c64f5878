#pragma once

#include "model/CategoryTree.h"

#include <QSplitter>

class BookmarkCollection;
class BookmarkList;
class BookmarkListPanel;
class BookmarkSearch;
class CategoryTreePane;
class CommandActions;
class EditCommands;
class PasswordCommands;
class QDockWidget;
class ViewSelection;
class WebPageInfo;
struct ModalRunner;

// The centre of the window: the category tree pane beside the bookmark list, and the edit
// panel's commands in the dock `editDock`. It keeps the three in step: a folder chosen in
// the tree is listed, an item chosen in the list or a node added is shown for editing,
// and a record written anywhere is shown anew in the tree and the list.
class CollectionWidget : public QSplitter
{
    Q_OBJECT
public:
    CollectionWidget(BookmarkCollection& collection, BookmarkList& items, BookmarkSearch& search,
                     PasswordCommands& password, CommandActions& commands, ModalRunner& modal,
                     WebPageInfo& webPageInfo, QDockWidget* editDock, QWidget* parent = nullptr);

    ViewSelection& Selection() const { return *fSelection; }
    CategoryTreePane& TreePane() const { return *fTreePane; }
    BookmarkListPanel& ListPanel() const { return *fListPanel; }
    EditCommands& Edit() const { return *fEdit; }

    // The selection driver: lists the tree's focused folder or view, makes the tree the
    // view the commands act on and refreshes the edit panel.
    void ShowFocusedFolder();
    // At start: focuses and lists the folder the collection's ini file names, else the
    // first node, with the keyboard in the tree.
    void ShowStoredFolder();
    // Selects, focuses and shows the list item of `node` and makes it the edited record.
    void SelectInList(TreeNode* node);
    // Repaints `node` in the tree and copies its record into the list items that mirror it.
    void ShowChangedNode(TreeNode* node);
    void ApplyFontSize(int size);
    // A web-info run wrote `node`'s record: a list that shows it and the edit panel follow;
    // only the record the panel shows is shown anew, so that a field being typed elsewhere
    // stays.
    void ShowUpdatedNode(TreeNode* node);
    // A copied link joined the Clipboard folder `folder`: a listed folder shows it at once.
    void ShowCapturedLink(TreeNode* folder);
    // A new thumbnail of a link was written to `file`: the views show it.
    void ShowNewThumbnail(const QString& file);
    void UpdateActions();

    // Width of the category pane in pixels.
    int CategoryWidth() const;
    void SetCategoryWidth(int width);

Q_SIGNALS:
    void contextMenuRequested(const QPoint& globalPos);
    // The thumbnail editor wrote a new picture of a link to `file`.
    void thumbnailWritten(const QString& file);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void WireComponents();
    void ChooseListItem();
    void ShowAddedNode(TreeNode* node);
    // "Delete": the Delete of the focused control, tree or list.
    void DeleteInFocusedView();

    BookmarkCollection& fCollection;
    CategoryTree& fTree;
    BookmarkList& fItems;
    ViewSelection* fSelection;
    BookmarkListPanel* fListPanel;
    CategoryTreePane* fTreePane;
    EditCommands* fEdit;
    CommandActions& fCommands;
    int fCategoryWidth = 200;
    bool fShownOnce = false;
};
