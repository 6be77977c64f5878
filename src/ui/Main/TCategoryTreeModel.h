#pragma once

#include <QAbstractItemModel>
#include <QIcon>

class TVirtualTree;
struct TVirtualNode;

// Shows the visible nodes of the category tree. It answers every question from the
// tree's visible-children lists, so a folder with thousands of hidden bookmarks costs
// nothing here, and follows the tree's change signals.
class TCategoryTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit TCategoryTreeModel(TVirtualTree* tree, QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    TVirtualNode* nodeFromIndex(const QModelIndex& index) const;
    // The index of a visible node, or an invalid index when it or an ancestor is hidden.
    QModelIndex indexFromNode(TVirtualNode* node) const;

    void setFolderIcons(const QIcon& closed, const QIcon& open);

private:
    TVirtualNode* nodeOrRoot(const QModelIndex& index) const;
    void onRowsAboutToBeInserted(TVirtualNode* parent, int row);
    void onRowsAboutToBeRemoved(TVirtualNode* parent, int row);
    void onRowsAboutToBeMoved(TVirtualNode* sourceParent, int sourceRow, TVirtualNode* destinationParent,
                              int destinationRow);
    QModelIndex parentIndex(TVirtualNode* parent) const;
    void onNodeChanged(TVirtualNode* node);

    TVirtualTree* fTree;
    QIcon fFolderIcon;
    QIcon fFolderOpenIcon;
};
