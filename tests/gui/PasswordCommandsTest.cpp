/*
 * Drives the folder-protection and collection-password commands against a real collection file and
 * an in-memory tree, with scripted answers in place of a user. Expanding a node in the tree calls
 * back into the commands, which may ask for the password and refuse. Toggling protection changes
 * the focused folder's record and writes through the collection's connection, while a second
 * connection reads back what reached the file. The tests therefore compare three things: the
 * record, the stored row and the prompts shown. The fixture must create the file before either
 * connection opens, and the tree callback must be detached before the commands are destroyed.
 */
#include "PasswordFixture.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "model/CategoryTree.h"
#include "store/FieldEncoding.h"
#include "store/BookmarkCollection.h"
#include "store/crypto/EncodeMD5.h"
#include "ui/Password/PasswordCommands.h"
#include "ui/Password/PasswordDialog.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

class PasswordCommandsTest : public PasswordFixture
{
protected:
    void SetUp() override
    {
        PasswordFixture::SetUp();
        CreateCollection();
        // A separate connection for the tests' own queries, so that StoredFolderPass sees what is
        // in the file and not the state held by the collection.
        db = OpenCollectionDatabase(fileName);
        // "Protect folder" writes through the collection's store, on a connection of its own.
        pv = std::make_unique<BookmarkCollection>(&tree);
        pv->PasswordData().SetVerifierIterations(1000);
        pv->AdoptConnection(OpenCollectionDatabase(fileName), fileName);
        commands = std::make_unique<PasswordCommands>(*pv);
        // The lambda looks up commands each time a node expands, so commands must be alive
        // whenever the tree can expand something.
        tree.OnExpanding = [this](TreeNode* node) { return commands->vPVCategoryExpanding(node); };

        root = pv->RootNode();
        auto* workRecord = new BookmarkRecord;
        workRecord->SetName("Work");
        workRecord->SetFolder(true);
        // Ties the record to the row named "Work" in the file, the same row that StoredFolderPass
        // looks up by name.
        workRecord->SetIDIndex(RowId("Work"));
        work = tree.AddChild(root, workRecord);
        auto* bookmark = new BookmarkRecord;
        bookmark->SetLink(PlainLinks["In folder"]);
        tree.SetVisible(tree.AddChild(work, bookmark), false);
        tree.AddChild(work, new BookmarkRecord)->Data.Obj->SetFolder(true);
        // aFolderPassExecute takes no argument, so the focused node is what points it at this
        // folder.
        tree.SetFocusedNode(work);
    }

    void TearDown() override
    {
        // Detached first because the callback dereferences commands, which the next line destroys.
        // The commands then go before the collection they were built on.
        tree.OnExpanding = nullptr;
        commands.reset();
        pv.reset();
        db.Close();
        PasswordFixture::TearDown();
    }

    // Returns 0 when no row has the name.
    qint64 RowId(const char* name)
    {
        SQLiteStatement q = db.Prepare("SELECT id FROM DataTable WHERE name = ?1");
        q.BindText(1, QString::fromLatin1(name));
        return q.Step() ? q.AsInt64(0) : 0;
    }

    // A missing row also gives false, so a false result alone does not prove that the row exists.
    bool StoredFolderPass()
    {
        SQLiteStatement q = db.Prepare("SELECT folderpass FROM DataTable WHERE name = 'Work'");
        return q.Step() && ReadBooleanField(q, 0, false);
    }

    BookmarkRecord* Work() const { return NodeRecord(work); }

    // Collapses first so that the second call is a real expansion and reaches the OnExpanding gate
    // even if the node was open. The node's final state then tells whether the gate let it
    // through.
    bool Expand(TreeNode* node)
    {
        tree.SetExpanded(node, false);
        tree.SetExpanded(node, true);
        return node->Expanded;
    }

    // Drives the real dialog: records its mode, types and presses a button.
    void AnswerDialog(const QString& old, const QString& password, const QString& confirmation,
                      bool ok = true)
    {
        // The strings are captured by value because the handler runs after AnswerDialog has
        // returned. It stays installed, answering each later dialog the same way, until another
        // call replaces it.
        commands->ExecDialog = [=, this](QDialog* dialog) {
            auto* d = static_cast<PasswordDialog*>(dialog);
            modes << d->Mode();
            d->show();
            QTest::keyClicks(d->edtOldPass, old);
            QTest::keyClicks(d->edtPassword, password);
            QTest::keyClicks(d->edtConfirmPassword, confirmation);
            QTest::mouseClick(ok ? d->btnOK : d->btnCancel, Qt::LeftButton);
            // No modal loop is run: the simulated click is handled synchronously, so the result is
            // already set here.
            return d->result();
        };
    }

    SQLiteDatabase db;
    // Declared before pv and commands, so it is destroyed after them; pv holds a pointer to this
    // tree.
    CategoryTree tree;
    std::unique_ptr<BookmarkCollection> pv;
    std::unique_ptr<PasswordCommands> commands;
    TreeNode* root = nullptr;
    TreeNode* work = nullptr;
    QList<int> modes;
};

TEST_F(PasswordCommandsTest, TheExpandingGateAsksOnceAndThenStaysUnlocked)
{
    ScriptedDialogs prompt;
    // Without a collection password protection has no effect.
    Work()->SetFolderPass(true);
    EXPECT_TRUE(Expand(work));

    pv->PasswordData().SetPassword(md5String("pw"));
    prompt.typePassword("wrong");
    EXPECT_FALSE(Expand(work));
    prompt.cancelPassword();
    EXPECT_FALSE(Expand(work));
    EXPECT_FALSE(Work()->FolderPassStatus());
    prompt.typePassword("pw");
    EXPECT_TRUE(Expand(work));
    EXPECT_TRUE(Work()->FolderPassStatus());
    // Three boxes for three attempts: the wrong password, the cancelled prompt and the right
    // password.
    EXPECT_EQ(prompt.passwordBoxes, QStringList({"Enter password", "Enter password", "Enter password"}));

    // Unlocked: no more questions (an unexpected one fails the test), and an
    // unprotected folder never asks.
    EXPECT_TRUE(Expand(work));
    EXPECT_TRUE(Expand(root));
    EXPECT_TRUE(commands->FolderUnlocked(work, false));
    EXPECT_EQ(prompt.passwordBoxes.size(), 3);

    // A hidden window locks without asking.
    Work()->SetFolderPassStatus(false);
    EXPECT_FALSE(commands->FolderUnlocked(work, false));
}

TEST_F(PasswordCommandsTest, ProtectingAFolderClosesItAndTheNextExpansionAsks)
{
    ScriptedDialogs prompt;
    pv->PasswordData().SetPassword(md5String("pw"));
    // The folder is not protected yet, so it opens without a prompt. It has to be open for the
    // closing below to be observable.
    ASSERT_TRUE(Expand(work));

    // No answer is scripted here, since adding protection asks for nothing.
    commands->aFolderPassExecute();
    EXPECT_FALSE(work->Expanded);
    EXPECT_TRUE(Work()->FolderPass());
    EXPECT_TRUE(StoredFolderPass());
    EXPECT_GT(Work()->DateModified(), 0.0);

    // Taking the protection away needs the password; a wrong one ends the command.
    prompt.typePassword("wrong");
    commands->aFolderPassExecute();
    EXPECT_TRUE(Work()->FolderPass());
    EXPECT_TRUE(StoredFolderPass());
    prompt.typePassword("pw");
    commands->aFolderPassExecute();
    EXPECT_FALSE(Work()->FolderPass());
    EXPECT_FALSE(StoredFolderPass());

    // Protected again, it is locked again, whatever happened to it before.
    commands->aFolderPassExecute();
    EXPECT_TRUE(Work()->FolderPass());
    prompt.typePassword("pw");
    EXPECT_TRUE(Expand(work));
    // The wrong password, the right one for removal and the one for this expansion make three;
    // neither call that added protection asked.
    EXPECT_EQ(prompt.passwordBoxes.size(), 3);
}

TEST_F(PasswordCommandsTest, WithoutACollectionPasswordTheFlagTogglesWithoutAQuestion)
{
    ScriptedDialogs prompt;
    ASSERT_TRUE(Expand(work));
    commands->aFolderPassExecute();
    EXPECT_TRUE(Work()->FolderPass());
    EXPECT_TRUE(StoredFolderPass());
    // Unlike the case with a collection password, the folder stays open, because the flag locks
    // nothing yet.
    EXPECT_TRUE(work->Expanded);
    commands->aFolderPassExecute();
    EXPECT_FALSE(Work()->FolderPass());
    EXPECT_FALSE(StoredFolderPass());

    // With no file open only the record changes.
    pv->SetBookmarkFileName(QString());
    commands->aFolderPassExecute();
    EXPECT_TRUE(Work()->FolderPass());
    EXPECT_TRUE(prompt.passwordBoxes.isEmpty());
}

TEST_F(PasswordCommandsTest, AFailedWriteIsShownOnceAndLeavesTheFolderAsTheFileHasIt)
{
    ScriptedDialogs prompt;
    pv->PasswordData().SetPassword(md5String("pw"));
    // Only the collection's connection becomes read-only. The fixture's db can still write, which
    // the second half of this test relies on.
    pv->AdoptConnection(SQLiteDatabase(fileName, SQLiteDatabase::omReadOnly), fileName);
    const DateTime modified = Work()->DateModified();
    ASSERT_TRUE(Expand(work));

    commands->aFolderPassExecute(); // protecting
    EXPECT_FALSE(Work()->FolderPass());
    EXPECT_FALSE(StoredFolderPass());
    EXPECT_EQ(Work()->DateModified(), modified);
    ASSERT_EQ(prompt.errors.size(), 1);
    EXPECT_TRUE(prompt.errors[0].contains(fileName)) << prompt.errors[0].toStdString();
    EXPECT_TRUE(prompt.errors[0].contains("read-only"));

    // An unlocked protected folder whose protection cannot be taken away stays unlocked,
    // and the read-only file is not reported again.
    db.ExecSQL("UPDATE DataTable SET folderpass = -1 WHERE name = 'Work'");
    Work()->SetFolderPass(true);
    Work()->SetFolderPassStatus(true);
    prompt.typePassword("pw");
    commands->aFolderPassExecute();
    EXPECT_TRUE(Work()->FolderPass());
    EXPECT_TRUE(StoredFolderPass());
    EXPECT_TRUE(Work()->FolderPassStatus());
    // No further password is scripted, so this passes only if the failed removal kept the unlocked
    // status.
    EXPECT_TRUE(Expand(work));
    EXPECT_EQ(prompt.errors.size(), 1);
    EXPECT_EQ(prompt.passwordBoxes.size(), 1);
}

TEST_F(PasswordCommandsTest, ProtectFolderIsOfferedForEditableFoldersOfTheCollectionOnly)
{
    struct Case
    {
        const char* name;
        bool folder, editable;
        int browserId;
        bool protectedFolder;
        bool enabled, checked;
    };
    // Browser ids 0 and -1 leave the command enabled, while 2 and 100 disable it. The "browser
    // folder" row is protected yet expected unchecked, so the check mark shows only where the
    // command is available.
    const Case cases[] = {
        {"own folder", true, true, 0, false, true, false},
        {"own protected folder", true, true, 0, true, true, true},
        {"negative id", true, true, -1, false, true, false},
        {"bookmark", false, true, 0, false, false, false},
        {"special folder", true, false, 0, false, false, false},
        {"browser folder", true, true, 2, true, false, false},
        {"captured links", true, true, 100, false, false, false},
    };
    // Shared by all cases, so each update must also clear what the last one set: "negative id" has
    // to uncheck the action left checked by "own protected folder".
    QAction action;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BookmarkRecord record;
        record.SetFolder(c.folder);
        record.SetEditable(c.editable);
        record.SetBrowserID(qint16(c.browserId));
        record.SetFolderPass(c.protectedFolder);
        commands->aFolderPassUpdate(&action, &record);
        EXPECT_EQ(action.isEnabled(), c.enabled);
        EXPECT_EQ(action.isChecked(), c.checked);
    }
    commands->aFolderPassUpdate(&action, nullptr);
    EXPECT_FALSE(action.isEnabled());
}

TEST_F(PasswordCommandsTest, SetPasswordSetsChangesAndRemovesWithTheLockFollowing)
{
    QList<int> images;
    commands->ImageIcon = [&](int index) {
        images << index;
        return QIcon();
    };
    QAction aEncode;

    AnswerDialog("", "pw", "pw");
    commands->aEncodeExecute();
    commands->aEncodeUpdate(&aEncode);
    EXPECT_EQ(pv->PasswordData().Password(), md5String("pw"));
    ExpectLinksEncipheredWith(md5String("pw"));

    AnswerDialog("pw", "pw2", "pw2");
    commands->aEncodeExecute();
    ExpectLinksEncipheredWith(md5String("pw2"));

    AnswerDialog("pw2", "", "");
    commands->aEncodeExecute();
    commands->aEncodeUpdate(&aEncode);
    ExpectLinksPlain();
    EXPECT_EQ(InfoRows(), QStringList{""});

    EXPECT_EQ(modes, QList<int>({pmSetNew, pmChange, pmChange}));
    // Three commands but two icons, because aEncodeUpdate is called only after the first and the
    // third.
    EXPECT_EQ(images, QList<int>({LockImage, UnlockImage}));
}

TEST_F(PasswordCommandsTest, CheckPassShowsTheDialogAndCancellingTheEntryForgetsTheKey)
{
    pv->PasswordData().SetPassword(md5String("pw"));
    // The last argument presses Cancel, so the typed "pw" is not accepted even though it matches.
    AnswerDialog("", "pw", "", false);
    EXPECT_FALSE(pv->PasswordData().CheckPass(pmEnter));
    EXPECT_FALSE(pv->PasswordData().HasPassword());
    EXPECT_EQ(modes, QList<int>{pmEnter});

    // Once the object is gone, nothing shows the dialog any more.
    commands.reset();
    EXPECT_FALSE(pv->PasswordData().CheckPass(pmSetNew));
    // Still 1: the second CheckPass failed without reaching the handler that records modes.
    EXPECT_EQ(modes.size(), 1);
}
