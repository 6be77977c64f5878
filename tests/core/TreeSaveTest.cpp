// Saving a whole tree into a file: the save dialog, new files, merging into existing ones.
#include "TreePersistenceFixture.h"

#include "common/Globals.h"
#include "store/FieldEncoding.h"
#include "store/FieldKeys.h"
#include "store/PasswordBase.h"
#include "store/CollectionLoader.h"
#include "store/crypto/Encode.h"
#include "store/crypto/PasswordVerifier.h"

#include <QFile>

using namespace TreeFixture;

namespace {

// Every stored field of every node below `top`, one line per node in tree order.
QStringList dump(const CategoryTree& tree, TreeNode* top)
{
    QStringList out;
    TreeNode* end = tree.GetNextNoChild(top);
    // The walk is limited by `end`, the first node after the whole subtree, or null when `top` is
    // the last one; the loop tests for both, so it neither leaves the subtree nor runs past the
    // tree.
    for (TreeNode* n = tree.GetNext(top); n && n != end; n = tree.GetNext(n)) {
        const BookmarkRecord* r = NodeRecord(n);
        // The row id is left out because a tree that was never loaded has ids of 0 while a
        // reloaded one has real ids. Dates are compared in the form the file stores, so a
        // difference too small for the file does not count. The level is absolute, so two dumps
        // only match when their `top` nodes sit at the same depth.
        QStringList f{QString::number(tree.GetNodeLevel(n)),
                      r->Name(),
                      r->Folder() ? "F" : "B",
                      r->Comment(),
                      r->Tag(),
                      QString::number(DateTimeToField(r->DateAdded())),
                      QString::number(DateTimeToField(r->DateModified())),
                      QString::number(r->Bold()),
                      QString::number(r->Color()),
                      QString::number(r->Deleted())};
        // Folders and bookmarks each add the columns that matter for their kind. Login and
        // password go in decoded, so the comparison is about the text and not about its encoded
        // form.
        if (r->Folder())
            f << QString::number(r->FolderPass()) << QString::number(r->Sorting())
              << QString::number(r->SortColumn());
        else
            f << r->Link() << QString::number(DateTimeToField(r->LastVisit()))
              << QString::number(DateTimeToField(r->DateCheck())) << QString::number(r->ImageIndex())
              << QString::number(r->Hits()) << QString::number(r->CheckCode())
              << QString::number(r->Favorite()) << QString::number(r->PortableBrowser())
              << DecodeLogin(r->Login()) << DecodePasswordField(r->Password());
        out << f.join('|');
    }
    return out;
}

} // namespace

// Set-up gives these tests a tree with no file open. They get one through the save dialog or by
// calling ExportTable with a file name, and they look at the result by SQL or by reopening the
// file.
class TreeSaveTest : public TreePersistenceTest
{
protected:
    // A collection built in memory, as a user would before saving it for the first time.
    void buildCollection()
    {
        // Seven nodes go below the root: Work, Site, Sub, Deep, Plain, Loose and Empty. A test
        // that counts the saved rows relies on this number, so a node added here changes it too.
        TreeNode* work = add(root(), "Work", true);
        BookmarkRecord* w = NodeRecord(work);
        w->SetComment("folder comment");
        w->SetTag("tagged");
        w->SetBold(true);
        w->SetColor(0x000000FF);
        w->SetFolderPass(true);
        w->SetSorting(2);
        w->SetSortColumn(4);
        w->SetDateAdded(EncodeDateTime(2016, 5, 1, 8, 0, 0));
        w->SetDateModified(EncodeDateTime(2016, 5, 2, 9, 30, 15));
        TreeNode* site = add(work, "Site", false, "https://site.example/path?q=1");
        BookmarkRecord* s = NodeRecord(site);
        s->SetComment("multi\nline");
        s->SetTag("a, b");
        s->SetDateAdded(EncodeDateTime(2017, 2, 10, 14, 37, 5));
        s->SetLastVisit(EncodeDateTime(2018, 1, 1, 0, 0, 1));
        s->SetDateCheck(EncodeDateTime(2019, 3, 4, 5, 6, 7));
        s->SetImageIndex(3);
        s->SetHits(17);
        s->SetCheckCode(301);
        s->SetFavorite(true);
        s->SetPortableBrowser(true);
        s->SetLogin(EncodeLogin("user"));
        s->SetPassword(EncodePasswordField("pass"));
        TreeNode* sub = add(work, "Sub", true);
        add(sub, "Deep", false, "http://deep.example/");
        add(work, "Plain", false, "http://plain.example/");
        add(root(), "Loose", false, "http://loose.example/");
        add(root(), "Empty", true);
        // Neither the Trash nor the special folders are saved.
        TreeNode* trashed = add(trash(), "Trashed", true);
        // Adding a node below the Trash by hand only builds the record, so the deleted flag is set
        // here to match a folder that was really thrown away.
        NodeRecord(trashed)->SetDeleted(true);
        add(pv->FavoriteNode(), "Fav", false, "http://fav/");
    }
};

// The full round trip: build in memory, save through the question and the file dialog, load the
// file into a new tree and compare the two dumps line by line.
TEST_F(TreeSaveTest, SaveQuestionYesSavesANewFileThatReloadsWithEveryField)
{
    buildCollection();
    // Taken before the save, so a field that saving itself altered in the tree would also show up
    // as a difference after the reload.
    const QStringList before = dump(*tree, root());
    ScriptedDialogs dialogs;
    // Answers are queued in the order they are used: first Yes to the question whether to save,
    // then the file name for the dialog that follows.
    dialogs.answer(UserPrompt::Yes);
    dialogs.pickFile(path("first")); // no extension: ".pvdb" is added
    EXPECT_TRUE(pv->SaveBookmarksQuestion(tree.get()));
    const QString file = path("first.pvdb");
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(pv->BookmarkFileName(), file);
    ASSERT_NE(pv->Base(), nullptr);
    EXPECT_EQ(dialogs.fileDialogs.first(), "Save As|Pinvault-Files (*.pvdb)");
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_EQ(Count(file), 7);
    // A first save leaves `position` NULL in every row; the order on reload then comes from the
    // order in which the rows were made.
    EXPECT_EQ(Count(file, "position IS NOT NULL"), 0);
    EXPECT_EQ(Count(file, "name IN ('Trashed', 'Fav')"), 0);
    {
        SQLiteDatabase db(file, SQLiteDatabase::omReadOnly);
        EXPECT_EQ(GetPasswordKey(db), "");
    }
    // A save does not renumber the records of the tree.
    EXPECT_EQ(NodeRecord(Child(root(), "Work"))->IDIndex(), 0);

    reopen(file);
    EXPECT_EQ(dump(*tree, root()), before);
    EXPECT_TRUE(Shape(*tree, trash()).isEmpty());
}

// Cleaning reaches the record unevenly: the link loses its quotes in the tree as well as in the
// file, while the name keeps them in the tree and only the stored copy is changed.
TEST_F(TreeSaveTest, QuotesAreDroppedFromStoredTextsAndFromTheRecordsLink)
{
    TreeNode* mark = add(root(), "Say \"hi\"", false, "http://q.example/\"x\"");
    NodeRecord(mark)->SetComment("c\"c");
    const QString file = path("quotes.pvdb");
    pv->SetBookmarkFileName(file);
    ASSERT_TRUE(store()->ExportTable(tree.get(), root(), QString(), file));
    EXPECT_EQ(NodeRecord(mark)->Link(), "http://q.example/x");
    EXPECT_EQ(NodeRecord(mark)->Name(), "Say \"hi\"");
    // One query checks all three columns in the same row, so a count of 1 also proves that nothing
    // was stored twice.
    EXPECT_EQ(Count(file, "name = 'Say hi' AND link = 'http://q.example/x' AND comment = 'cc'"), 1);
}

// The file starts with 2 rows. The first Work and its A match them, A with the other link makes
// row 3, the second Work merges and adds only B as row 4, and the lower-case work becomes row 5.
TEST_F(TreeSaveTest, SavingIntoAnExistingFileMergesFoldersAndSkipsEqualBookmarks)
{
    const QString file = path("existing.pvdb");
    CreateCurrentLayoutFile(file);
    {
        SQLiteDatabase db(file);
        InsertRow(db, {{"id", 1}, {"name", "Work"}, {"folder", 1}, {"parent", 0}, {"deleted", 0}});
        InsertRow(
            db,
            {{"id", 2}, {"name", "A"}, {"folder", 0}, {"parent", 1}, {"deleted", 0}, {"link", "http://a/"}});
    }
    TreeNode* work = add(root(), "Work", true);
    add(work, "A", false, "http://a/");              // same name, link and parent: not again
    add(work, "A", false, "http://other/");          // another link: inserted
    TreeNode* again = add(root(), "Work", true); // merges with the first
    add(again, "B", false, "http://b/");
    add(again, "A", false, "http://a/");
    add(root(), "work", true); // letter case counts

    pv->SetBookmarkFileName(file);
    ASSERT_TRUE(store()->ExportTable(tree.get(), root(), QString(), file));
    EXPECT_EQ(Count(file), 5);
    reopen(file);
    EXPECT_EQ(Shape(*tree, root()), QStringList({"Work", "-A*", "-A*", "-B*", "work"}));

    // Saving the same content once more adds nothing.
    ASSERT_TRUE(store()->ExportTable(tree.get(), root(), QString(), file));
    EXPECT_EQ(Count(file), 5);
}

// Both stored rows equal a node of the tree in name and parent and differ only in `deleted`, which
// is -1 for the Trash. If merging ignored that flag, B would land below the trashed Work and
// vanish from the collection.
TEST_F(TreeSaveTest, TheTrashOfAnExistingFileNeverTakesSavedFolders)
{
    const QString file = path("withtrash.pvdb");
    CreateCurrentLayoutFile(file);
    {
        SQLiteDatabase db(file);
        InsertRow(db, {{"id", 1}, {"name", "Work"}, {"folder", 1}, {"parent", 0}, {"deleted", -1}});
        InsertRow(db, {{"id", 2},
                       {"name", "Loose"},
                       {"folder", 0},
                       {"parent", 0},
                       {"deleted", -1},
                       {"link", "http://l/"}});
    }
    TreeNode* work = add(root(), "Work", true);
    add(work, "B", false, "http://b/");
    add(root(), "Loose", false, "http://l/");
    pv->SetBookmarkFileName(file);
    ASSERT_TRUE(store()->ExportTable(tree.get(), root(), QString(), file));
    reopen(file);
    EXPECT_EQ(Shape(*tree, root()), QStringList({"Work", "-B*", "Loose*"}));
    // The trashed rows stay as they were, next to the new rows of the same names.
    EXPECT_EQ(Shape(*tree, trash()), QStringList({"Work", "Loose*"}));
}

TEST_F(TreeSaveTest, WithThePasswordOfTheFileEveryBookmarkIsInsertedAgain)
{
    const QString key = PasswordKeyMaterial("pw");
    const QString file = path("locked.pvdb");
    password().SetPassword(key);
    TreeNode* f = add(root(), "F", true);
    add(f, "m", false, "http://m/");
    pv->SetBookmarkFileName(file);
    ASSERT_TRUE(store()->ExportTable(tree.get(), root(), key, file));
    {
        SQLiteDatabase db(file, SQLiteDatabase::omReadOnly);
        EXPECT_TRUE(VerifierAcceptsKey(GetPasswordKey(db), key));
    }
    // Rows are made in tree order, so the folder F has id 1 and the bookmark below it id 2.
    EXPECT_EQ(Decrypt(Cell(file, 2, "link").toString(), key), "http://m/");
    ASSERT_TRUE(store()->ExportTable(tree.get(), root(), key, file));
    // The second save finds the folder again by its name and reuses its row, so only the bookmark
    // is doubled.
    EXPECT_EQ(Count(file, "folder = 1"), 1);
    EXPECT_EQ(Count(file, "folder = 0"), 2); // enciphered links never compare equal
}

// The file's verifier decides which key is used, not the key passed in. The first attempt has no
// way to ask for the file's password and must leave the file untouched; the second gets the key
// from the handler.
TEST_F(TreeSaveTest, AFileWithAnotherPasswordIsOnlyWrittenWithItsOwnKey)
{
    const QString fileKey = PasswordKeyMaterial("file");
    const QString file = path("other.pvdb");
    CreateCurrentLayoutFile(file);
    {
        SQLiteDatabase db(file);
        SetVerifier(db, MakePasswordVerifier(fileKey, 1000));
    }
    add(root(), "m", false, "http://m/");
    password().SetPassword(PasswordKeyMaterial("mine"));
    {
        ScriptedDialogs dialogs;
        EXPECT_FALSE(store()->ExportTable(tree.get(), root(), password().Password(), file));
        // The single error has to name the file, and the row count of 0 shows that the refusal
        // came before anything was written.
        ASSERT_EQ(dialogs.errors.size(), 1);
        EXPECT_TRUE(dialogs.errors[0].contains(file));
        EXPECT_EQ(Count(file), 0);
    }
    // The handler hands back key material, not the typed password, so its result can be checked
    // against the verifier directly.
    store()->OnPasswordQuestion = [&](const QString&, const QString&) {
        return std::optional<QString>(fileKey);
    };
    ASSERT_TRUE(store()->ExportTable(tree.get(), root(), password().Password(), file));
    // The link opens with the file's key although ExportTable was again given the key of the open
    // collection.
    EXPECT_EQ(Decrypt(Cell(file, 1, "link").toString(), fileKey), "http://m/");
}

// The file has no verifier in DataInfo, so it counts as a file without a password, and the key set
// in the program must not encipher anything in it.
TEST_F(TreeSaveTest, AFileWithoutPasswordGetsPlainLinks)
{
    const QString file = path("plain.pvdb");
    CreateCurrentLayoutFile(file);
    add(root(), "m", false, "http://m/");
    password().SetPassword(PasswordKeyMaterial("mine"));
    ASSERT_TRUE(store()->ExportTable(tree.get(), root(), password().Password(), file));
    EXPECT_EQ(Cell(file, 1, "link").toString(), "http://m/");
}

TEST_F(TreeSaveTest, CancellingTheSaveDialogWritesNothing)
{
    add(root(), "x", true);
    ScriptedDialogs dialogs;
    dialogs.answer(UserPrompt::Yes);
    // An empty name stands for a file dialog that was closed without a choice.
    dialogs.pickFile(QString());
    // The result is true even though nothing was saved, so it does not tell a caller that a file
    // exists; the file name and Base() do.
    EXPECT_TRUE(pv->SaveBookmarksQuestion(tree.get()));
    EXPECT_TRUE(pv->BookmarkFileName().isEmpty());
    EXPECT_EQ(pv->Base(), nullptr);
}
