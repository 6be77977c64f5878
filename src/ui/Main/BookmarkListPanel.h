#pragma once

#include "model/CategoryTree.h"
#include "ui/Main/ListDragSource.h"

#include <QStackedWidget>

class BookmarkCollection;
class BookmarkList;
class BookmarkListDelegate;
class BookmarkListModel;
class BookmarkListView;
class BookmarkRecord;
class BookmarkSearch;
class BookmarkThumbnailView;
class CategoryTree;
class CommandActions;
struct ModalRunner;
class PasswordCommands;
class QAction;
class QMimeData;
class QTreeView;
class WebPageInfo;
struct TreeNode;

// The bookmark list: the report view and the thumbnail view over one model of the list's
// items, what a folder or a computed view lists, sorting and reordering, deleting, the
// display styles and zoom, "Find selected" and the thumbnail editor of the focused item.
class BookmarkListPanel : public QStackedWidget, public ListDragSource
{
    Q_OBJECT
public:
    BookmarkListPanel(BookmarkList& items, BookmarkCollection& collection, BookmarkSearch& search,
                      PasswordCommands& password, CommandActions& commands, ModalRunner& modal,
                      WebPageInfo& webPageInfo, QWidget* parent = nullptr);

    BookmarkList& Items() const { return fItems; }
    QTreeView* View() const;
    BookmarkThumbnailView* Thumbnails() const { return fThumbnails; }
    BookmarkListModel* Model() const { return fModel; }
    // Whether the keyboard is in the list, in either of its views.
    bool HasFocus() const;

    // Lists what `node` stands for: a folder's own bookmarks, or the bookmarks of a
    // computed view (Favorites, Dead links, Most visited, Search result); the containers
    // Reports and Monitoring list nothing.
    void ShowListed(TreeNode* node);
    // Lists the bookmarks of `folder`; a protected folder still locked lists nothing.
    void ShowFolder(TreeNode* folder);
    // Selects, focuses and shows the item of `node`; false when the list has none.
    bool SelectNode(TreeNode* node);
    // Re-copies the tree records of `nodes` into every item that mirrors them.
    void RefreshNodes(const QList<TreeNode*>& nodes);
    void RefreshNode(TreeNode* node);
    // The list's Delete: the selected items go into the Trash or away for good.
    void DeleteSelected();
    // Header click: the per-folder direction memory decides, then the list is sorted and
    // its order stored.
    void SortByColumnClick(int column);
    // Sorts by `column` in the direction the column has now.
    void SortBookmarks(int column);

    bool ThumbnailsShown() const;
    void ShowThumbnails(bool thumbnails);
    void SetFontSize(int size);
    // Repaints the rows after a change of a display style.
    void ApplyDisplayStyles();
    // The cell size of the thumbnail view, which sizes the thumbnail editor's result.
    QSize ThumbnailCellSize() const;
    // "..." of the edit panel: the thumbnail editor, modal, on the focused bookmark.
    void EditThumbnail();
    // A new thumbnail of a link was written to `file`: the views load it again.
    void ForgetThumbnail(const QString& file);

    // "Find selected": marks the rows holding the focused item's name as a word, then
    // moves to the next such row on each press, until the next click in a view.
    void FindSelectedText();
    void RestartFindSelected() { fRepeatFind = false; }
    // Mode 0 marks every matching row, 1 selects the next one, 2 the previous one.
    void FindAll(const QString& text, int mode);

    bool IsOwnDrag(const QMimeData* data) const override;
    QList<TreeNode*> DraggedNodes() const override;
    void RemoveRowsOf(const QSet<const TreeNode*>& nodes) override;

Q_SIGNALS:
    // The current item changed, by mouse or keyboard.
    void itemChosen();
    void openRequested();
    void editPanelToggleRequested();
    void contextMenuRequested(const QPoint& globalPos);
    // Tag words were dropped on the bookmarks of `nodes`.
    void tagsDropped(const QStringList& tags, const QList<TreeNode*>& nodes);
    // Zoom chose a new font size for the window's views.
    void fontSizeChanged(int size);
    // "Find selected" marked `count` rows.
    void rowsFound(int count);
    // The thumbnail editor saved the picture of `link` into `file`.
    void thumbnailEdited(const QString& link, const QString& file);
    // A thumbnail file was written while an editor may be open.
    void thumbnailArrived(const QString& file);

private:
    void CreateViews();
    void WireViews();
    void WireCommands();
    void ShowComputedView(TreeNode* view);
    void ShowSelection();
    void StoreOrder();
    bool MayReorder() const;
    void MoveSelectionBefore(int insertBefore);
    void Zoom(QAction* size);
    bool TakeTagDrop(const QMimeData* data, int row, bool ctrl);
    BookmarkListDelegate* Delegate() const;

    BookmarkList& fItems;
    BookmarkCollection& fCollection;
    CategoryTree& fTree;
    BookmarkSearch& fSearch;
    PasswordCommands& fPassword;
    CommandActions& fCommands;
    ModalRunner& fModal;
    WebPageInfo& fWebPageInfo;
    BookmarkListModel* fModel = nullptr;
    BookmarkListView* fView = nullptr;
    BookmarkThumbnailView* fThumbnails = nullptr;
    bool fSyncing = false;
    bool fRepeatFind = false;
    QString fFindText;
};
