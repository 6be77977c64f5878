/*
 * Lists found nodes as a flat table, with check boxes if asked for. Each row holds a node id, a
 * group number and a check mark, and the node is looked up by id whenever it is needed. The row of
 * a deleted node therefore stays, with empty cells, until Purge removes it.
 */
#include "ui/Main/TSearchResultModel.h"

#include "ui/Main/TBookmarkListModel.h"

#include "model/BookmarkObject.h"
#include "model/VirtualTree.h"
#include "settings/Language.h"

#include <algorithm>

TSearchResultModel::TSearchResultModel(const TVirtualTree* tree, QObject* parent)
    : QAbstractTableModel(parent), fTree(tree)
{
}

// Groups of 2 and 3 nodes become rows 0 to 1 with group 0 and rows 2 to 4 with group 1. Nodes
// without a record are left out, a node found in two groups gets two rows, and all start
// unchecked.
void TSearchResultModel::SetGroups(const QList<QList<TVirtualNode*>>& groups, bool checkable)
{
    beginResetModel();
    fRows.clear();
    fCheckable = checkable;
    for (int g = 0; g < groups.size(); ++g)
        for (const TVirtualNode* node : groups[g])
            if (NodeRecord(node))
                fRows.append({node->Id, g, false});
    endResetModel();
}

void TSearchResultModel::Purge()
{
    // Going from the last row up keeps the numbers of the rows still to be tested. Removing rows
    // singly, without a reset, lets views keep their selection.
    for (int row = int(fRows.size()) - 1; row >= 0; --row)
        if (!Node(row)) {
            beginRemoveRows({}, row, row);
            fRows.removeAt(row);
            endRemoveRows();
        }
}

TVirtualNode* TSearchResultModel::Node(int row) const
{
    if (row < 0 || row >= fRows.size())
        return nullptr;
    TVirtualNode* node = fTree->NodeById(fRows[row].Id);
    return NodeRecord(node) ? node : nullptr;
}

void TSearchResultModel::SetChecked(int row, bool checked)
{
    // An unchanged state returns early, so no needless signal is sent.
    if (!fCheckable || row < 0 || row >= fRows.size() || fRows[row].Checked == checked)
        return;
    fRows[row].Checked = checked;
    Q_EMIT dataChanged(index(row, colName), index(row, colName), {Qt::CheckStateRole});
}

QList<TVirtualNode*> TSearchResultModel::CheckedNodes() const
{
    QList<TVirtualNode*> nodes;
    for (int row = 0; row < fRows.size(); ++row)
        if (fRows[row].Checked)
            if (TVirtualNode* node = Node(row))
                nodes << node;
    return nodes;
}

int TSearchResultModel::CheckedCount() const
{
    return int(std::count_if(fRows.cbegin(), fRows.cend(), [](const TRow& r) { return r.Checked; }));
}

int TSearchResultModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(fRows.size());
}

int TSearchResultModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TSearchResultModel::data(const QModelIndex& index, int role) const
{
    // The check mark belongs to the row, so it is answered without looking up the node.
    if (fCheckable && role == Qt::CheckStateRole && index.column() == colName)
        return fRows[index.row()].Checked ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole)
        return {};
    const TMBookmarks* r = NodeRecord(Node(index.row()));
    // The columns are the bookmark list's first ones, shown the same way.
    return r ? QVariant(TBookmarkListModel::ColumnText(*r, index.column())) : QVariant();
}

bool TSearchResultModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!fCheckable || role != Qt::CheckStateRole || index.column() != colName)
        return false;
    SetChecked(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

QVariant TSearchResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The order must follow the column numbers. Captions are stored in English and pass through
    // Localized at each request.
    static const char* const captions[ColumnCount] = {"Name", "Link", "Comment", "Tag", "Check result"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return Localized(QString::fromLatin1(captions[section]));
}

Qt::ItemFlags TSearchResultModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (fCheckable && index.column() == colName)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}
