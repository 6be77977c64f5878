/*
 * Ties the collection's password state, EncodeData, to the dialogs, actions and folder tree. While
 * an object lives, requests for the password dialog run through ShowPasswordDialog, and the
 * destructor hands that role back. A protected folder stays locked until its record's
 * FolderPassStatus is set; expanding it goes through FolderUnlocked, which may ask for the
 * password. Toggling the protection changes this status first and then stores the flag, and
 * restores the status if storing fails.
 */
#include "ui/Password/TPasswordCommands.h"

#include "common/Globals.h"
#include "common/UserPrompt.h"
#include "model/BookmarkObject.h"
#include "model/VirtualTree.h"
#include "settings/Language.h"
#include "store/CategoryStore.h"
#include "store/PVPB.h"
#include "ui/Password/TformPassword.h"

#include <QAction>

TPasswordCommands::TPasswordCommands(TVirtualTree* tree, std::function<TSQLiteDatabase*()> database,
                                     QWidget* parent)
    : fTree(tree), fDatabase(std::move(database)), fParent(parent)
{
    // The handler captures this object, so it must not stay installed longer than the object
    // lives; the one it replaces is kept for the destructor.
    fPreviousDialog = SetPasswordDialog([this](int mode) { return ShowPasswordDialog(mode); });
}

TPasswordCommands::~TPasswordCommands()
{
    // Putting the earlier handler back works only in reverse order: of two such objects alive at
    // once, the later one has to go first.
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
    // Without a collection password, a record or a protection there is nothing to ask for, and a
    // folder already unlocked is not asked about again.
    if (!EncodeData->HasPassword() || !record || !record->FolderPass() || record->FolderPassStatus())
        return true;
    if (!mayAsk)
        return false;
    const bool unlocked = CheckCategoryPass();
    // A cancelled or wrong entry stores false, so the next expansion asks again.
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
    const bool wasUnlocked = record->FolderPassStatus();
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
    // Without a collection password the flag is still toggled, with no question and no change of
    // the status.
    if (!StoreFolderPass(node, !record->FolderPass())) {
        // The folder stays as the file has it, locked or open as before.
        record->SetFolderPassStatus(wasUnlocked);
        return;
    }
    fTree->InvalidateNode(node);
}

bool TPasswordCommands::StoreFolderPass(TVirtualNode* node, bool protect)
{
    return oPinvault->Store()->EditBooleanOfBookmark(protect, fTree, TBookProperties::bpFolderPass, node);
}

void TPasswordCommands::aFolderPassUpdate(QAction* action, const TMBookmarks* focused) const
{
    if (!action)
        return;
    const bool enabled = focused && focused->Folder() && focused->Editable() && focused->BrowserID() <= 0;
    action->setCheckable(true);
    action->setEnabled(enabled);
    // Testing enabled first keeps a null record from being read.
    action->setChecked(enabled && focused->FolderPass());
}
