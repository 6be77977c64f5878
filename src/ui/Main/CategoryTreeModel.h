#pragma once

#include "model/CategoryTree.h"
#include "ui/Main/TagIcons.h"

#include <QAbstractItemModel>
#include <QIcon>

#include <functional>

class BookmarkCollection;
class QMimeData;

// Shows the visible nodes of the category tree. It answers every question from the
// tree's visible-children lists and its kept bookmark counts, so a folder with thousands
// of hidden bookmarks costs nothing here, and follows the tree's change signals.
//
// Drags and drops are translated here between the view's rows and the tree's places (a
// target node and an attach mode); whether a drop may happen and what it does is the
// owner's decision (OnDragOver, OnDragDrop).
class CategoryTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    // The marker of a drag of the tree's own selection; the drop reads the selection.
    static QString TreeNodesMimeType() { return QStringLiteral("application/x-pinvault-tree-nodes"); }
    // Whether `data` is a drag this model started (a drag from another running copy of
    // the program carries the marker too, but names its own model).
    bool IsOwnDrag(const QMimeData* data) const;

    enum Role
    {
        // The text a row shows: the name, with the bookmark counts for the collection root
        // and the focused folder. The display role keeps the bare name (what keyboard
        // search and the other windows compare).
        CaptionRole = Qt::UserRole + 1
    };

    explicit CategoryTreeModel(CategoryTree* tree, QObject* parent = nullptr);

    // The collection whose special folders and root the tree shows; captions and pictures
    // of those rows follow it. Null for a tree without a collection.
    void SetCollection(const BookmarkCollection* collection) { fCollection = collection; }
    const BookmarkCollection* Collection() const { return fCollection; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    TreeNode* nodeFromIndex(const QModelIndex& index) const;
    // The index of a visible node, or an invalid index when it or an ancestor is hidden.
    QModelIndex indexFromNode(TreeNode* node) const;

    void setFolderIcons(const QIcon& closed, const QIcon& open);
    // The caption of `node` (CaptionRole).
    QString Caption(const TreeNode* node) const;
    // The counts of hidden bookmarks change without a row signal: the captions that show
    // counts (the focused folder and the collection root) are asked again.
    void RefreshCounts();
    // True between the tree's announcement of a reset and its end: the rows the views
    // know may be gone, so nothing may ask for them until modelReset.
    bool IsResetting() const { return fResetting; }
    // The tag pictures shown instead of the folder picture.
    TagIcons& tagIcons() { return fTagIcons; }

    // Where a drop between or on rows goes: a target node and how to attach to it.
    struct DropPlace
    {
        TreeNode* Target = nullptr;
        AttachMode Mode = AttachMode::amAddChildFirst;
    };
    // The place of a drop at `row` of `parent` (row -1: on `parent` itself), as the view
    // reports it; no target for a drop on the empty viewport.
    DropPlace dropPlace(int row, const QModelIndex& parent) const;

    // Whether `data` may be dropped with `action` at a place, and the drop itself
    // (true when something was dropped).
    std::function<bool(const QMimeData* data, Qt::DropAction action, TreeNode* target,
                       AttachMode mode)>
        OnDragOver;
    std::function<bool(const QMimeData* data, Qt::DropAction action, TreeNode* target,
                       AttachMode mode)>
        OnDragDrop;

private:
    TreeNode* nodeOrRoot(const QModelIndex& index) const;
    QVariant Decoration(const TreeNode* node, const BookmarkRecord& record) const;
    void onRowsAboutToBeInserted(TreeNode* parent, int row);
    void onRowsAboutToBeRemoved(TreeNode* parent, int row);
    void onRowsAboutToBeMoved(TreeNode* sourceParent, int sourceRow, TreeNode* destinationParent,
                              int destinationRow);
    QModelIndex parentIndex(TreeNode* parent) const;
    void onNodeChanged(TreeNode* node);
    void onFocusChanged(TreeNode* node);

    CategoryTree* fTree;
    const BookmarkCollection* fCollection = nullptr;
    QIcon fFolderIcon;
    QIcon fFolderOpenIcon;
    mutable TagIcons fTagIcons;
    bool fResetting = false;
    bool fCountsPending = false;
    quint64 fShownFocusId = 0; // the node whose caption shows counts, by id: it may be freed
};
