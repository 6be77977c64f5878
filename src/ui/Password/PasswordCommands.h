#pragma once

#include "store/Password.h"

#include <QIcon>

#include <functional>

class QAction;
class QDialog;
class QWidget;
class BookmarkCollection;
class BookmarkRecord;
class SQLiteDatabase;
class CategoryTree;
struct TreeNode;

// The password commands of the main window: "Set password..." and "Protect folder", the
// question for the password of a protected folder and the gate that keeps protected
// folders shut. The window owns one and wires its actions and the tree's OnExpanding to
// the handlers of the same names. While it lives, CheckPass shows the real dialog.
class PasswordCommands
{
public:
    // Works on `collection`'s tree, file and password state; `parent` is the window
    // dialogs belong to.
    explicit PasswordCommands(BookmarkCollection& collection, QWidget* parent = nullptr);
    ~PasswordCommands();
    PasswordCommands(const PasswordCommands&) = delete;
    PasswordCommands& operator=(const PasswordCommands&) = delete;

    // Runs a modal dialog and returns its result; tests replace it to drive the dialog
    // without waiting.
    std::function<int(QDialog*)> ExecDialog;
    // The icon of an image index of the window's toolbar images (LockImage, UnlockImage).
    std::function<QIcon(int imageIndex)> ImageIcon;

    // "Set password...": sets a new password when the collection has none, else changes it.
    void aEncodeExecute();
    // Shows the lock while a password is set, the open lock otherwise.
    void aEncodeUpdate(QAction* action);
    // The image index aEncodeUpdate shows now.
    int aEncodeImage() const;

    // "Protect folder" on the focused node of the tree.
    void aFolderPassExecute();
    // Enabled for an editable folder of the own collection (`focused`: the record focused
    // in the control used last); checked while that folder is protected.
    void aFolderPassUpdate(QAction* action, const BookmarkRecord* focused) const;

    // Asks for the collection's password in a small input box; true when it is right.
    bool CheckCategoryPass();

    // The tree's OnExpanding: with a collection password, a protected folder not yet
    // unlocked opens only after the right password; the answer unlocks it until the
    // collection is closed.
    bool vPVCategoryExpanding(TreeNode* node);

    // Whether the content of `node` may be shown (the same rule; the selection of a
    // folder asks through it too). With `mayAsk` false (the window is hidden) a locked
    // folder stays locked without a question.
    bool FolderUnlocked(TreeNode* node, bool mayAsk = true);

    // Shows the password dialog in `mode`; what CheckPass calls while this object lives.
    bool ShowPasswordDialog(int mode);

private:
    // Through the collection's store, as every edit: false (reported) when the file
    // refused it, and then nothing changed.
    bool StoreFolderPass(TreeNode* node, bool protect);

    BookmarkCollection& fCollection;
    CategoryTree* fTree;
    QWidget* fParent;
    PasswordDialogHook fPreviousDialog;
};
