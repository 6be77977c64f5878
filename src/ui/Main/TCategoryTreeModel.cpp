#include "ui/Main/TCategoryTreeModel.h"

#include "common/ColorValue.h"
#include "model/VirtualTree.h"

#include <QFont>

#include <algorithm>

TCategoryTreeModel::TCategoryTreeModel(TVirtualTree* tree, QObject* parent)
    : QAbstractItemModel(parent), fTree(tree)
{
    connect(tree, &TVirtualTree::visibleRowsAboutToBeInserted, this,
            &TCategoryTreeModel::onRowsAboutToBeInserted);
    connect(tree, &TVirtualTree::visibleRowsInserted, this, &TCategoryTreeModel::endInsertRows);
    connect(tree, &TVirtualTree::visibleRowsAboutToBeRemoved, this,
            &TCategoryTreeModel::onRowsAboutToBeRemoved);
    connect(tree, &TVirtualTree::visibleRowsRemoved, this, &TCategoryTreeModel::endRemoveRows);
    connect(tree, &TVirtualTree::visibleRowsAboutToBeMoved, this, &TCategoryTreeModel::onRowsAboutToBeMoved);
    connect(tree, &TVirtualTree::visibleRowsMoved, this, &TCategoryTreeModel::endMoveRows);
    connect(tree, &TVirtualTree::aboutToReset, this, &TCategoryTreeModel::beginResetModel);
    connect(tree, &TVirtualTree::resetDone, this, &TCategoryTreeModel::endResetModel);
    connect(tree, &TVirtualTree::nodeChanged, this, &TCategoryTreeModel::onNodeChanged);
}

void TCategoryTreeModel::setFolderIcons(const QIcon& closed, const QIcon& open)
{
    fFolderIcon = closed;
    fFolderOpenIcon = open;
}

TVirtualNode* TCategoryTreeModel::nodeOrRoot(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<TVirtualNode*>(index.internalPointer()) : fTree->RootNode();
}

TVirtualNode* TCategoryTreeModel::nodeFromIndex(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<TVirtualNode*>(index.internalPointer()) : nullptr;
}

QModelIndex TCategoryTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const TVirtualNode* p = nodeOrRoot(parent);
    if (column != 0 || row < 0 || row >= int(p->VisibleChildList().size()))
        return {};
    return createIndex(row, 0, p->VisibleChildList()[size_t(row)]);
}

QModelIndex TCategoryTreeModel::indexFromNode(TVirtualNode* node) const
{
    if (!node || node == fTree->RootNode())
        return {};
    // Shown only when it and every ancestor up to the root are visible and attached.
    for (const TVirtualNode* n = node; n != fTree->RootNode(); n = n->Parent)
        if (!n || !n->Visible)
            return {};
    const auto& siblings = node->Parent->VisibleChildList();
    const auto it = std::find(siblings.begin(), siblings.end(), node);
    if (it == siblings.end())
        return {};
    return createIndex(int(it - siblings.begin()), 0, node);
}

QModelIndex TCategoryTreeModel::parent(const QModelIndex& child) const
{
    const TVirtualNode* node = nodeFromIndex(child);
    if (!node || !node->Parent || node->Parent == fTree->RootNode())
        return {};
    return indexFromNode(node->Parent);
}

int TCategoryTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    return int(nodeOrRoot(parent)->VisibleChildList().size());
}

int TCategoryTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant TCategoryTreeModel::data(const QModelIndex& index, int role) const
{
    const TVirtualNode* node = nodeFromIndex(index);
    const TMBookmarks* record = NodeRecord(node);
    if (!record)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return record->Name();
    case Qt::DecorationRole:
        if (record->Name().isEmpty())
            return {}; // the separator line
        return node->Expanded && !fFolderOpenIcon.isNull() ? fFolderOpenIcon : fFolderIcon;
    case Qt::FontRole:
        if (record->Bold()) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::ForegroundRole: {
        const QColor color = ColorFromValue(record->Color());
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case Qt::CheckStateRole:
        if (node->fCheckType == TVirtualNode::ctCheckBox)
            return node->fCheckState == TVirtualNode::csCheckedNormal ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

bool TCategoryTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TVirtualNode* node = nodeFromIndex(index);
    if (!node || role != Qt::CheckStateRole || node->fCheckType != TVirtualNode::ctCheckBox)
        return false;
    fTree->SetCheckState(node, value.toInt() == Qt::Checked ? TVirtualNode::csCheckedNormal
                                                            : TVirtualNode::csUncheckedNormal);
    return true;
}

Qt::ItemFlags TCategoryTreeModel::flags(const QModelIndex& index) const
{
    const TVirtualNode* node = nodeFromIndex(index);
    if (!node)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (node->fCheckType == TVirtualNode::ctCheckBox)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QModelIndex TCategoryTreeModel::parentIndex(TVirtualNode* parent) const
{
    return parent == fTree->RootNode() ? QModelIndex() : indexFromNode(parent);
}

void TCategoryTreeModel::onRowsAboutToBeInserted(TVirtualNode* parent, int row)
{
    beginInsertRows(parentIndex(parent), row, row);
}

void TCategoryTreeModel::onRowsAboutToBeRemoved(TVirtualNode* parent, int row)
{
    beginRemoveRows(parentIndex(parent), row, row);
}

void TCategoryTreeModel::onRowsAboutToBeMoved(TVirtualNode* sourceParent, int sourceRow,
                                              TVirtualNode* destinationParent, int destinationRow)
{
    // The tree announces no move a view would refuse (into the moved subtree, or onto
    // the row the node already has).
    [[maybe_unused]] const bool moving = beginMoveRows(parentIndex(sourceParent), sourceRow, sourceRow,
                                                       parentIndex(destinationParent), destinationRow);
    Q_ASSERT(moving);
}

void TCategoryTreeModel::onNodeChanged(TVirtualNode* node)
{
    const QModelIndex index = indexFromNode(node);
    if (index.isValid())
        Q_EMIT dataChanged(index, index);
}
