/*
 * Serves the result panel's rows from node ids and looks each node up in the tree whenever it is
 * needed, so no pointer to a freed node is kept. SetGroups replaces all rows, and Purge later
 * removes those whose lookup fails; until then they stay as rows with empty text. Ticks live in
 * the rows and change through SetChecked, whether the call comes from code or from a view by way
 * of setData.
 */
#include "ui/Main/SearchResultModel.h"

#include "ui/Main/BookmarkListModel.h"

#include "model/BookmarkRecord.h"
#include "model/CategoryTree.h"
#include "settings/LanguageFile.h"

#include <algorithm>

SearchResultModel::SearchResultModel(const CategoryTree* tree, QObject* parent)
    : QAbstractTableModel(parent), fTree(tree)
{
}

void SearchResultModel::SetGroups(const QList<QList<TreeNode*>>& groups, bool checkable)
{
    beginResetModel();
    fRows.clear();
    fCheckable = checkable;
    // The group number is the position in `groups`. Nodes without a record are skipped, so a group
    // may end up with fewer rows or none, and the numbers can have gaps.
    for (int g = 0; g < groups.size(); ++g)
        for (const TreeNode* node : groups[g])
            if (NodeRecord(node))
                fRows.append({node->Id, g, false});
    endResetModel();
}

void SearchResultModel::Purge()
{
    // Goes from the last row up, so a removal does not shift rows still to be tested: with rows 1
    // and 3 gone, 3 leaves first and 1 keeps its number.
    for (int row = int(fRows.size()) - 1; row >= 0; --row)
        if (!Node(row)) {
            beginRemoveRows({}, row, row);
            fRows.removeAt(row);
            endRemoveRows();
        }
}

TreeNode* SearchResultModel::Node(int row) const
{
    if (row < 0 || row >= fRows.size())
        return nullptr;
    TreeNode* node = fTree->NodeById(fRows[row].Id);
    return NodeRecord(node) ? node : nullptr;
}

void SearchResultModel::SetChecked(int row, bool checked)
{
    // An unchanged state returns early, so views get dataChanged only for a real change.
    if (!fCheckable || row < 0 || row >= fRows.size() || fRows[row].Checked == checked)
        return;
    fRows[row].Checked = checked;
    Q_EMIT dataChanged(index(row, colName), index(row, colName), {Qt::CheckStateRole});
}

QList<TreeNode*> SearchResultModel::CheckedNodes() const
{
    QList<TreeNode*> nodes;
    for (int row = 0; row < fRows.size(); ++row)
        if (fRows[row].Checked)
            if (TreeNode* node = Node(row))
                nodes << node;
    return nodes;
}

int SearchResultModel::CheckedCount() const
{
    return int(std::count_if(fRows.cbegin(), fRows.cend(), [](const TRow& r) { return r.Checked; }));
}

int SearchResultModel::rowCount(const QModelIndex& parent) const
{
    // A table has no children, so a valid parent must report no rows; columnCount follows the same
    // rule.
    return parent.isValid() ? 0 : int(fRows.size());
}

int SearchResultModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SearchResultModel::data(const QModelIndex& index, int role) const
{
    // Handled before the lookup of the record, so a row whose node is gone still shows its tick.
    if (fCheckable && role == Qt::CheckStateRole && index.column() == colName)
        return fRows[index.row()].Checked ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole)
        return {};
    const BookmarkRecord* r = NodeRecord(Node(index.row()));
    // The columns are the bookmark list's first ones, shown the same way.
    return r ? QVariant(BookmarkListModel::ColumnText(*r, index.column())) : QVariant();
}

bool SearchResultModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!fCheckable || role != Qt::CheckStateRole || index.column() != colName)
        return false;
    SetChecked(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

QVariant SearchResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const captions[ColumnCount] = {"Name", "Link", "Comment", "Tag", "Check result"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return Localized(QString::fromLatin1(captions[section]));
}

Qt::ItemFlags SearchResultModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Without this flag views would draw the box but not let the user toggle it.
    if (fCheckable && index.column() == colName)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}
