#pragma once

#include "ui/Main/BookmarkListModel.h"

#include <QAbstractTableModel>
#include <QList>

class CategoryTree;
struct TreeNode;

// Feeds the result panel's list: bookmarks held by node id, so a bookmark freed meanwhile
// shows nothing and leaves at the next Purge. Rows may carry check boxes (the duplicates)
// and a group number (the rows of one link share it).
class SearchResultModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The bookmark list's first five columns, whose texts the rows show.
    enum Column
    {
        colName = BookmarkListModel::colName,
        colLink = BookmarkListModel::colLink,
        colComment = BookmarkListModel::colComment,
        colTag = BookmarkListModel::colTag,
        colCheckResult = BookmarkListModel::colCheckResult,
        ColumnCount
    };
    static_assert(colCheckResult == 4, "the result columns are the list's first five, in its order");

    explicit SearchResultModel(const CategoryTree* tree, QObject* parent = nullptr);

    // Replaces the rows; `groups` each become consecutive rows of one group.
    void SetGroups(const QList<QList<TreeNode*>>& groups, bool checkable);
    void SetNodes(const QList<TreeNode*>& nodes) { SetGroups({nodes}, false); }
    void Clear() { SetGroups({}, false); }
    // Drops the rows whose nodes are gone.
    void Purge();

    // The live node of `row`, or null when it is gone.
    TreeNode* Node(int row) const;
    int Group(int row) const { return fRows[row].Group; }
    bool Checkable() const { return fCheckable; }
    bool Checked(int row) const { return fRows[row].Checked; }
    void SetChecked(int row, bool checked);
    QList<TreeNode*> CheckedNodes() const;
    int CheckedCount() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct TRow
    {
        quint64 Id = 0;
        int Group = 0;
        bool Checked = false;
    };

    const CategoryTree* fTree;
    QList<TRow> fRows;
    bool fCheckable = false;
};
