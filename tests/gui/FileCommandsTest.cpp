/*
 * Runs the New, Open, Save As, Optimize and Exit commands on a whole window and checks what is
 * left in the tree, in the window's file name and on the disk. The answers are queued in
 * ScriptedDialogs before a command is triggered, while the password dialog is answered through
 * Modal().ExecDialog. FaultyMedium makes a folder refuse writes or run full. The failure tests
 * note the content of a file beforehand and compare it afterwards, because a command that fails
 * must change neither the file nor the open collection.
 */
#include "FaultyMedium.h"
#include "PasswordFixture.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "common/INI.h"
#include "model/CategoryTree.h"
#include "store/CategoryStore.h"
#include "store/BookmarkCollection.h"
#include "store/Password.h"
#include "MainWindowParts.h"
#include "ui/Password/PasswordDialog.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The helpers fill a collection, answer the password dialog and prepare targets that cannot be
// saved to. passwordQuestions counts the password dialogs within one test; gtest builds a new
// fixture for each test, so it starts at zero.
class FileCommandsTest : public PasswordFixture
{
protected:
    // Names of the collection root's children in tree order, folders and bookmarks.
    QStringList collection(MainWindow& w)
    {
        QStringList out;
        TreeNode* root = w.Collection().RootNode();
        // GetNext goes depth first, so a folder's content follows the folder itself: Work, In
        // folder, Top, Blank. The walk ends at the first node that is not below the root, which
        // leaves out the special folders behind it.
        for (TreeNode* n = w.categoryTree->GetNext(root); n && w.categoryTree->HasAsParent(n, root);
             n = w.categoryTree->GetNext(n))
            out << NodeRecord(n)->Name();
        return out;
    }

    TreeNode* addFolder(MainWindow& w, const QString& name)
    {
        // The folder goes into the tree and, when the collection has a file, into that file too;
        // the last test relies on this to prove that edits still arrive.
        return CreateFolderForImport(w.categoryTree, w.Collection().Store(), name, w.Collection().RootNode(), false, true, false, 0);
    }

    void addBookmark(MainWindow& w, TreeNode* parent, const QString& name, const QString& link)
    {
        auto* r = new BookmarkRecord;
        r->SetName(name);
        r->SetLink(link);
        // The record is complete before it joins the tree, and the node must exist before the
        // store is given it.
        TreeNode* node = w.categoryTree->AddChild(parent, r);
        w.categoryTree->SetVisible(node, false);
        w.Collection().Store()->InsertDataToBase(w.categoryTree, node);
    }

    // Answers the password dialog of the window with `password` and counts the questions.
    void answerPassword(MainWindow& w, const QString& password)
    {
        // The function must get a PasswordDialog, since the cast is not checked. The dialog is
        // shown and not executed, so no event loop blocks the typing; the click on OK finishes it
        // and result() then tells how it ended.
        w.Modal().ExecDialog = [this, password](QDialog* dialog) {
            ++passwordQuestions;
            auto* d = static_cast<PasswordDialog*>(dialog);
            d->show();
            QTest::keyClicks(d->edtPassword, password);
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            return d->result();
        };
    }

    // Where a save can fail: a folder that cannot be written, a full disk, and a file that
    // has another password that is not given.
    struct FailingTarget
    {
        const char* cause;
        QString file;
        // Null when the target fails without any help from the medium.
        void (FaultyMedium::*fault)(const QString&);
    };

    std::vector<FailingTarget> failingTargets()
    {
        const QString key = PasswordKeyMaterial("other");
        // The third target is a sound collection that belongs to another password. It has a row of
        // its own, so a save that overwrote it would show in its bytes.
        SQLiteDatabase protectedFile = CreateCollectionFile(path("other.pvdb"));
        PasswordFixture::Insert(protectedFile, "Theirs", 1, QString(), 0, 0);
        protectedFile.Prepare(QStringLiteral("INSERT INTO DataInfo (name,data) VALUES ('Info',?1)"))
            .BindText(1, MakePasswordVerifier(key, 1000))
            .Execute();
        // Each fault hits a whole folder, so these two get folders of their own and the rest of
        // the test's files stay writable.
        for (const char* folder : {"locked", "full"})
            EXPECT_TRUE(QDir().mkpath(path(folder)));
        return {{"folder not writable", path("locked/mine.pvdb"), &FaultyMedium::ProtectFolder},
                {"disk full", path("full/mine.pvdb"), &FaultyMedium::FillFolder},
                {"another password not given", path("other.pvdb"), nullptr}};
    }

    static void breakTarget(FaultyMedium& medium, const FailingTarget& target)
    {
        // The fault is applied to the folder that holds the target: for "locked/mine.pvdb" that is
        // "locked".
        if (target.fault)
            (medium.*target.fault)(QFileInfo(target.file).path());
    }

    static QByteArray contentOf(const QString& file)
    {
        QFile f(file);
        // A missing file and an empty one both give an empty array, so callers check separately
        // whether the file exists.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    int passwordQuestions = 0;
};

TEST_F(FileCommandsTest, SaveAsAddsTheExtensionAndReloadsTheCollectionFromTheFile)
{
    ScriptedDialogs dialogs;
    MainWindow w;
    // No file is open yet, so the folder and its bookmark exist only in the window until Save As.
    TreeNode* work = addFolder(w, "Work");
    addBookmark(w, work, "Docs", "http://docs.example/");
    dialogs.pickFile(path("mine"));
    w.action(Command::SaveCollectionAs)->trigger();
    EXPECT_TRUE(QFile::exists(path("mine.pvdb")));
    EXPECT_EQ(w.Collection().BookmarkFileName(), path("mine.pvdb"));
    EXPECT_EQ(NodeRecord(w.Collection().RootNode())->Name(), path("mine.pvdb"));
    EXPECT_EQ(collection(w), QStringList({"Work", "Docs"}));
    // Only rows read from a file carry an index other than 0, so the tree was loaded again after
    // the save.
    EXPECT_NE(NodeRecord(w.Collection().RootNode()->FirstChild())->IDIndex(), 0); // reloaded rows
    // The icon folder is named after the collection file without its extension.
    EXPECT_TRUE(QFileInfo(path("Favicon/mine")).isDir());

    // A name with any extension is used as chosen.
    dialogs.pickFile(path("copy.db"));
    w.action(Command::SaveCollectionAs)->trigger();
    EXPECT_TRUE(QFile::exists(path("copy.db")));
    EXPECT_FALSE(QFile::exists(path("copy.db.pvdb")));
}

TEST_F(FileCommandsTest, NewAndOpenAskToSaveAnUnsavedCollectionAndCancelKeepsIt)
{
    ScriptedDialogs dialogs;
    MainWindow w;
    addFolder(w, "Unsaved");
    // One answer is queued for each command. Cancel has to end New and Open alike before they
    // touch the tree, and the count below shows that each asked exactly once.
    dialogs.answer(UserPrompt::Cancel);
    w.action(Command::NewCollection)->trigger();
    EXPECT_EQ(collection(w), QStringList({"Unsaved"}));
    dialogs.answer(UserPrompt::Cancel);
    w.action(Command::OpenCollection)->trigger();
    EXPECT_EQ(collection(w), QStringList({"Unsaved"}));
    EXPECT_EQ(dialogs.questions.size(), 2);

    // No lets New go on without saving, so the folder is given up.
    dialogs.answer(UserPrompt::No);
    w.action(Command::NewCollection)->trigger();
    EXPECT_TRUE(collection(w).isEmpty());
    EXPECT_TRUE(w.Collection().BookmarkFileName().isEmpty());
    EXPECT_EQ(NodeRecord(w.Collection().RootNode())->Name(), "Bookmarks");
}

TEST_F(FileCommandsTest, OpenLoadsAFileAndARefusedFileLeavesAnEmptyUnsavedCollection)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    MainWindow w;
    dialogs.pickFile(fileName);
    w.action(Command::OpenCollection)->trigger();
    EXPECT_EQ(collection(w), QStringList({"Work", "In folder", "Top", "Blank"}));
    EXPECT_EQ(w.categoryTree->FocusedNode(), w.Collection().RootNode());

    writeFile("notes.pvdb", "these are no bookmarks, just text that is long enough to be a header....");
    const QByteArray before = readFile("notes.pvdb");
    dialogs.pickFile(path("notes.pvdb"));
    w.action(Command::OpenCollection)->trigger();
    ASSERT_FALSE(dialogs.errors.isEmpty());
    EXPECT_TRUE(dialogs.errors.last().contains(path("notes.pvdb"))) << dialogs.errors.last().toStdString();
    // Unlike a cancelled question, a refused file does not bring back the collection that was open
    // before: the window ends up empty and without a file name.
    EXPECT_TRUE(collection(w).isEmpty());
    EXPECT_TRUE(w.Collection().BookmarkFileName().isEmpty());
    // A file that is no collection must not be changed by the attempt to open it.
    EXPECT_EQ(readFile("notes.pvdb"), before);
}

TEST_F(FileCommandsTest, OptimizeKeepsTheCollection)
{
    CreateCollection();
    // The entry is written before the window is built, because the window loads the remembered
    // file when it starts.
    IniFile(path("Pinvault.ini")).WriteString("BOOKMARK", "FILE", fileName);
    MainWindow w;
    EXPECT_EQ(collection(w), QStringList({"Work", "In folder", "Top", "Blank"}));
    w.action(Command::OptimizeDatabase)->trigger();
    EXPECT_EQ(collection(w), QStringList({"Work", "In folder", "Top", "Blank"}));
    EXPECT_EQ(w.Collection().BookmarkFileName(), fileName);
}

TEST_F(FileCommandsTest, AProtectedFileAsksForThePasswordOnceAndItsLinksReadBack)
{
    const QString key = PasswordKeyMaterial("secret");
    CreateCollection(key, MakePasswordVerifier(key, 1000));
    ScriptedDialogs dialogs;
    MainWindow w;
    answerPassword(w, "secret");
    dialogs.pickFile(fileName);
    w.action(Command::OpenCollection)->trigger();
    EXPECT_EQ(passwordQuestions, 1);
    EXPECT_EQ(collection(w), QStringList({"Work", "In folder", "Top", "Blank"}));
    // Counts the direct children only: Work is 0 and Top is 1, since In folder lies inside Work.
    TreeNode* top = w.Collection().RootNode()->ChildList()[1];
    EXPECT_EQ(NodeRecord(top)->Link(), PlainLinks["Top"]);
    // The window keeps the key material made from the password and not the typed word.
    EXPECT_EQ(w.Collection().PasswordData().Password(), key);
}

TEST_F(FileCommandsTest, CancellingThePasswordLeavesAnEmptyUnsavedCollectionAndTheFileAsItWas)
{
    const QString key = PasswordKeyMaterial("secret");
    CreateCollection(key, MakePasswordVerifier(key, 1000));
    const QByteArray before = readFile(fileName);
    ScriptedDialogs dialogs;
    MainWindow w;
    w.Modal().ExecDialog = [this](QDialog*) {
        ++passwordQuestions;
        return int(QDialog::Rejected);
    };
    dialogs.pickFile(fileName);
    w.action(Command::OpenCollection)->trigger();
    EXPECT_EQ(passwordQuestions, 1);
    EXPECT_TRUE(collection(w).isEmpty());
    // Without a file name, nothing done later in the empty window can be written into the
    // protected file.
    EXPECT_TRUE(w.Collection().BookmarkFileName().isEmpty());
    EXPECT_EQ(readFile(fileName), before);
}

TEST_F(FileCommandsTest, AFailedSaveBeforeNewOpenOrClosingStopsThemAndKeepsTheCollection)
{
    // Three targets and three commands give nine runs, each with a new window. The targets are
    // built once, before any fault is in force.
    for (const FailingTarget& target : failingTargets()) {
        for (const char* command : {"aNew", "aOpen", "miExit"}) {
            SCOPED_TRACE(std::string(target.cause) + ", " + command);
            const bool existed = QFile::exists(target.file);
            const QByteArray before = contentOf(target.file);
            // Declared outside the block of the window, so the fault still holds while the window
            // is destroyed.
            FaultyMedium medium;
            breakTarget(medium, target);
            ScriptedDialogs dialogs;
            {
                MainWindow w;
                // Refuses the password of the third target; the other two fail on the medium.
                w.Modal().ExecDialog = [](QDialog*) { return int(QDialog::Rejected); };
                bool closed = false;
                QObject::connect(&w, &MainWindow::closed, [&closed] { closed = true; });
                addFolder(w, "Unsaved");
                // Yes leads to a save, which asks for a file and is given the target that fails.
                dialogs.answer(UserPrompt::Yes);
                dialogs.pickFile(target.file);
                w.Commands().Named(QString::fromLatin1(command))->trigger();
                EXPECT_FALSE(closed);
                EXPECT_EQ(collection(w), QStringList({"Unsaved"}));
                EXPECT_TRUE(w.Collection().BookmarkFileName().isEmpty());
                // The one file dialog was that of the save. A second one would mean that Open had
                // carried on after the failure.
                EXPECT_EQ(dialogs.fileDialogs.size(), 1); // Open went no further
                ASSERT_FALSE(dialogs.errors.isEmpty());
                EXPECT_TRUE(dialogs.errors.last().contains(target.file))
                    << dialogs.errors.last().toStdString();
            }
            EXPECT_EQ(QFile::exists(target.file), existed);
            EXPECT_EQ(contentOf(target.file), before);
            // The window has gone: no file that lacks the collection is remembered for the next start.
            EXPECT_TRUE(IniFile(path("Pinvault.ini")).ReadString("BOOKMARK", "FILE", "x").isEmpty());
        }
    }
}

TEST_F(FileCommandsTest, AFailedSaveAsKeepsTheCollectionOnItsFileWithItsPassword)
{
    const QString key = PasswordKeyMaterial("secret");
    CreateCollection(key, MakePasswordVerifier(key, 1000));
    const std::vector<FailingTarget> targets = failingTargets();
    ScriptedDialogs opening;
    MainWindow w;
    answerPassword(w, "secret");
    opening.pickFile(fileName);
    w.action(Command::OpenCollection)->trigger();
    const QStringList loaded({"Work", "In folder", "Top", "Blank"});
    ASSERT_EQ(collection(w), loaded);
    // Takes the place of the helper that knew the password, so the protected target now fails for
    // want of an answer.
    w.Modal().ExecDialog = [](QDialog*) { return int(QDialog::Rejected); };
    for (const FailingTarget& target : targets) {
        SCOPED_TRACE(target.cause);
        const bool existed = QFile::exists(target.file);
        const QByteArray before = contentOf(target.file);
        FaultyMedium medium;
        breakTarget(medium, target);
        // A new set of dialogs for each target, so errors holds only the messages of this save.
        ScriptedDialogs dialogs;
        dialogs.pickFile(target.file);
        w.action(Command::SaveCollectionAs)->trigger();
        ASSERT_FALSE(dialogs.errors.isEmpty());
        EXPECT_TRUE(dialogs.errors.last().contains(target.file)) << dialogs.errors.last().toStdString();
        EXPECT_EQ(collection(w), loaded);
        EXPECT_EQ(w.Collection().BookmarkFileName(), fileName);
        // The attempt on the third target must not leave the key of that file, or none at all, in
        // the window.
        EXPECT_EQ(w.Collection().PasswordData().Password(), key);
        EXPECT_EQ(QFile::exists(target.file), existed);
        EXPECT_EQ(contentOf(target.file), before);
    }
    // Still the collection of its file: an edit reaches it.
    addFolder(w, "After");
    // A second connection sees only what was committed, so the folder must have been written
    // already. The count has to be exactly 1: 0 would mean a lost edit, 2 a doubled one.
    SQLiteDatabase db(fileName, SQLiteDatabase::omReadOnly);
    SQLiteStatement q = db.Prepare("SELECT count(*) FROM DataTable WHERE name = 'After'");
    ASSERT_TRUE(q.Step());
    EXPECT_EQ(q.AsInt64(0), 1);
}
