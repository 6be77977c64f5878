#pragma once

#include "model/CategoryTree.h"

#include <QObject>

class BookmarkCollection;
class BookmarkList;
class CategoryTree;
class CategoryTreeModel;
class CategoryTreeView;
class CommandActions;
class ListDragSource;
class PasswordCommands;
class QMimeData;
class QWidget;
struct TreeNode;
enum class AttachMode;

// The category tree pane: the view of the collection's tree with its folders, special
// folders and browser sections, and its commands: add a bookmark or folder, delete,
// expand and collapse all, and what may be dropped where.
class CategoryTreePane : public QObject
{
    Q_OBJECT
public:
    CategoryTreePane(BookmarkCollection& collection, PasswordCommands& password, ListDragSource& list,
                     BookmarkList& items, CommandActions& commands, QWidget* viewParent);

    CategoryTreeView* View() const { return fView; }
    CategoryTreeModel* Model() const { return fModel; }
    bool HasFocus() const;

    // Makes `node` the only selected and the focused node and scrolls to it.
    void SelectNode(TreeNode* node);
    // The same after opening every folder above `node`.
    void RevealNode(TreeNode* node);
    // The tree's Delete: the selected nodes go into the Trash or away for good.
    void DeleteSelected();
    // "Add new": a bookmark or a folder in the focused folder, stored at once.
    void AddNode(bool folder);
    void ExpandAll();
    void CollapseAll();
    void SetFontSize(int size);
    // `listFocused`: whether the keyboard is in the bookmark list.
    void UpdateActions(bool listFocused);

    // Whether `data` may be dropped at `target` with `mode`, and the drop itself.
    bool MayDrop(const QMimeData* data, TreeNode* target, AttachMode mode) const;
    bool Drop(const QMimeData* data, Qt::DropAction action, TreeNode* target, AttachMode mode);

Q_SIGNALS:
    // The focused folder must be listed (again): the user chose it, or what it holds changed.
    void listingRequested();
    void editPanelToggleRequested();
    void contextMenuRequested(const QPoint& globalPos);
    // A new bookmark or folder was stored; the window shows it for editing.
    void nodeAdded(TreeNode* node);
    // The records of `nodes` changed; their list rows follow.
    void nodesChanged(const QList<TreeNode*>& nodes);
    // The tag of a folder changed by a drop; the edit panel shows it anew.
    void editedRecordChanged();

private:
    void ConfigureView();
    void WireCommands();
    bool AcceptNode(bool editable, const TreeNode* node, const TreeNode* target) const;
    bool InsertDropData(const QMimeData* data, TreeNode* target, AttachMode mode);

    BookmarkCollection& fCollection;
    CategoryTree& fTree;
    PasswordCommands& fPassword;
    ListDragSource& fList;
    BookmarkList& fItems;
    CommandActions& fCommands;
    CategoryTreeModel* fModel = nullptr;
    CategoryTreeView* fView = nullptr;
};
