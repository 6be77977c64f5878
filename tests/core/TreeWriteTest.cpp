// The live writes: every change of the collection reaches its row at once.
#include "TreePersistenceFixture.h"

#include "common/Globals.h"
#include "model/BookmarkList.h"
#include "store/FieldEncoding.h"
#include "store/FieldKeys.h"
#include "store/crypto/Encode.h"
#include "store/crypto/PasswordVerifier.h"

#include <QFileInfo>

using namespace TreeFixture;

namespace {

// The clock of these tests: every write stamped "now" must store exactly this.
const DateTime FixedNow = EncodeDateTime(2024, 3, 31, 2, 30, 15);

// Compares in the stored form, as the row holds the date as an integer. A failure is reported at
// this line and not at the caller's, so inside loops the trace set by the caller tells which case
// it was.
void expectNow(const QVariant& stored)
{
    EXPECT_EQ(stored.toLongLong(), DateTimeToField(FixedNow));
}

} // namespace

// Every test starts with an empty collection file that is already open, so a change made through
// the store or the tree can be checked in the file right after the call.
class TreeWriteTest : public TreePersistenceTest
{
protected:
    // The order matters: the base class makes the tree and the collection object, the clock is
    // fixed before any write can take a time stamp, and the file has to exist with its tables
    // before it is opened.
    void SetUp() override
    {
        TreePersistenceTest::SetUp();
        SetNowSource([] { return FixedNow; });
        file = path("live.pvdb");
        CreateCurrentLayoutFile(file);
        open(file);
        // When this fails, Google Test skips the test body but still runs TearDown, so the clock
        // is put back in that case too.
        ASSERT_NE(pv->Base(), nullptr);
    }

    // Adds a node under `parent` and stores it, as the program does with a new node.
    TreeNode* stored(TreeNode* parent, const QString& name, bool folder,
                         const QString& link = QString())
    {
        TreeNode* node = add(parent, name, folder, link);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(store()->InsertDataToBase(tree.get(), node));
        return node;
    }

    void TearDown() override
    {
        // The clock is set through a free function and not on an object of the test, so without
        // this call the fixed time would stay in force for tests that run later in the same
        // process.
        SetNowSource({});
        TreePersistenceTest::TearDown();
    }

    // 0 means that the node has no row in the file.
    qint64 id(TreeNode* node) const { return NodeRecord(node)->IDIndex(); }
    // Each call opens a read-only connection of its own and so sees only what has been committed.
    // Inside an open update bracket it would still return the old values.
    QVariant cell(TreeNode* node, const QString& column) const { return Cell(file, id(node), column); }

    QString file;
};

TEST_F(TreeWriteTest, InsertedNamesAreStoredCleanedWhileTheRecordKeepsItsText)
{
    TreeNode* work = stored(root(), "Work", true);
    TreeNode* mark = add(work, "a:b", false, "http://x.example/");
    NodeRecord(mark)->SetComment("c/d");
    NodeRecord(mark)->SetTag(" www.tag ");
    NodeRecord(mark)->SetLogin(EncodeLogin("me"));
    // The fields were set on the record before this call because the insert writes the whole
    // record at once.
    ASSERT_TRUE(store()->InsertDataToBase(tree.get(), mark));

    EXPECT_GT(id(work), 0);
    EXPECT_EQ(cell(work, "parent").toLongLong(), 0);
    EXPECT_EQ(cell(mark, "parent").toLongLong(), id(work));
    EXPECT_EQ(cell(mark, "name").toString(), "a_b");
    EXPECT_EQ(cell(mark, "comment").toString(), "c_d");
    EXPECT_EQ(cell(mark, "tag").toString(), "tag");
    EXPECT_EQ(cell(mark, "link").toString(), "http://x.example/");
    EXPECT_EQ(cell(mark, "folder").toLongLong(), 0);
    EXPECT_EQ(cell(mark, "deleted").toLongLong(), 0);
    EXPECT_TRUE(cell(mark, "position").isNull());
    EXPECT_EQ(DecodeLogin(cell(mark, "login").toString()), "me"); // a copy must not lose it
    EXPECT_EQ(NodeRecord(mark)->Name(), "a:b");

    // Through the edit panel the colon stays.
    TreeNode* other = stored(work, "x", false, "http://y.example/");
    ASSERT_TRUE(store()->EditStringOfBookmark("e:f", tree.get(), BookProperties::bpName, other));

    reopen(file);
    TreeNode* reloaded = Child(root(), "Work");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(Shape(*tree, root()), QStringList({"Work", "-a_b*", "-e:f*"}));
}

// A single insert call on the top folder has to store all seven nodes below and including it, with
// each parent's row made before those of its children, since a child's row needs the parent's id.
TEST_F(TreeWriteTest, ASubtreeIsStoredInTreeOrderAndReloadsTheSame)
{
    TreeNode* top = add(root(), "Top", true);
    TreeNode* a = add(top, "A", true);
    add(a, "a1", false, "http://a1/");
    add(a, "a2", false, "http://a2/");
    add(top, "t1", false, "http://t1/");
    TreeNode* b = add(top, "B", true);
    add(b, "b1", false, "http://b1/");
    ASSERT_TRUE(store()->InsertDataToBase(tree.get(), top));
    // The walk starts after `top`, whose own parent is the root and has no row to compare with.
    // The end is asked for on each pass, which is fine as the loop does not change the tree.
    for (TreeNode* n = tree->GetNext(top); n && n != tree->GetNextNoChild(top); n = tree->GetNext(n))
        EXPECT_EQ(cell(n, "parent").toLongLong(), id(n->Parent)) << NodeRecord(n)->Name().toStdString();
    const QStringList before = Shape(*tree, root());
    reopen(file);
    EXPECT_EQ(Shape(*tree, root()), before);
}

// Having nowhere to write is no error: the calls return true, the record keeps id 0 and the file
// stays as it was. Callers therefore learn from the id, not from the result, whether a row was
// made.
TEST_F(TreeWriteTest, NothingIsWrittenWithoutAFileOrBelowAPlaceWithoutARow)
{
    TreeNode* special = add(pv->FavoriteNode(), "InFavorites", false, "http://f/");
    EXPECT_TRUE(store()->InsertDataToBase(tree.get(), special));
    EXPECT_EQ(NodeRecord(special)->IDIndex(), 0);
    EXPECT_EQ(Count(file), 0);

    // An empty file name also drops the connection, so from here on the collection exists in
    // memory only.
    pv->SetBookmarkFileName(QString());
    TreeNode* unsaved = add(root(), "Unsaved", true);
    EXPECT_TRUE(store()->InsertDataToBase(tree.get(), unsaved));
    EXPECT_EQ(NodeRecord(unsaved)->IDIndex(), 0);
    EXPECT_TRUE(store()->EditStringOfBookmark("say \"x\"", tree.get(), BookProperties::bpComment, unsaved));
    EXPECT_EQ(NodeRecord(unsaved)->Comment(), "say \"x\""); // no row to write: kept as typed
}

// For a node with a row, an edit writes the cleaned text to the file and to the record alike, so
// both stay equal. This differs from an insert, where the record keeps what was typed.
TEST_F(TreeWriteTest, TextEdits)
{
    TreeNode* mark = stored(root(), "Mark", false, "http://old.example/");
    // Longer than the 260 characters that the tag is cut to, so the expected value shows the cut.
    const QString longText(300, 'x');
    struct Case
    {
        BookProperties property;
        QString input;
        QString column;
        QString expected;
    };
    // The cases run in order on the same bookmark. The last one renames it again, which is why the
    // record ends up with the name of the fourth case and not of the first.
    const Case cases[] = {
        {BookProperties::bpName, "Say \"hi\"", "name", "Say hi"},
        {BookProperties::bpComment, "He said \"so\"", "comment", "He said so"},
        {BookProperties::bpTag, longText, "tag", QString(260, 'x')},
        {BookProperties::bpName, "with:colon/slash", "name", "with:colon/slash"},
    };
    int tagsChanged = 0;
    store()->OnTagsChanged = [&] { ++tagsChanged; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column.toStdString());
        ASSERT_TRUE(store()->EditStringOfBookmark(c.input, tree.get(), c.property, mark));
        EXPECT_EQ(cell(mark, c.column).toString(), c.expected);
        expectNow(cell(mark, "datemodified"));
    }
    EXPECT_EQ(NodeRecord(mark)->Name(), "with:colon/slash");
    EXPECT_EQ(NodeRecord(mark)->Comment(), "He said so");
    EXPECT_EQ(NodeRecord(mark)->Tag(), QString(260, 'x'));
    // Only one of the four cases edits a tag; edits of the name or the comment must not raise the
    // event.
    EXPECT_EQ(tagsChanged, 1);

    ASSERT_TRUE(store()->EditStringOfBookmark("secret-login", tree.get(), BookProperties::bpLogin, mark));
    EXPECT_EQ(DecodeLogin(cell(mark, "login").toString()), "secret-login");
    // The record holds the login in the same encoded form as the row, so whoever reads it from the
    // record has to decode it.
    EXPECT_EQ(NodeRecord(mark)->Login(), cell(mark, "login").toString());
    ASSERT_TRUE(store()->EditStringOfBookmark("pw", tree.get(), BookProperties::bpPassword, mark));
    EXPECT_EQ(DecodePasswordField(NodeRecord(mark)->Password()), "pw");
}

// Writing a link resets the result of its last check, so an edit that changes nothing must be
// recognised first. The new link later in the test shows the reset.
TEST_F(TreeWriteTest, TheSameLinkWritesNoLinkAndKeepsTheCheckResult)
{
    TreeNode* mark = stored(root(), "Mark", false, "http://old.example/");
    ASSERT_TRUE(store()->EditIntegerOfBookmark(200, tree.get(), BookProperties::bpCheckCode, mark));
    // Something else in the row shows whether the link is written again.
    {
        SQLiteDatabase db(file);
        // The row is changed behind the collection's back: `marker` would be overwritten if the
        // link were written, and a `datemodified` of 0 shows that the edit still stamps the row.
        // The record keeps the old link, and that is what the new text is compared with.
        SQLiteStatement q =
            db.Prepare("UPDATE DataTable SET link = 'marker', datemodified = 0 WHERE id = ?1");
        q.BindInt64(1, id(mark)).Execute();
    }
    // A link is the same without the margins it was typed or pasted with.
    ASSERT_TRUE(
        store()->EditStringOfBookmark(" \thttp://old.example/\n", tree.get(), BookProperties::bpLink, mark));
    EXPECT_EQ(cell(mark, "link").toString(), "marker");
    EXPECT_EQ(cell(mark, "checkcode").toLongLong(), 200);
    EXPECT_EQ(NodeRecord(mark)->CheckCode(), 200);
    expectNow(cell(mark, "datemodified"));

    // Margins here include a form feed and a control character, and the text has quotes inside;
    // both are removed before the link is stored.
    ASSERT_TRUE(store()->EditStringOfBookmark("\f http://new.example/\"x\"\x01\r\n", tree.get(),
                                              BookProperties::bpLink, mark));
    EXPECT_EQ(cell(mark, "link").toString(), "http://new.example/x");
    // The old code 200 belonged to the old address. A code and date of -1 take its place, in the
    // row and in the record.
    EXPECT_EQ(cell(mark, "checkcode").toLongLong(), -1);
    EXPECT_EQ(cell(mark, "datecheck").toLongLong(), DateTimeToField(-1.0));
    EXPECT_EQ(NodeRecord(mark)->Link(), "http://new.example/x");
    // The favicon key follows the link and is its host name, so it has to change with it.
    EXPECT_EQ(NodeRecord(mark)->Favicon(), "new.example");
    EXPECT_EQ(NodeRecord(mark)->CheckCode(), -1);
    EXPECT_EQ(NodeRecord(mark)->DateCheck(), -1.0);
}

// The cipher is applied only on the way to the file: the row holds the enciphered link, for an
// insert as for an edit, while the record keeps the plain one.
TEST_F(TreeWriteTest, WithAPasswordLinksAreStoredEnciphered)
{
    const QString key = PasswordKeyMaterial("pw");
    // Set before the insert, because each row is enciphered with the key in force when it is
    // written.
    password().SetPassword(key);
    TreeNode* mark = stored(root(), "Mark", false, "http://plain.example/");
    EXPECT_NE(cell(mark, "link").toString(), "http://plain.example/");
    EXPECT_EQ(Decrypt(cell(mark, "link").toString(), key), "http://plain.example/");
    ASSERT_TRUE(
        store()->EditStringOfBookmark("http://next.example/", tree.get(), BookProperties::bpLink, mark));
    EXPECT_EQ(Decrypt(cell(mark, "link").toString(), key), "http://next.example/");
    EXPECT_EQ(NodeRecord(mark)->Link(), "http://next.example/");
}

TEST_F(TreeWriteTest, RecordsOfOtherTreesChangeInMemoryOnly)
{
    TreeNode* mark = stored(root(), "Mark", false, "http://a/");
    // The record keeps its valid row id, so it is the browser id alone that must hold back the
    // write.
    NodeRecord(mark)->SetBrowserID(2);
    ASSERT_TRUE(store()->EditStringOfBookmark("Renamed \"q\"", tree.get(), BookProperties::bpName, mark));
    EXPECT_EQ(NodeRecord(mark)->Name(), "Renamed \"q\"");
    EXPECT_EQ(cell(mark, "name").toString(), "Mark");
    // Unlike the text edit above, an edit of a flag leaves the record as it is too, not just the
    // row.
    store()->EditBooleanOfBookmark(true, tree.get(), BookProperties::bpBold, mark);
    EXPECT_FALSE(NodeRecord(mark)->Bold());
    EXPECT_EQ(cell(mark, "bold").toLongLong(), 0);
}

TEST_F(TreeWriteTest, BooleanIntegerAndDateEdits)
{
    TreeNode* mark = stored(root(), "Mark", false, "http://a/");
    BookmarkRecord* r = NodeRecord(mark);
    // Each entry pairs the property with its column and with a pointer to the getter, so one loop
    // can check row and record for every flag.
    const struct
    {
        BookProperties property;
        QString column;
        bool (BookmarkRecord::*get)() const;
    } flags[] = {{BookProperties::bpBold, "bold", &BookmarkRecord::Bold},
                 {BookProperties::bpFavorite, "favorite", &BookmarkRecord::Favorite},
                 {BookProperties::bpPortableBrowser, "portablebrowser", &BookmarkRecord::PortableBrowser},
                 {BookProperties::bpFolderPass, "folderpass", &BookmarkRecord::FolderPass}};
    for (const auto& f : flags) {
        SCOPED_TRACE(f.column.toStdString());
        ASSERT_TRUE(store()->EditBooleanOfBookmark(true, tree.get(), f.property, mark));
        // True is stored as -1 and not as 1, so a query that looks for `= 1` would miss these
        // rows.
        EXPECT_EQ(cell(mark, f.column).toLongLong(), -1);
        EXPECT_TRUE((r->*f.get)());
        ASSERT_TRUE(store()->EditBooleanOfBookmark(false, tree.get(), f.property, mark));
        EXPECT_EQ(cell(mark, f.column).toLongLong(), 0);
        EXPECT_FALSE((r->*f.get)());
        expectNow(cell(mark, "datemodified"));
    }

    ASSERT_TRUE(store()->EditIntegerOfBookmark(0x00FF8040, tree.get(), BookProperties::bpColor, mark));
    EXPECT_EQ(cell(mark, "color").toLongLong(), 0x00FF8040);
    EXPECT_EQ(r->Color(), 0x00FF8040u);
    ASSERT_TRUE(store()->EditIntegerOfBookmark(0xFF000008u, tree.get(), BookProperties::bpColor, mark));
    // Colors are stored as signed 32-bit numbers: 0xFF000008 is 4278190088, and less 4294967296
    // that gives -16777208.
    EXPECT_EQ(cell(mark, "color").toLongLong(), -16777208);
    ASSERT_TRUE(store()->EditIntegerOfBookmark(3, tree.get(), BookProperties::bpImageIndex, mark));
    EXPECT_EQ(cell(mark, "imageindex").toLongLong(), 3);
    EXPECT_EQ(r->ImageIndex(), 3);

    // This maximum is a global, so the test sets a known start value instead of relying on what
    // earlier tests left behind.
    maxvisitcount = 10;
    ASSERT_TRUE(store()->EditIntegerOfBookmark(25, tree.get(), BookProperties::bpHits, mark));
    EXPECT_EQ(cell(mark, "hits").toLongLong(), 25);
    expectNow(cell(mark, "lastvisit"));
    // 25 is above the old maximum of 10 and raises it, and `partvisitcount` follows to 0.25, a
    // hundredth of it. The 5 written next is below the maximum and must not lower it.
    EXPECT_EQ(maxvisitcount, 25);
    EXPECT_DOUBLE_EQ(partvisitcount, 0.25);
    ASSERT_TRUE(store()->EditIntegerOfBookmark(5, tree.get(), BookProperties::bpHits, mark));
    EXPECT_EQ(maxvisitcount, 25);

    ASSERT_TRUE(store()->EditIntegerOfBookmark(404, tree.get(), BookProperties::bpCheckCode, mark));
    EXPECT_EQ(cell(mark, "checkcode").toLongLong(), 404);
    // Storing a check code also stamps the time of the check, with no second call.
    expectNow(cell(mark, "datecheck"));
    EXPECT_GT(r->DateCheck(), 0.0);

    const DateTime when = EncodeDateTime(2017, 2, 10, 14, 37, 5);
    for (const auto& [property, column] :
         {std::pair{BookProperties::bpLastVisit, QString("lastvisit")},
          std::pair{BookProperties::bpDateAdded, QString("dateadded")},
          std::pair{BookProperties::bpDateModified, QString("datemodified")},
          std::pair{BookProperties::bpDateCheck, QString("datecheck")}}) {
        ASSERT_TRUE(store()->EditDateTimeOfBookmark(r, property, when));
        // The stored value is seconds since 1970 with the date read as UTC: 10 February 2017
        // begins at 1486684800, and 14:37:05 adds 52625. No time zone shift is applied. For
        // `datemodified` it also shows that the given date is not replaced by the current time.
        EXPECT_EQ(cell(mark, column).toLongLong(), 1486737425) << column.toStdString();
    }
    EXPECT_EQ(r->LastVisit(), when);
    EXPECT_EQ(r->DateAdded(), when);
}

// Only the tree is told to move here; the collection object listens to it and rewrites the row.
// The test thus covers moves into a folder, back to the top level and in from another tree.
TEST_F(TreeWriteTest, MovesRewriteParentAndDeletedFlag)
{
    TreeNode* a = stored(root(), "A", true);
    TreeNode* b = stored(root(), "B", true);
    TreeNode* inA = stored(a, "x", false, "http://x/");
    ASSERT_TRUE(tree->MoveTo(inA, b, AttachMode::amAddChildLast));
    EXPECT_EQ(cell(inA, "parent").toLongLong(), id(b));
    ASSERT_TRUE(tree->MoveTo(a, b, AttachMode::amAddChildFirst));
    EXPECT_EQ(cell(a, "parent").toLongLong(), id(b));
    ASSERT_TRUE(tree->MoveTo(a, b, AttachMode::amInsertAfter));
    // Inserting after B makes A its sibling at the top level, which the file writes as parent 0.
    EXPECT_EQ(cell(a, "parent").toLongLong(), 0);

    // A node of another tree joins the collection with new rows.
    TreeNode* foreign = tree->AddChild(nullptr, NewRecord("Firefox", true));
    NodeRecord(foreign)->SetBrowserID(2);
    TreeNode* ff = add(foreign, "FF", true);
    NodeRecord(ff)->SetBrowserID(2);
    TreeNode* ffMark = add(ff, "ffm", false, "http://ff/");
    NodeRecord(ffMark)->SetBrowserID(2);
    // The nodes had no rows, so the move has to insert the whole subtree, with the new parent ids,
    // and clear the browser id on each node. Left at 2, it would block all later edits of them.
    ASSERT_TRUE(tree->MoveTo(ff, b, AttachMode::amAddChildLast));
    EXPECT_GT(id(ff), 0);
    EXPECT_EQ(cell(ff, "parent").toLongLong(), id(b));
    EXPECT_EQ(cell(ffMark, "parent").toLongLong(), id(ff));
    EXPECT_EQ(NodeRecord(ff)->BrowserID(), 0);
    EXPECT_EQ(NodeRecord(ffMark)->BrowserID(), 0);

    // Without a reordering, siblings come back in the order their rows were made.
    reopen(file);
    // In memory A stood behind B after the last move. The file knows only the parents, so after
    // loading A comes first again, as its row is older.
    EXPECT_EQ(Shape(*tree, root()), QStringList({"A", "B", "-x*", "-FF", "--ffm*"}));
}

// The six rows are Keep, k, Doomed, Sub, deep and the hidden one. Moving to the Trash only changes
// flags and the parent; rows go when the folder is deleted from there.
TEST_F(TreeWriteTest, DeletingMovesIntoTheTrashAndDeletingThereRemovesEveryRow)
{
    TreeNode* keep = stored(root(), "Keep", true);
    stored(keep, "k", false, "http://k/");
    TreeNode* doomed = stored(root(), "Doomed", true);
    TreeNode* sub = stored(doomed, "Sub", true);
    TreeNode* deep = stored(sub, "deep", false, "http://deep/");
    // A row below the folder that the tree never showed goes with it.
    {
        SQLiteDatabase db(file);
        InsertRow(db, {{"name", "hidden"}, {"folder", 7}, {"parent", id(sub)}, {"deleted", 0}});
    }
    const int before = Count(file);

    ASSERT_TRUE(store()->MoveToTrash(tree.get(), doomed));
    EXPECT_EQ(doomed->Parent, trash());
    EXPECT_EQ(trash()->FirstChild(), doomed);
    // The Trash has no row, so its direct children get parent 0 just like the top level, and the
    // deleted flag alone tells the two apart. It is therefore written for the whole subtree.
    EXPECT_EQ(cell(doomed, "parent").toLongLong(), 0);
    EXPECT_EQ(cell(doomed, "deleted").toLongLong(), -1);
    EXPECT_EQ(cell(sub, "deleted").toLongLong(), -1);
    EXPECT_EQ(cell(deep, "deleted").toLongLong(), -1);
    EXPECT_TRUE(NodeRecord(deep)->Deleted());
    EXPECT_EQ(Count(file), before); // nothing removed yet

    reopen(file);
    EXPECT_EQ(Shape(*tree, trash()), QStringList({"Doomed", "-Sub", "--deep*"}));
    EXPECT_EQ(Shape(*tree, root()), QStringList({"Keep", "-k*"}));

    // The tree was rebuilt by the reload, so the earlier node pointers are dangling and the folder
    // has to be fetched anew.
    TreeNode* trashed = trash()->FirstChild();
    // This removes the rows only; the node itself is taken out of the tree by the separate call
    // that follows, which needs no file access.
    ASSERT_TRUE(store()->DeleteNowNode(tree.get(), trashed));
    tree->DeleteNode(trashed);
    // Doomed, Sub, deep and the hidden row are gone, which leaves Keep and k of the six.
    EXPECT_EQ(Count(file), 2);
    reopen(file);
    EXPECT_EQ(Shape(*tree, root()), QStringList({"Keep", "-k*"}));
    EXPECT_TRUE(Shape(*tree, trash()).isEmpty());
}

TEST_F(TreeWriteTest, ANodeWithoutARowInTheTrashNeverDeletesTheTopLevel)
{
    stored(root(), "Other", true);
    TreeNode* doomed = stored(root(), "Doomed", true);
    ASSERT_TRUE(store()->MoveToTrash(tree.get(), doomed));
    // Deletion also removes rows found through their parent's id. With the id 0 of this node that
    // search would match Other and everything else at the top level.
    TreeNode* rowless = add(doomed, "rowless", false, "http://r/"); // id 0: "parent = 0" is the top level
    NodeRecord(rowless)->SetDeleted(true);
    ASSERT_TRUE(store()->DeleteNowNode(tree.get(), doomed));
    EXPECT_EQ(Count(file), 1);
    EXPECT_EQ(Count(file, "name = 'Other'"), 1);
}

// A restore is an ordinary move in the tree: the folder takes the deleted flag of its new parent,
// and so do the nodes below it, or `inside` would not come back under Gone after the reload.
TEST_F(TreeWriteTest, RestoringFromTheTrashTakesTheTargetsFlag)
{
    TreeNode* target = stored(root(), "Target", true);
    TreeNode* gone = stored(root(), "Gone", true);
    stored(gone, "inside", false, "http://i/");
    ASSERT_TRUE(store()->MoveToTrash(tree.get(), gone));
    ASSERT_TRUE(tree->MoveTo(gone, target, AttachMode::amAddChildLast));
    EXPECT_EQ(cell(gone, "parent").toLongLong(), id(target));
    EXPECT_EQ(cell(gone, "deleted").toLongLong(), 0);
    EXPECT_FALSE(NodeRecord(gone)->Deleted());
    reopen(file);
    EXPECT_EQ(Shape(*tree, root()), QStringList({"Target", "-Gone", "--inside*"}));
    EXPECT_TRUE(Shape(*tree, trash()).isEmpty());
}

// Records are copied with all their fields, so the copies must be given new row ids. If they kept
// the old ones, an edit of a copy would overwrite the row of the original.
TEST_F(TreeWriteTest, CopiesGetRowsOfTheirOwn)
{
    TreeNode* a = stored(root(), "A", true);
    TreeNode* mark = stored(a, "m", false, "http://m/");
    TreeNode* b = stored(root(), "B", true);
    TreeNode* copy = tree->CopyTo(a, b, AttachMode::amAddChildLast);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->Visible);
    // Bookmarks are hidden nodes in the folder tree, so the copied folder shows while the bookmark
    // in it does not.
    EXPECT_FALSE(copy->FirstChild()->Visible);
    EXPECT_NE(id(copy), id(a));
    EXPECT_NE(id(copy->FirstChild()), id(mark));
    EXPECT_EQ(cell(copy, "parent").toLongLong(), id(b));
    EXPECT_EQ(cell(copy->FirstChild(), "parent").toLongLong(), id(copy));
    // Editing the copy leaves the original's row alone.
    ASSERT_TRUE(
        store()->EditStringOfBookmark("changed", tree.get(), BookProperties::bpName, copy->FirstChild()));
    EXPECT_EQ(cell(mark, "name").toString(), "m");

    // A copy out of the Trash into the collection is not in the Trash.
    ASSERT_TRUE(store()->MoveToTrash(tree.get(), a));
    TreeNode* back = tree->CopyTo(a, root(), AttachMode::amAddChildLast);
    ASSERT_NE(back, nullptr);
    // The source carries the deleted flag; the copy has to take the one of its new place instead.
    EXPECT_EQ(cell(back, "deleted").toLongLong(), 0);
    EXPECT_FALSE(NodeRecord(back)->Deleted());
    // A copy outside the collection (a browser's section) has no rows, so no row id.
    auto* section = new BookmarkRecord;
    section->SetName("Browser");
    section->SetFolder(true);
    section->SetBrowserID(2);
    TreeNode* browser = tree->AddChild(nullptr, section);
    TreeNode* outside = tree->CopyTo(b, browser, AttachMode::amAddChildLast);
    ASSERT_NE(outside, nullptr);
    // Running to the end of the tree is enough here, as the browser section is the last top-level
    // node and the copy its last child.
    for (TreeNode* n = outside; n; n = tree->GetNext(n))
        EXPECT_EQ(NodeRecord(n)->IDIndex(), 0) << NodeRecord(n)->Name().toStdString();
    tree->DeleteNode(browser);
    reopen(file);
    // B holds the first copy with the edited bookmark, the second A is the copy taken out of the
    // Trash, and the original stays in the Trash with its own name.
    EXPECT_EQ(Shape(*tree, root()), QStringList({"B", "-A", "--changed*", "A", "-m*"}));
    EXPECT_EQ(Shape(*tree, trash()), QStringList({"A", "-m*"}));
}

// A node stream that ends early (a copy cut short) adds nothing: no node in the tree, no
// row in the file, and no copy event that would store half a subtree.
TEST_F(TreeWriteTest, ACopyStreamCutShortAddsNothing)
{
    TreeNode* a = stored(root(), "A", true);
    stored(a, "m", false, "http://m/");
    TreeNode* a1 = stored(a, "A1", true);
    stored(a1, "n", false, "http://n/");
    TreeNode* target = stored(root(), "T", true);
    // Four nodes are in the stream: A, m, A1 and n. Both nesting and more than one node matter,
    // since a cut can then fall after some nodes are already complete.
    const QByteArray stream = tree->SaveSubtree({a});
    const int nodes = tree->TotalCount();
    const int rows = Count(file);
    QList<int> cuts;
    // Steps of 7 bytes put cuts at many places inside the stream, starting with an empty one; the
    // extra cut lacks only the final byte.
    for (int cut = 0; cut < stream.size(); cut += 7)
        cuts << cut;
    cuts << stream.size() - 1;
    for (const int cut : cuts) {
        SCOPED_TRACE(cut);
        EXPECT_TRUE(tree->LoadSubtree(stream.left(cut), target, AttachMode::amAddChildLast).isEmpty());
        EXPECT_EQ(tree->TotalCount(), nodes);
        EXPECT_EQ(Count(file), rows);
    }
    EXPECT_EQ(target->ChildCount(), 0);
    // The counter-check: the same stream in full is accepted, returns its one top node and makes
    // four rows, so the refusals above were due to the cuts.
    EXPECT_EQ(tree->LoadSubtree(stream, target, AttachMode::amAddChildLast).size(), 1);
    EXPECT_EQ(Count(file), rows + 4);
}

TEST_F(TreeWriteTest, ReorderedBookmarksAndFoldersKeepTheirOrder)
{
    TreeNode* f = stored(root(), "F", true);
    TreeNode* one = stored(f, "one", false, "http://1/");
    TreeNode* two = stored(f, "two", false, "http://2/");
    TreeNode* three = stored(f, "three", false, "http://3/");
    // Bookmark positions are only written while the focused node is in the collection, so the
    // focus has to be set before the update.
    tree->SetFocusedNode(f);
    BookmarkList list(3);
    list.SetTree(tree.get());
    // The order of adding is the new order: three, one, two get the positions 0, 1, 2.
    for (TreeNode* n : {three, one, two})
        list.Add(*NodeRecord(n), n);
    ASSERT_TRUE(store()->UpdateBookmarksPosition(list));
    EXPECT_EQ(cell(three, "position").toLongLong(), 0);
    EXPECT_EQ(cell(two, "position").toLongLong(), 2);
    stored(f, "late", false, "http://late/"); // no position: listed before the reordered ones

    TreeNode* g = stored(root(), "G", true);
    ASSERT_TRUE(tree->MoveTo(g, f, AttachMode::amInsertBefore));
    // Folder positions need a call of their own, as the move before it rewrites only the parent
    // and the deleted flag.
    ASSERT_TRUE(store()->UpdateFoldersPosition(tree.get()));
    EXPECT_EQ(cell(g, "position").toLongLong(), 0);
    EXPECT_EQ(cell(f, "position").toLongLong(), 1);

    reopen(file);
    EXPECT_EQ(Shape(*tree, root()), QStringList({"G", "F", "-late*", "-three*", "-one*", "-two*"}));
}

// A sort or a drag that swaps two bookmarks writes two rows, not the whole folder, and
// the hidden nodes take the list's order in one step.
TEST_F(TreeWriteTest, ReorderingWritesOnlyThePositionsThatChanged)
{
    TreeNode* f = stored(root(), "F", true);
    QList<TreeNode*> marks;
    for (const char* name : {"one", "two", "three", "four"})
        marks << stored(f, name, false, QStringLiteral("http://%1/").arg(name));
    tree->SetFocusedNode(f);
    // Applies an order given as indexes into `marks` and returns how many rows this changed in the
    // file.
    auto reorder = [&](const QList<int>& order) {
        BookmarkList list(3);
        list.SetTree(tree.get());
        for (int i : order)
            list.Add(*NodeRecord(marks[i]), marks[i]);
        // SQLite counts changed rows for each connection separately, so the question has to go to
        // the collection's own connection; a second one would not see these writes in its count.
        SQLiteStatement changes = pv->Base()->Prepare(QStringLiteral("SELECT total_changes()"));
        changes.Step();
        const qint64 before = changes.AsInt64(0);
        EXPECT_TRUE(store()->UpdateBookmarksPosition(list));
        SQLiteStatement after = pv->Base()->Prepare(QStringLiteral("SELECT total_changes()"));
        after.Step();
        return after.AsInt64(0) - before;
    };
    EXPECT_EQ(reorder({0, 1, 2, 3}), 4); // new rows have no position yet
    // Only two and three trade places, 1 and 2; the bookmarks at 0 and 3 keep their stored values
    // and are not written.
    EXPECT_EQ(reorder({0, 2, 1, 3}), 2);
    EXPECT_EQ(reorder({0, 2, 1, 3}), 0);
    // The open tree already has the new order here, without a reload.
    EXPECT_EQ(Shape(*tree, f), QStringList({"one*", "three*", "two*", "four*"}));
    reopen(file);
    EXPECT_EQ(Shape(*tree, root()), QStringList({"F", "-one*", "-three*", "-two*", "-four*"}));
}

// With the focus outside the collection the update does nothing and still returns true, so the
// position stays NULL. A list shown for some other section thus cannot renumber the folder's rows.
TEST_F(TreeWriteTest, PositionsAreOnlyWrittenWhileTheFocusIsInTheCollection)
{
    TreeNode* f = stored(root(), "F", true);
    TreeNode* one = stored(f, "one", false, "http://1/");
    tree->SetFocusedNode(pv->FavoriteNode());
    BookmarkList list(3);
    list.SetTree(tree.get());
    list.Add(*NodeRecord(one), one);
    ASSERT_TRUE(store()->UpdateBookmarksPosition(list));
    EXPECT_TRUE(cell(one, "position").isNull());
}

TEST_F(TreeWriteTest, FoldersForImportAreStored)
{
    // The two calls differ in their flags and in the last argument, 0 against -1. The first folder
    // gets a row; the second exists only in the tree and keeps id 0.
    TreeNode* made = CreateFolderForImport(tree.get(), store(), "Imported", nullptr, true, true, false, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_GT(id(made), 0);
    EXPECT_EQ(cell(made, "bold").toLongLong(), -1);
    TreeNode* special = CreateFolderForImport(tree.get(), store(), "Special", nullptr, false, false, false, -1);
    EXPECT_EQ(id(special), 0);
    EXPECT_EQ(Count(file), 1);
}

TEST_F(TreeWriteTest, FreeingANodeTellsTheFailedListsButNotWhileTheTreeDies)
{
    QStringList forgotten;
    // The handler reads the record, so the event has to come before the record is freed.
    store()->OnForgetNode = [&](TreeNode* n) { forgotten << NodeRecord(n)->Name(); };
    TreeNode* f = add(root(), "F", true);
    add(f, "m", false, "http://m/");
    tree->DeleteNode(f);
    // Children are freed before their folder, and each node is reported by itself, so a list that
    // holds only `m` is told as well.
    EXPECT_EQ(forgotten, QStringList({"m", "F"}));
    forgotten.clear();
    add(root(), "Left", true);
    pv = nullptr;
    pv.reset(); // takes its handlers away from the tree
    // The collection object has to go before the tree. Left is still in the tree at this point,
    // and freeing it must no longer reach a handler.
    tree.reset();
    EXPECT_TRUE(forgotten.isEmpty());
}

// Brackets nest: the inner one ends with its block but does not commit, and only the outermost end
// writes both rows for good.
TEST_F(TreeWriteTest, UpdateBracketsNestIntoOneTransaction)
{
    SQLiteDatabase* base = pv->Base();
    EXPECT_FALSE(base->InTransaction());
    pv->BeginUpdate();
    EXPECT_TRUE(base->InTransaction());
    {
        CollectionUpdate inner(*pv);
        stored(root(), "A", true);
        stored(root(), "B", true);
    }
    EXPECT_TRUE(base->InTransaction());
    EXPECT_EQ(Count(file), 0); // another connection sees nothing before the commit
    pv->EndUpdate();
    EXPECT_FALSE(base->InTransaction());
    EXPECT_EQ(Count(file), 2);

    pv->SetBookmarkFileName(QString());
    // The end of this bracket, when the test returns, also runs without a connection and has to
    // cope with that.
    CollectionUpdate none(*pv); // without a connection: nothing to begin
    EXPECT_EQ(pv->Base(), nullptr);
}

TEST_F(TreeWriteTest, OptimizingGivesBackTheSpaceOfDeletedRowsAndKeepsTheCollection)
{
    // This name hides the member of the fixture, so the `cell` helper would still read the other
    // file; the test uses the local name throughout.
    const QString file = path("grown.pvdb");
    CreateCurrentLayoutFile(file);
    {
        SQLiteDatabase db(file);
        InsertRow(db, {{"id", 1}, {"name", "Kept"}, {"folder", 1}, {"parent", 0}, {"deleted", 0}});
        // Makes 2000 rows with 400 characters of random hex each, about 800 KB, so that the file
        // grows well beyond what its single remaining row needs.
        db.ExecSQL("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                   "INSERT INTO DataTable (name, folder, parent, deleted, comment) "
                   "SELECT 'gone', 1, 0, 0, hex(randomblob(200)) FROM n");
        // Deleting frees the pages inside the file but does not shrink it, which is the state that
        // optimizing is meant to mend.
        db.ExecSQL("DELETE FROM DataTable WHERE name = 'gone'");
    }
    const qint64 grown = QFileInfo(file).size();
    open(file);
    ScriptedDialogs dialogs;
    EXPECT_TRUE(pv->OptimizeDatabase());
    // The file must shrink to less than a tenth, far more than small differences in page use could
    // explain.
    EXPECT_LT(QFileInfo(file).size() * 10, grown);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    // Shows that the collection still has a working connection after the optimizing and that the
    // row ids held by the tree still fit the file.
    ASSERT_TRUE(
        store()->EditStringOfBookmark("Renamed", tree.get(), BookProperties::bpName, Child(root(), "Kept")));
    reopen(file);
    EXPECT_EQ(Shape(*tree, root()), QStringList({"Renamed"}));
}
