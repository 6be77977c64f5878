#include "store/SQLite.h"

#include "common/Globals.h"
#include "model/VirtualTree.h"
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
TVirtualNode* attachRow(TVirtualTree* tree, TVirtualNode* parent, TDataRow& row, const RowKeys& keys,
                        TLoadReport& report)
{
    if (row.Kind == TDataRow::rkFolder)
        return tree->AddChild(parent, row.Record.release(), true);
    std::unique_ptr<TMBookmarks> record = std::move(row.Record);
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
void attachLevels(TVirtualTree* tree, std::vector<std::pair<TVirtualNode*, qint64>> pending, TDataRows& table,
                  const RowKeys& keys, TLoadReport& report)
{
    while (!pending.empty()) {
        const auto [node, parent] = pending.back();
        pending.pop_back();
        for (const int index : table.Children(parent)) {
            TDataRow& row = table.Row(index);
            if (row.Kind == TDataRow::rkSkipped || !row.Record)
                continue;
            if (TVirtualNode* folder = attachRow(tree, node, row, keys, report))
                pending.emplace_back(folder, row.Id);
        }
    }
}

} // namespace

void ImportTrashNodes(TVirtualTree* tree, TVirtualNode* node, TDataRows& table, const RowKeys& keys,
                      bool deleted, TLoadReport& report)
{
    const TDataRow::TTopLevel wanted = deleted ? TDataRow::tlTrash : TDataRow::tlRoot;
    // The collection part takes nearly every row; the Trash then finds the room left.
    if (!deleted)
        tree->Reserve(table.RowCount());
    std::vector<std::pair<TVirtualNode*, qint64>> pending;
    for (const int index : table.Children(0)) {
        TDataRow& row = table.Row(index);
        if (row.Kind == TDataRow::rkSkipped || !row.Record || row.TopLevel != wanted)
            continue;
        if (TVirtualNode* folder = attachRow(tree, node, row, keys, report))
            pending.emplace_back(folder, row.Id);
    }
    attachLevels(tree, std::move(pending), table, keys, report);
}

void ImportNodes(TVirtualTree* tree, TVirtualNode* node, TDataRows& table, qint64 parent, const RowKeys& keys,
                 TLoadReport& report)
{
    attachLevels(tree, {{node, parent}}, table, keys, report);
}
