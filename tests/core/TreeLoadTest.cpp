// Loading a collection file into the category tree.
#include "CollectionFileFixture.h"
#include "TreePersistenceFixture.h"

#include "common/Globals.h"
#include "store/DataRows.h"
#include "store/FieldEncoding.h"
#include "store/FieldKeys.h"
#include "store/crypto/Encode.h"
#include "store/crypto/PasswordVerifier.h"

#include <QDir>
#include <QFile>

using namespace TreeFixture;

namespace {

// The parent and the flag are QVariants so that a test can store NULL, text or a real number where
// an integer is expected.
QVariantMap folderRow(qint64 id, const QString& name, const QVariant& parent, const QVariant& deleted = 0)
{
    return {{"id", id}, {"name", name}, {"folder", 1}, {"parent", parent}, {"deleted", deleted}};
}

QVariantMap bookmarkRow(qint64 id, const QString& name, const QVariant& parent, const QVariant& deleted = 0)
{
    return {{"id", id},         {"name", name},       {"folder", 0},
            {"parent", parent}, {"deleted", deleted}, {"link", "http://" + name.toLower() + ".example/"}};
}

} // namespace

// A parent of 0 marks the top level. There a flag of 0 puts the row under the root and -1 puts it
// in the trash; rows further down simply follow their parent.
TEST_F(TreePersistenceTest, TopLevelDeletedFlagDecidesBetweenRootTrashAndNowhere)
{
    const QString file = path("top.pvdb");
    CreateCurrentLayoutFile(file);
    {
        // The inner block closes this connection before open() loads the file.
        SQLiteDatabase db(file);
        InsertRow(db, folderRow(1, "Kept", 0, 0));
        InsertRow(db, bookmarkRow(2, "Inside", 1, -1)); // below the top the flag decides nothing
        InsertRow(db, folderRow(3, "Trashed", 0, -1));
        InsertRow(db, folderRow(4, "Sub", 3, -1));
        // The flag says 0, yet the bookmark ends up in the trash, because Trashed two levels above
        // it decides.
        InsertRow(db, bookmarkRow(5, "Deep", 4, 0));
        InsertRow(db, folderRow(6, "One", 0, 1)); // neither 0 nor -1: shown nowhere
        // Its parent is shown nowhere, so this row goes missing with it.
        InsertRow(db, bookmarkRow(7, "UnderOne", 6));
        // Neither NULL nor the text "True" is taken for 0 or -1, so these two folders are left out
        // like the one before.
        InsertRow(db, folderRow(8, "NullFlag", 0, QVariant()));
        InsertRow(db, folderRow(9, "TextFlag", 0, "True"));
        InsertRow(db, bookmarkRow(10, "TrashedMark", 0, -1));
    }
    open(file);
    // Shape lists one string per node, with a dash for each level and a star after a bookmark.
    EXPECT_EQ(Shape(*tree, root()), QStringList({"Kept", "-Inside*"}));
    EXPECT_EQ(Shape(*tree, trash()), QStringList({"Trashed", "-Sub", "--Deep*", "TrashedMark*"}));
    EXPECT_EQ(NodeRecord(root())->Name(), file);
    EXPECT_TRUE(root()->Expanded);
    EXPECT_EQ(tree->FocusedNode(), root());
}

TEST_F(TreePersistenceTest, RowsThatCannotBePlacedAreSkippedWithTheirSubtree)
{
    const QString file = path("skip.pvdb");
    CreateCurrentLayoutFile(file);
    {
        SQLiteDatabase db(file);
        InsertRow(db, folderRow(1, "Good", 0));
        // The folder column must hold 0 or 1. A 2 here and a NULL below leave the kind of the row
        // open, so it is skipped, and BelowOdd goes with its parent.
        InsertRow(db, {{"id", 2}, {"name", "Odd"}, {"folder", 2}, {"parent", 0}, {"deleted", 0}});
        InsertRow(db, bookmarkRow(3, "BelowOdd", 2));
        InsertRow(db, {{"id", 4}, {"name", "NoKind"}, {"folder", QVariant()}, {"parent", 0}, {"deleted", 0}});
        InsertRow(db, bookmarkRow(5, "Orphan", 999)); // parent never reaches the top
        // The two folders name each other as parent, and Self names itself. None of them can be
        // reached from the top, so loading must neither show them nor run in circles.
        InsertRow(db, folderRow(6, "LoopA", 7));
        InsertRow(db, folderRow(7, "LoopB", 6));
        InsertRow(db, folderRow(8, "Self", 8));
        InsertRow(db, bookmarkRow(9, "NoParent", QVariant()));
        // The parent is a bookmark, which takes no children. It is also stored after this row, so
        // the result does not hang on the parent being read first.
        InsertRow(db, bookmarkRow(10, "BelowBookmark", 11));
        InsertRow(db, bookmarkRow(11, "Mark", 1));
        InsertRow(db, bookmarkRow(12, "RealParent", 1.0)); // a whole real matches like SQL's "="
    }
    open(file);
    EXPECT_EQ(Shape(*tree, root()), QStringList({"Good", "-Mark*", "-RealParent*"}));
    EXPECT_TRUE(Shape(*tree, trash()).isEmpty());
}

TEST_F(TreePersistenceTest, SiblingsFollowPositionWithUnnumberedRowsFirstInInsertionOrder)
{
    const QString file = path("order.pvdb");
    CreateCurrentLayoutFile(file);
    {
        SQLiteDatabase db(file);
        QVariantMap f = folderRow(1, "F", 0);
        InsertRow(db, f);
        // An empty QVariant stores NULL. The position 2 is given twice, and 1 is given again by
        // the folder Sub, so that ties occur.
        const QList<QPair<QString, QVariant>> children = {{"c", 2},          {"a", QVariant()}, {"d", 0},
                                                          {"b", QVariant()}, {"e", 2},          {"z", 1}};
        // Ids rise in list order: c is 10, a is 11, up to z with 15.
        qint64 id = 10;
        for (const auto& [name, position] : children) {
            QVariantMap row = bookmarkRow(id++, name, 1);
            row["position"] = position;
            InsertRow(db, row);
        }
        // Sub is inserted last but has the lowest id of all the children. It comes before z, which
        // has the same position, so ties go by id and folders get no place of their own.
        QVariantMap sub = folderRow(5, "Sub", 1);
        sub["position"] = 1;
        InsertRow(db, sub);
    }
    open(file);
    // NULL first (a, b by id), then 0, 1 (z and the folder Sub by id), 2 (c, e by id).
    EXPECT_EQ(Shape(*tree, root()), QStringList({"F", "-a*", "-b*", "-d*", "-Sub", "-z*", "-c*", "-e*"}));
}

// Siblings are ordered in memory; the order must be the one SQLite gives for any value a
// damaged or hand-edited file may hold in position.
TEST_F(TreePersistenceTest, SiblingOrderIsSQLitesOrderForEveryKindOfPosition)
{
    const QString file = path("kinds.pvdb");
    CreateCurrentLayoutFile(file);
    SQLiteDatabase db(file);
    // These are SQL literals pasted into the statement, so NULL, whole and real numbers, text and
    // blobs all reach the file. SQLite sorts them in that order of kinds: NULL, numbers, text,
    // blobs. The repeated values and the pair 2.0 and 2 make ties.
    const QStringList positions = {"NULL", "3",     "1.5",     "2.0",   "'b'",    "'a'",
                                   "'ab'", "X'00'", "X'0001'", "1e300", "-1e300", "9223372036854775807",
                                   "-5",   "'b'",   "NULL",    "3",     "X''",    "''",
                                   "2"};
    // Ids run against insertion order so that ties must fall back to the id.
    qint64 id = 100;
    for (const QString& position : positions)
        db.ExecSQL(QStringLiteral("INSERT INTO DataTable (id,name,folder,parent,deleted,position) "
                                  "VALUES (%1,'n',0,1,0,%2)")
                       .arg(id--)
                       .arg(position));
    // The expected order is taken from SQLite itself, not written down by hand, so the test
    // follows its comparison rules for each value above.
    SQLiteStatement reference =
        db.Prepare("SELECT id FROM DataTable WHERE parent = 1 ORDER BY parent, position, id");
    QList<qint64> expected;
    while (reference.Step())
        expected << reference.AsInt64(0);

    DataRows rows = DataRows::Read(db);
    QList<qint64> loaded;
    // Children gives indexes into the rows that were read, which are turned into ids for the
    // comparison.
    for (const int index : rows.Children(1))
        loaded << rows.Row(index).Id;
    EXPECT_EQ(loaded, expected);
    // Two lists that both lacked rows could still be equal, so the count is checked against the
    // number of rows inserted.
    EXPECT_EQ(loaded.size(), positions.size());
}

TEST_F(TreePersistenceTest, EveryStoredFieldReachesTheRecord)
{
    const QString file = path("fields.pvdb");
    CreateCurrentLayoutFile(file);
    // The same moment as 1486737425 in the rows below: that number lies 52625 seconds after
    // midnight UTC, which is 14 hours, 37 minutes and 5 seconds.
    const DateTime added = EncodeDateTime(2017, 2, 10, 14, 37, 5);
    // Both values are enciphered before they are stored, so the record can be compared with the
    // stored form as well as the plain one.
    const QString login = EncodeLogin("me");
    const QString password = EncodePasswordField("pw");
    {
        SQLiteDatabase db(file);
        InsertRow(db, {{"id", 1},
                       {"name", "Folder"},
                       {"folder", 1},
                       {"parent", 0},
                       {"deleted", 0},
                       {"comment", "fc"},
                       {"tag", "ft"},
                       {"bold", -1},
                       {"color", 255},
                       {"folderpass", "True"},
                       {"sorting", 2},
                       {"sortcolumn", 3},
                       {"dateadded", 1486737425},
                       {"datemodified", 1486737426}});
        // The flags are given in several forms on purpose: 1 for bold, -1 for favorite and the
        // text "true" for portablebrowser. Each has to be read as true.
        InsertRow(db, {{"id", 2},
                       {"name", "Site"},
                       {"folder", 0},
                       {"parent", 1},
                       {"deleted", 0},
                       {"link", "http://site.example/a"},
                       {"comment", "c"},
                       {"tag", "t1, t2"},
                       {"hits", 42},
                       {"checkcode", 404},
                       {"datecheck", 1486737425},
                       {"dateadded", 1486737425},
                       {"datemodified", 0},
                       {"lastvisit", -1},
                       {"imageindex", 2},
                       {"bold", 1},
                       {"color", -16777208},
                       {"favorite", -1},
                       {"portablebrowser", "true"},
                       {"login", login},
                       {"password", password}});
        // NULL everywhere it can be: the record keeps its defaults.
        InsertRow(db, {{"id", 3}, {"name", "Bare"}, {"folder", 0}, {"parent", 1}, {"deleted", 0}});
    }
    // A leftover from an earlier collection. It is below the 42 hits in the file, and the check at
    // the end expects exactly 42.
    maxvisitcount = 7;
    open(file);
    TreeNode* folder = Child(root(), "Folder");
    ASSERT_NE(folder, nullptr);
    const BookmarkRecord* f = NodeRecord(folder);
    EXPECT_TRUE(folder->Visible);
    EXPECT_EQ(f->IDIndex(), 1);
    EXPECT_EQ(f->Comment(), "fc");
    EXPECT_EQ(f->Tag(), "ft");
    EXPECT_TRUE(f->Bold());
    EXPECT_EQ(f->Color(), 255u);
    EXPECT_TRUE(f->FolderPass());
    EXPECT_EQ(f->Sorting(), 2);
    EXPECT_EQ(f->SortColumn(), 3);
    EXPECT_EQ(f->DateAdded(), added);
    EXPECT_EQ(f->BrowserID(), 0);

    TreeNode* site = Child(folder, "Site");
    ASSERT_NE(site, nullptr);
    const BookmarkRecord* s = NodeRecord(site);
    // Folders are visible nodes in the tree, while bookmarks are loaded but stay hidden.
    EXPECT_FALSE(site->Visible);
    EXPECT_EQ(s->Link(), "http://site.example/a");
    // The row stores no favicon; the name comes from the host of the link.
    EXPECT_EQ(s->Favicon(), "site.example");
    EXPECT_EQ(s->Tag(), "t1, t2");
    EXPECT_EQ(s->Hits(), 42);
    EXPECT_EQ(s->CheckCode(), 404);
    EXPECT_EQ(s->DateCheck(), added);
    // A stored 0 is a real time, the start of the Unix count, and so differs from NULL, which
    // leaves the added date of the third row at 0.0.
    EXPECT_EQ(s->DateModified(), UnixDateDelta);
    // A stored -1 also goes through the normal conversion and must not be taken for a date that
    // was never set.
    EXPECT_EQ(s->LastVisit(), FieldToDateTime(-1));
    EXPECT_EQ(s->ImageIndex(), 2);
    EXPECT_TRUE(s->Bold());
    // The signed -16777208 in the file has the same 32 bits as 0xFF000008, so it reads back as the
    // unsigned clWindowText.
    EXPECT_EQ(s->Color(), clWindowText);
    EXPECT_TRUE(s->Favorite());
    EXPECT_TRUE(s->PortableBrowser());
    EXPECT_EQ(s->Login(), login); // held enciphered, as stored
    EXPECT_EQ(DecodeLogin(s->Login()), "me");
    EXPECT_EQ(DecodePasswordField(s->Password()), "pw");

    const BookmarkRecord* bare = NodeRecord(Child(folder, "Bare"));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->DateCheck(), -1.0);
    EXPECT_EQ(bare->CheckCode(), -1);
    EXPECT_EQ(bare->ImageIndex(), -1);
    EXPECT_EQ(bare->DateAdded(), 0.0);
    EXPECT_EQ(bare->Color(), clWindowText);
    EXPECT_FALSE(bare->Bold() || bare->Favorite() || bare->Deleted());

    // Opening starts the popularity scale afresh.
    EXPECT_EQ(maxvisitcount, 42);
    // The step is a hundredth of the highest hit count: 42 / 100.
    EXPECT_DOUBLE_EQ(partvisitcount, 0.42);
}

TEST_F(TreePersistenceTest, AnOlderLayoutIsUpgradedAndLoads)
{
    const QString file = path("old.pvdb");
    CollectionFixture::CreateNineteenColumnFile(file);
    CollectionFixture::InsertOldRows(file);
    open(file);
    EXPECT_EQ(Shape(*tree, root()), QStringList({"Work", "-Example*"}));
    // The column names are read from the file again, so this shows that opening changed the file
    // from 19 columns to 25 and not just the data in memory.
    EXPECT_EQ(CollectionFixture::ColumnNames(file).size(), 25);
    ASSERT_NE(pv->Base(), nullptr);
}

// Adds a file protected by a password, with one folder, two bookmarks in it and one in the trash.
// The three links are enciphered with the same key that the verifier was made from, and one of
// them is spoiled afterwards.
class ProtectedFileTest : public TreePersistenceTest
{
protected:
    void SetUp() override
    {
        TreePersistenceTest::SetUp();
        // This is the key material made from the password, not the password as typed. The
        // verifier, the links and the answers to the password question all work with this form.
        key = PasswordKeyMaterial("secret");
        file = path("locked.pvdb");
        CreateCurrentLayoutFile(file);
        SQLiteDatabase db(file);
        SetVerifier(db, MakePasswordVerifier(key, 1000));
        InsertRow(db, folderRow(1, "F", 0));
        QVariantMap good = bookmarkRow(2, "Good", 1);
        good["link"] = Encrypt("http://good.example/", key);
        InsertRow(db, good);
        QVariantMap damaged = bookmarkRow(3, "Damaged", 1);
        QString broken = Encrypt("http://damaged.example/", key);
        // One character is exchanged for another, so the length stays the same. The choice between
        // A and B makes sure that the text really changes, even if an A stood there already.
        broken[20] = broken[20] == 'A' ? 'B' : 'A';
        damaged["link"] = broken;
        InsertRow(db, damaged);
        QVariantMap trashed = bookmarkRow(4, "InTrash", 0, -1);
        trashed["link"] = Encrypt("http://trash.example/", key);
        InsertRow(db, trashed);
    }

    QString key;
    QString file;
};

TEST_F(ProtectedFileTest, TheRightPasswordDeciphersTheLinksAndOneDamagedLinkIsReportedOnce)
{
    QStringList asked;
    // The question receives the file name and the stored verifier and answers with the key
    // material, or with an empty optional for cancel.
    store()->OnPasswordQuestion = [&](const QString& name,
                                      const QString& verifier) -> std::optional<QString> {
        asked << name;
        EXPECT_TRUE(VerifierAcceptsKey(verifier, key));
        return key;
    };
    // Collects the error messages, so it has to exist before the file is opened.
    ScriptedDialogs dialogs;
    open(file);
    EXPECT_EQ(asked, QStringList({file}));
    // The accepted key stays in the password object after loading.
    EXPECT_EQ(password().Password(), key);
    EXPECT_EQ(Shape(*tree, root()), QStringList({"F", "-Good*", "-Damaged*"}));
    TreeNode* folder = Child(root(), "F");
    EXPECT_EQ(NodeRecord(Child(folder, "Good"))->Link(), "http://good.example/");
    // A link that cannot be deciphered becomes empty, but its bookmark stays in the tree.
    EXPECT_EQ(NodeRecord(Child(folder, "Damaged"))->Link(), "");
    // Entries in the trash are deciphered as well.
    EXPECT_EQ(NodeRecord(trash()->FirstChild())->Link(), "http://trash.example/");
    // One message comes for the whole load, and it names the damaged bookmark only.
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains("Damaged")) << dialogs.errors[0].toStdString();
    EXPECT_FALSE(dialogs.errors[0].contains("Good"));
}

TEST_F(ProtectedFileTest, CancellingOrHavingNoQuestionLeavesAnEmptyUnsavedCollection)
{
    // A question that is cancelled and a program that has no question set must end in the same
    // state.
    for (const bool withQuestion : {true, false}) {
        SCOPED_TRACE(withQuestion);
        reopen(QString()); // a fresh program without a collection
        store()->OnPasswordQuestion = nullptr;
        if (withQuestion)
            store()->OnPasswordQuestion = [](const QString&, const QString&) {
                return std::optional<QString>();
            };
        // A key left from before must be gone after the failed opening, as the last check of the
        // loop shows.
        password().SetPassword("stale");
        open(file);
        EXPECT_TRUE(Shape(*tree, root()).isEmpty());
        EXPECT_TRUE(Shape(*tree, trash()).isEmpty());
        // Without a file name and a connection, the empty tree is no longer tied to the locked
        // file, and the root goes back to its default name.
        EXPECT_TRUE(pv->BookmarkFileName().isEmpty());
        EXPECT_EQ(pv->Base(), nullptr);
        EXPECT_EQ(NodeRecord(root())->Name(), "Bookmarks");
        EXPECT_TRUE(password().Password().isEmpty());
    }
}

TEST_F(ProtectedFileTest, AWrongKeyCountsAsCancelled)
{
    store()->OnPasswordQuestion = [](const QString&, const QString&) {
        // The question hands over a key that does not fit, so loading must check it against the
        // verifier itself. The outcome equals a cancel, with one error message added.
        return std::optional<QString>(PasswordKeyMaterial("wrong"));
    };
    ScriptedDialogs dialogs;
    open(file);
    EXPECT_TRUE(Shape(*tree, root()).isEmpty());
    EXPECT_TRUE(pv->BookmarkFileName().isEmpty());
    EXPECT_EQ(dialogs.errors, QStringList({"Incorrect password"}));
}

TEST_F(TreePersistenceTest, TheConnectionIsOpenExactlyWhileTheFileExists)
{
    const QString file = path("exists.pvdb");
    CreateCurrentLayoutFile(file);
    pv->SetBookmarkFileName(file);
    ASSERT_NE(pv->Base(), nullptr);
    EXPECT_EQ(pv->Base()->FileName(), file);
    // Naming a file that does not exist closes the earlier connection but keeps the new name. The
    // file is not created by this.
    pv->SetBookmarkFileName(path("missing.pvdb"));
    EXPECT_EQ(pv->Base(), nullptr);
    EXPECT_EQ(pv->BookmarkFileName(), path("missing.pvdb"));
    EXPECT_FALSE(QFile::exists(path("missing.pvdb")));
    pv->BeginUpdate(); // nothing to begin, nothing to fail
    pv->EndUpdate();

    const QString bad = path("bad.pvdb");
    // A kilobyte of the letter b lacks the header of an SQLite file, so opening it throws. After
    // that neither a connection nor the name is kept, unlike with the missing file above.
    writeFile("bad.pvdb", QByteArray(1024, 'b'));
    EXPECT_THROW(pv->SetBookmarkFileName(bad), SQLiteException);
    EXPECT_EQ(pv->Base(), nullptr);
    EXPECT_TRUE(pv->BookmarkFileName().isEmpty());
}

TEST_F(TreePersistenceTest, OpeningWithBackupsCopiesTheFileAndThenLoadsIt)
{
    const QString file = path("backed.pvdb");
    CreateCurrentLayoutFile(file);
    {
        SQLiteDatabase db(file);
        InsertRow(db, folderRow(1, "F", 0));
    }
    // The backup settings are globals, and the switch is turned off again right after opening so
    // that it does not reach other tests.
    UseBackup = true;
    MaxBackup = "5";
    open(file);
    UseBackup = false;
    // A backup is named after the collection, with a dash and a further part before the extension.
    const QStringList backups = QDir(BackupFolder).entryList({"backed-*.pvdb"}, QDir::Files);
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(Shape(*tree, root()), QStringList({"F"}));
    // The copy holds the one row of the collection, so it is a usable database and not just an
    // empty file.
    EXPECT_EQ(Count(BackupFolder + backups[0]), 1);
}
