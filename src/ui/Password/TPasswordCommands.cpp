#include "ui/Password/TPasswordCommands.h"

#include "common/DateTime.h"
#include "common/Globals.h"
#include "common/UserPrompt.h"
#include "model/BookmarkObject.h"
#include "model/VirtualTree.h"
#include "settings/Language.h"
#include "store/DataTableSchema.h"
#include "store/FieldEncoding.h"
#include "store/sqlite/SQLiteDatabase.h"
#include "ui/Password/TformPassword.h"

#include <QAction>

TPasswordCommands::TPasswordCommands(TVirtualTree* tree, std::function<TSQLiteDatabase*()> database,
                                     QWidget* parent)
    : fTree(tree), fDatabase(std::move(database)), fParent(parent)
{
    fPreviousDialog = SetPasswordDialog([this](int mode) { return ShowPasswordDialog(mode); });
}

TPasswordCommands::~TPasswordCommands()
{
    SetPasswordDialog(std::move(fPreviousDialog));
}

bool TPasswordCommands::ShowPasswordDialog(int mode)
{
    TformPassword dialog(mode, fDatabase, fParent);
    const int result = ExecDialog ? ExecDialog(&dialog) : dialog.exec();
    return result == QDialog::Accepted;
}

void TPasswordCommands::aEncodeExecute()
{
    EncodeData->CheckPass(EncodeData->HasPassword() ? pmChange : pmSetNew);
}

int TPasswordCommands::aEncodeImage() const
{
    return EncodeData->HasPassword() ? LockImage : UnlockImage;
}

void TPasswordCommands::aEncodeUpdate(QAction* action)
{
    // Set every time: a change of skin replaces the pictures behind the same indexes.
    if (action && ImageIcon)
        action->setIcon(ImageIcon(aEncodeImage()));
}

bool TPasswordCommands::CheckCategoryPass()
{
    QString typed;
    if (!Prompt()->InputPassword(Localized(QStringLiteral("Enter password")), typed))
        return false;
    return EncodeData->IsCollectionPassword(typed);
}

bool TPasswordCommands::FolderUnlocked(TVirtualNode* node, bool mayAsk)
{
    TMBookmarks* record = NodeRecord(node);
    if (!EncodeData->HasPassword() || !record || !record->FolderPass() || record->FolderPassStatus())
        return true;
    if (!mayAsk)
        return false;
    const bool unlocked = CheckCategoryPass();
    record->SetFolderPassStatus(unlocked);
    return unlocked;
}

bool TPasswordCommands::vPVCategoryExpanding(TVirtualNode* node)
{
    return FolderUnlocked(node, true);
}

void TPasswordCommands::aFolderPassExecute()
{
    TVirtualNode* node = fTree->FocusedNode();
    TMBookmarks* record = NodeRecord(node);
    if (!record)
        return;
    if (EncodeData->HasPassword()) {
        if (record->FolderPass()) {
            // Taking the protection away needs the password, locked or not.
            if (!CheckCategoryPass())
                return;
            record->SetFolderPassStatus(!record->FolderPassStatus());
        } else {
            // A folder just protected is locked: it closes and asks on the next opening,
            // even when it was unlocked under an earlier protection.
            fTree->SetExpanded(node, false);
            record->SetFolderPassStatus(false);
        }
    }
    try {
        StoreFolderPass(record, !record->FolderPass());
    } catch (const ESQLiteException& e) {
        Prompt()->ShowError(e.Message());
        return;
    }
    fTree->InvalidateNode(node);
}

void TPasswordCommands::StoreFolderPass(TMBookmarks* record, bool protect)
{
    const TDateTime modified = Now();
    TSQLiteDatabase* db = fDatabase ? fDatabase() : nullptr;
    if (record->BrowserID() == 0 && db && db->IsOpen()) {
        TSQLiteStatement update =
            db->Prepare(QStringLiteral("UPDATE %1 SET %2 = ?1, %3 = ?2 WHERE %4 = ?3")
                            .arg(DataTableName(), DataColumnName(TDataColumn::folderpass),
                                 DataColumnName(TDataColumn::datemodified), DataColumnName(TDataColumn::id)));
        update.BindInt64(1, BooleanToField(protect))
            .BindInt64(2, DateTimeToField(modified))
            .BindInt64(3, record->IDIndex())
            .Execute();
    }
    record->SetFolderPass(protect);
    record->SetDateModified(modified);
}

void TPasswordCommands::aFolderPassUpdate(QAction* action, const TMBookmarks* focused) const
{
    if (!action)
        return;
    const bool enabled = focused && focused->Folder() && focused->Editable() && focused->BrowserID() <= 0;
    action->setCheckable(true);
    action->setEnabled(enabled);
    action->setChecked(enabled && focused->FolderPass());
}
