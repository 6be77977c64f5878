#include "PasswordFixture.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "common/INI.h"
#include "model/VirtualTree.h"
#include "store/CategoryStore.h"
#include "store/PVPB.h"
#include "store/Password.h"
#include "ui/Main/TfMain.h"
#include "ui/Password/TformPassword.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class FileCommandsTest : public PasswordFixture
{
protected:
    // Names of the collection root's children in tree order, folders and bookmarks.
    QStringList collection(TfMain& w)
    {
        QStringList out;
        TVirtualNode* root = oPinvault->RootNode();
        for (TVirtualNode* n = w.vPVCategory->GetNext(root); n && w.vPVCategory->HasAsParent(n, root);
             n = w.vPVCategory->GetNext(n))
            out << NodeRecord(n)->Name();
        return out;
    }

    TVirtualNode* addFolder(TfMain& w, const QString& name)
    {
        return CreateFolderForImport(w.vPVCategory, name, oPinvault->RootNode(), false, true, false, 0);
    }

    void addBookmark(TfMain& w, TVirtualNode* parent, const QString& name, const QString& link)
    {
        auto* r = new TMBookmarks;
        r->SetName(name);
        r->SetLink(link);
        TVirtualNode* node = w.vPVCategory->AddChild(parent, r);
        w.vPVCategory->SetVisible(node, false);
        oPinvault->Store()->InsertDataToBase(w.vPVCategory, node);
    }

    // Answers the password dialog of the window with `password` and counts the questions.
    void answerPassword(TfMain& w, const QString& password)
    {
        w.ExecDialog = [this, password](QDialog* dialog) {
            ++passwordQuestions;
            auto* d = static_cast<TformPassword*>(dialog);
            d->show();
            QTest::keyClicks(d->edtPassword, password);
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            return d->result();
        };
    }

    int passwordQuestions = 0;
};

TEST_F(FileCommandsTest, SaveAsAddsTheExtensionAndReloadsTheCollectionFromTheFile)
{
    ScriptedDialogs dialogs;
    TfMain w;
    TVirtualNode* work = addFolder(w, "Work");
    addBookmark(w, work, "Docs", "http://docs.example/");
    dialogs.pickFile(path("mine"));
    w.Action("aSaveAs")->trigger();
    EXPECT_TRUE(QFile::exists(path("mine.pvdb")));
    EXPECT_EQ(oPinvault->BookmarkFileName(), path("mine.pvdb"));
    EXPECT_EQ(NodeRecord(oPinvault->RootNode())->Name(), path("mine.pvdb"));
    EXPECT_EQ(collection(w), QStringList({"Work", "Docs"}));
    EXPECT_NE(NodeRecord(oPinvault->RootNode()->FirstChild())->IDIndex(), 0); // reloaded rows
    EXPECT_TRUE(QFileInfo(path("Favicon/mine")).isDir());

    // A name with any extension is used as chosen.
    dialogs.pickFile(path("copy.db"));
    w.Action("aSaveAs")->trigger();
    EXPECT_TRUE(QFile::exists(path("copy.db")));
    EXPECT_FALSE(QFile::exists(path("copy.db.pvdb")));
}

TEST_F(FileCommandsTest, NewAndOpenAskToSaveAnUnsavedCollectionAndCancelKeepsIt)
{
    ScriptedDialogs dialogs;
    TfMain w;
    addFolder(w, "Unsaved");
    dialogs.answer(TUserPrompt::Cancel);
    w.Action("aNew")->trigger();
    EXPECT_EQ(collection(w), QStringList({"Unsaved"}));
    dialogs.answer(TUserPrompt::Cancel);
    w.Action("aOpen")->trigger();
    EXPECT_EQ(collection(w), QStringList({"Unsaved"}));
    EXPECT_EQ(dialogs.questions.size(), 2);

    dialogs.answer(TUserPrompt::No);
    w.Action("aNew")->trigger();
    EXPECT_TRUE(collection(w).isEmpty());
    EXPECT_TRUE(oPinvault->BookmarkFileName().isEmpty());
    EXPECT_EQ(NodeRecord(oPinvault->RootNode())->Name(), "Bookmarks");
}

TEST_F(FileCommandsTest, OpenLoadsAFileAndARefusedFileLeavesAnEmptyUnsavedCollection)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    TfMain w;
    dialogs.pickFile(fileName);
    w.Action("aOpen")->trigger();
    EXPECT_EQ(collection(w), QStringList({"Work", "In folder", "Top", "Blank"}));
    EXPECT_EQ(w.vPVCategory->FocusedNode(), oPinvault->RootNode());

    writeFile("notes.pvdb", "these are no bookmarks, just text that is long enough to be a header....");
    const QByteArray before = readFile("notes.pvdb");
    dialogs.pickFile(path("notes.pvdb"));
    w.Action("aOpen")->trigger();
    ASSERT_FALSE(dialogs.errors.isEmpty());
    EXPECT_TRUE(dialogs.errors.last().contains(path("notes.pvdb"))) << dialogs.errors.last().toStdString();
    EXPECT_TRUE(collection(w).isEmpty());
    EXPECT_TRUE(oPinvault->BookmarkFileName().isEmpty());
    EXPECT_EQ(readFile("notes.pvdb"), before);
}

TEST_F(FileCommandsTest, OptimizeKeepsTheCollection)
{
    CreateCollection();
    TIniFile(path("Pinvault.ini")).WriteString("BOOKMARK", "FILE", fileName);
    TfMain w;
    EXPECT_EQ(collection(w), QStringList({"Work", "In folder", "Top", "Blank"}));
    w.Action("miOptimizeDatabase")->trigger();
    EXPECT_EQ(collection(w), QStringList({"Work", "In folder", "Top", "Blank"}));
    EXPECT_EQ(oPinvault->BookmarkFileName(), fileName);
}

TEST_F(FileCommandsTest, AProtectedFileAsksForThePasswordOnceAndItsLinksReadBack)
{
    const QString key = PasswordKeyMaterial("secret");
    CreateCollection(key, MakePasswordVerifier(key, 1000));
    ScriptedDialogs dialogs;
    TfMain w;
    answerPassword(w, "secret");
    dialogs.pickFile(fileName);
    w.Action("aOpen")->trigger();
    EXPECT_EQ(passwordQuestions, 1);
    EXPECT_EQ(collection(w), QStringList({"Work", "In folder", "Top", "Blank"}));
    TVirtualNode* top = oPinvault->RootNode()->ChildList()[1];
    EXPECT_EQ(NodeRecord(top)->Link(), PlainLinks["Top"]);
    EXPECT_EQ(EncodeData->Password(), key);
}

TEST_F(FileCommandsTest, CancellingThePasswordLeavesAnEmptyUnsavedCollectionAndTheFileAsItWas)
{
    const QString key = PasswordKeyMaterial("secret");
    CreateCollection(key, MakePasswordVerifier(key, 1000));
    const QByteArray before = readFile(fileName);
    ScriptedDialogs dialogs;
    TfMain w;
    w.ExecDialog = [this](QDialog*) {
        ++passwordQuestions;
        return int(QDialog::Rejected);
    };
    dialogs.pickFile(fileName);
    w.Action("aOpen")->trigger();
    EXPECT_EQ(passwordQuestions, 1);
    EXPECT_TRUE(collection(w).isEmpty());
    EXPECT_TRUE(oPinvault->BookmarkFileName().isEmpty());
    EXPECT_EQ(readFile(fileName), before);
}
