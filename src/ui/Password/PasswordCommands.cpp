/*
 * Connects the collection's password state and the folders' protection flags with the user
 * interface. The constructor installs ShowPasswordDialog as the hook through which CheckPass opens
 * the dialog, and the destructor puts the previous hook back. A folder has two separate flags:
 * FolderPass, which is stored in the file, and FolderPassStatus, which tells whether the folder is
 * unlocked. FolderUnlocked decides from both, asking through CheckCategoryPass if needed.
 */
#include "ui/Password/PasswordCommands.h"

#include "common/Globals.h"
#include "common/UserPrompt.h"
#include "model/BookmarkRecord.h"
#include "model/CategoryTree.h"
#include "settings/LanguageFile.h"
#include "store/CategoryStore.h"
#include "store/BookmarkCollection.h"
#include "ui/Password/PasswordDialog.h"

#include <QAction>

PasswordCommands::PasswordCommands(BookmarkCollection& collection, QWidget* parent)
    : fCollection(collection), fTree(collection.Tree()), fParent(parent)
{
    // The lambda captures `this`, so it must not stay installed after the object is gone; the
    // replaced hook is kept for the destructor to restore.
    fPreviousDialog = SetPasswordDialog([this](int mode) { return ShowPasswordDialog(mode); });
}

PasswordCommands::~PasswordCommands()
{
    SetPasswordDialog(std::move(fPreviousDialog));
}

bool PasswordCommands::ShowPasswordDialog(int mode)
{
    // The database is passed as a function, so the dialog asks for it when OK is pressed and not
    // when it is built.
    PasswordDialog dialog(mode, fCollection.PasswordData(), [this]() { return fCollection.Base(); }, fParent);
    const int result = ExecDialog ? ExecDialog(&dialog) : dialog.exec();
    return result == QDialog::Accepted;
}

void PasswordCommands::aEncodeExecute()
{
    PasswordState& state = fCollection.PasswordData();
    state.CheckPass(state.HasPassword() ? pmChange : pmSetNew);
}

int PasswordCommands::aEncodeImage() const
{
    return fCollection.PasswordData().HasPassword() ? LockImage : UnlockImage;
}

void PasswordCommands::aEncodeUpdate(QAction* action)
{
    // Set every time: a change of skin replaces the pictures behind the same indexes.
    if (action && ImageIcon)
        action->setIcon(ImageIcon(aEncodeImage()));
}

bool PasswordCommands::CheckCategoryPass()
{
    QString typed;
    // Cancelling the question counts the same as a wrong password.
    if (!Prompt()->InputPassword(Localized(QStringLiteral("Enter password")), typed))
        return false;
    return fCollection.PasswordData().IsCollectionPassword(typed);
}

bool PasswordCommands::FolderUnlocked(TreeNode* node, bool mayAsk)
{
    BookmarkRecord* record = NodeRecord(node);
    // A node without a record is never locked, nor is any folder while the collection has no
    // password, even if its FolderPass is set.
    if (!fCollection.PasswordData().HasPassword() || !record || !record->FolderPass() || record->FolderPassStatus())
        return true;
    if (!mayAsk)
        return false;
    const bool unlocked = CheckCategoryPass();
    // After a right answer the test above lets the folder through, so the question is not
    // repeated.
    record->SetFolderPassStatus(unlocked);
    return unlocked;
}

bool PasswordCommands::vPVCategoryExpanding(TreeNode* node)
{
    return FolderUnlocked(node, true);
}

void PasswordCommands::aFolderPassExecute()
{
    TreeNode* node = fTree->FocusedNode();
    BookmarkRecord* record = NodeRecord(node);
    if (!record)
        return;
    // The status changes before the file is written, so the old value is kept for the case that
    // the store refuses the edit.
    const bool wasUnlocked = record->FolderPassStatus();
    if (fCollection.PasswordData().HasPassword()) {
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
    // Without a collection password the block above is skipped and the flag is toggled without a
    // question.
    if (!StoreFolderPass(node, !record->FolderPass())) {
        // The folder stays as the file has it, locked or open as before.
        record->SetFolderPassStatus(wasUnlocked);
        return;
    }
    fTree->InvalidateNode(node);
}

bool PasswordCommands::StoreFolderPass(TreeNode* node, bool protect)
{
    return fCollection.Store()->EditBooleanOfBookmark(protect, fTree, BookProperties::bpFolderPass, node);
}

void PasswordCommands::aFolderPassUpdate(QAction* action, const BookmarkRecord* focused) const
{
    if (!action)
        return;
    const bool enabled = focused && focused->Folder() && focused->Editable() && focused->BrowserID() <= 0;
    action->setCheckable(true);
    action->setEnabled(enabled);
    // Testing `enabled` first keeps a null `focused` from being dereferenced.
    action->setChecked(enabled && focused->FolderPass());
}
