#include "store/CollectionLoader.h"

#include "common/Globals.h"
#include "model/CategoryTree.h"
#include "store/DataTableSchema.h"
#include "store/FieldKeys.h"
#include "store/crypto/Encode.h"
#include "store/sqlite/SQLiteDatabase.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Hands the record of one row to a new node below `parent`; the node of a folder, to
// attach its rows to, or null.
TreeNode* attachRow(CategoryTree* tree, TreeNode* parent, DataRow& row, const RowKeys& keys,
                        LoadReport& report)
{
    if (row.Kind == DataRow::rkFolder)
        return tree->AddChild(parent, row.Record.release(), true);
    std::unique_ptr<BookmarkRecord> record = std::move(row.Record);
    QString link = std::move(row.StoredLink);
    if (!keys.Links.isEmpty() && !IsBlankText(link)) {
        try {
            link = Decrypt(link, keys.Links);
        } catch (const std::exception&) {
            // One damaged link must not cost the rest of the collection.
            report.UnreadableLinks << record->Name();
            link.clear();
        }
    }
    record->SetLink(link);
    if (keys.Fields.IsSealed()) {
        record->SetLogin(UnsealField(SecretField::Login, record->Login(), keys.Fields));
        record->SetPassword(UnsealField(SecretField::Password, record->Password(), keys.Fields));
    }
    maxvisitcount = std::max(maxvisitcount, int(record->Hits()));
    tree->AddChild(parent, record.release(), false);
    return nullptr;
}

// Attaches the rows below each pending (node, parent id) pair, folders first added and
// then filled, without recursion: a file may nest folders arbitrarily deep.
void attachLevels(CategoryTree* tree, std::vector<std::pair<TreeNode*, qint64>> pending, DataRows& table,
                  const RowKeys& keys, LoadReport& report)
{
    while (!pending.empty()) {
        const auto [node, parent] = pending.back();
        pending.pop_back();
        for (const int index : table.Children(parent)) {
            DataRow& row = table.Row(index);
            if (row.Kind == DataRow::rkSkipped || !row.Record)
                continue;
            if (TreeNode* folder = attachRow(tree, node, row, keys, report))
                pending.emplace_back(folder, row.Id);
        }
    }
}

} // namespace

void ImportTrashNodes(CategoryTree* tree, TreeNode* node, DataRows& table, const RowKeys& keys,
                      bool deleted, LoadReport& report)
{
    const DataRow::TTopLevel wanted = deleted ? DataRow::tlTrash : DataRow::tlRoot;
    // The collection part takes nearly every row; the Trash then finds the room left.
    if (!deleted)
        tree->Reserve(table.RowCount());
    std::vector<std::pair<TreeNode*, qint64>> pending;
    for (const int index : table.Children(0)) {
        DataRow& row = table.Row(index);
        if (row.Kind == DataRow::rkSkipped || !row.Record || row.TopLevel != wanted)
            continue;
        if (TreeNode* folder = attachRow(tree, node, row, keys, report))
            pending.emplace_back(folder, row.Id);
    }
    attachLevels(tree, std::move(pending), table, keys, report);
}

void ImportNodes(CategoryTree* tree, TreeNode* node, DataRows& table, qint64 parent, const RowKeys& keys,
                 LoadReport& report)
{
    attachLevels(tree, {{node, parent}}, table, keys, report);
}
