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
const TDateTime FixedNow = EncodeDateTime(2024, 3, 31, 2, 30, 15);

void expectNow(const QVariant& stored)
{
    EXPECT_EQ(stored.toLongLong(), DateTimeToField(FixedNow));
}

} // namespace

class TreeWriteTest : public TreePersistenceTest
{
protected:
    void SetUp() override
    {
        TreePersistenceTest::SetUp();
        SetNowSource([] { return FixedNow; });
        file = path("live.pvdb");
        CreateCurrentLayoutFile(file);
        open(file);
        ASSERT_NE(pv->Base(), nullptr);
    }

    // Adds a node under `parent` and stores it, as the program does with a new node.
    TVirtualNode* stored(TVirtualNode* parent, const QString& name, bool folder,
                         const QString& link = QString())
    {
        TVirtualNode* node = add(parent, name, folder, link);
        EXPECT_TRUE(store()->InsertDataToBase(tree.get(), node));
        return node;
    }

    void TearDown() override
    {
        SetNowSource({});
        TreePersistenceTest::TearDown();
    }

    qint64 id(TVirtualNode* node) const { return NodeRecord(node)->IDIndex(); }
    QVariant cell(TVirtualNode* node, const QString& column) const { return Cell(file, id(node), column); }

    QString file;
};

TEST_F(TreeWriteTest, InsertedNamesAreStoredCleanedWhileTheRecordKeepsItsText)
{
    TVirtualNode* work = stored(root(), "Work", true);
    TVirtualNode* mark = add(work, "a:b", false, "http://x.example/");
    NodeRecord(mark)->SetComment("c/d");
    NodeRecord(mark)->SetTag(" www.tag ");
    NodeRecord(mark)->SetLogin(EncodeLogin("me"));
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
    TVirtualNode* other = stored(work, "x", false, "http://y.example/");
    ASSERT_TRUE(store()->EditStringOfBookmark("e:f", tree.get(), TBookProperties::bpName, other));

    reopen(file);
    TVirtualNode* reloaded = Child(root(), "Work");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(Shape(*tree, root()), QStringList({"Work", "-a_b*", "-e:f*"}));
}

TEST_F(TreeWriteTest, ASubtreeIsStoredInTreeOrderAndReloadsTheSame)
{
    TVirtualNode* top = add(root(), "Top", true);
    TVirtualNode* a = add(top, "A", true);
    add(a, "a1", false, "http://a1/");
    add(a, "a2", false, "http://a2/");
    add(top, "t1", false, "http://t1/");
    TVirtualNode* b = add(top, "B", true);
    add(b, "b1", false, "http://b1/");
    ASSERT_TRUE(store()->InsertDataToBase(tree.get(), top));
    for (TVirtualNode* n = tree->GetNext(top); n && n != tree->GetNextNoChild(top); n = tree->GetNext(n))
        EXPECT_EQ(cell(n, "parent").toLongLong(), id(n->Parent)) << NodeRecord(n)->Name().toStdString();
    const QStringList before = Shape(*tree, root());
    reopen(file);
    EXPECT_EQ(Shape(*tree, root()), before);
}

TEST_F(TreeWriteTest, NothingIsWrittenWithoutAFileOrBelowAPlaceWithoutARow)
{
    TVirtualNode* special = add(pv->FavoriteNode(), "InFavorites", false, "http://f/");
    EXPECT_TRUE(store()->InsertDataToBase(tree.get(), special));
    EXPECT_EQ(NodeRecord(special)->IDIndex(), 0);
    EXPECT_EQ(Count(file), 0);

    pv->SetBookmarkFileName(QString());
    TVirtualNode* unsaved = add(root(), "Unsaved", true);
    EXPECT_TRUE(store()->InsertDataToBase(tree.get(), unsaved));
    EXPECT_EQ(NodeRecord(unsaved)->IDIndex(), 0);
    EXPECT_TRUE(store()->EditStringOfBookmark("say \"x\"", tree.get(), TBookProperties::bpComment, unsaved));
    EXPECT_EQ(NodeRecord(unsaved)->Comment(), "say \"x\""); // no row to write: kept as typed
}

TEST_F(TreeWriteTest, TextEdits)
{
    TVirtualNode* mark = stored(root(), "Mark", false, "http://old.example/");
    const QString longText(300, 'x');
    struct Case
    {
        TBookProperties property;
        QString input;
        QString column;
        QString expected;
    };
    const Case cases[] = {
        {TBookProperties::bpName, "Say \"hi\"", "name", "Say hi"},
        {TBookProperties::bpComment, "He said \"so\"", "comment", "He said so"},
        {TBookProperties::bpTag, longText, "tag", QString(260, 'x')},
        {TBookProperties::bpName, "with:colon/slash", "name", "with:colon/slash"},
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
    EXPECT_EQ(tagsChanged, 1);

    ASSERT_TRUE(store()->EditStringOfBookmark("secret-login", tree.get(), TBookProperties::bpLogin, mark));
    EXPECT_EQ(DecodeLogin(cell(mark, "login").toString()), "secret-login");
    EXPECT_EQ(NodeRecord(mark)->Login(), cell(mark, "login").toString());
    ASSERT_TRUE(store()->EditStringOfBookmark("pw", tree.get(), TBookProperties::bpPassword, mark));
    EXPECT_EQ(DecodePasswordField(NodeRecord(mark)->Password()), "pw");
}

TEST_F(TreeWriteTest, TheSameLinkWritesNoLinkAndKeepsTheCheckResult)
{
    TVirtualNode* mark = stored(root(), "Mark", false, "http://old.example/");
    ASSERT_TRUE(store()->EditIntegerOfBookmark(200, tree.get(), TBookProperties::bpCheckCode, mark));
    // Something else in the row shows whether the link is written again.
    {
        TSQLiteDatabase db(file);
        TSQLiteStatement q =
            db.Prepare("UPDATE DataTable SET link = 'marker', datemodified = 0 WHERE id = ?1");
        q.BindInt64(1, id(mark)).Execute();
    }
    // A link is the same without the margins it was typed or pasted with.
    ASSERT_TRUE(
        store()->EditStringOfBookmark(" \thttp://old.example/\n", tree.get(), TBookProperties::bpLink, mark));
    EXPECT_EQ(cell(mark, "link").toString(), "marker");
    EXPECT_EQ(cell(mark, "checkcode").toLongLong(), 200);
    EXPECT_EQ(NodeRecord(mark)->CheckCode(), 200);
    expectNow(cell(mark, "datemodified"));

    ASSERT_TRUE(store()->EditStringOfBookmark("\f http://new.example/\"x\"\x01\r\n", tree.get(),
                                              TBookProperties::bpLink, mark));
    EXPECT_EQ(cell(mark, "link").toString(), "http://new.example/x");
    EXPECT_EQ(cell(mark, "checkcode").toLongLong(), -1);
    EXPECT_EQ(cell(mark, "datecheck").toLongLong(), DateTimeToField(-1.0));
    EXPECT_EQ(NodeRecord(mark)->Link(), "http://new.example/x");
    EXPECT_EQ(NodeRecord(mark)->Favicon(), "new.example");
    EXPECT_EQ(NodeRecord(mark)->CheckCode(), -1);
    EXPECT_EQ(NodeRecord(mark)->DateCheck(), -1.0);
}

TEST_F(TreeWriteTest, WithAPasswordLinksAreStoredEnciphered)
{
    const QString key = PasswordKeyMaterial("pw");
    EncodeData->SetPassword(key);
    TVirtualNode* mark = stored(root(), "Mark", false, "http://plain.example/");
    EXPECT_NE(cell(mark, "link").toString(), "http://plain.example/");
    EXPECT_EQ(Decrypt(cell(mark, "link").toString(), key), "http://plain.example/");
    ASSERT_TRUE(
        store()->EditStringOfBookmark("http://next.example/", tree.get(), TBookProperties::bpLink, mark));
    EXPECT_EQ(Decrypt(cell(mark, "link").toString(), key), "http://next.example/");
    EXPECT_EQ(NodeRecord(mark)->Link(), "http://next.example/");
}

TEST_F(TreeWriteTest, RecordsOfOtherTreesChangeInMemoryOnly)
{
    TVirtualNode* mark = stored(root(), "Mark", false, "http://a/");
    NodeRecord(mark)->SetBrowserID(2);
    ASSERT_TRUE(store()->EditStringOfBookmark("Renamed \"q\"", tree.get(), TBookProperties::bpName, mark));
    EXPECT_EQ(NodeRecord(mark)->Name(), "Renamed \"q\"");
    EXPECT_EQ(cell(mark, "name").toString(), "Mark");
    store()->EditBooleanOfBookmark(true, tree.get(), TBookProperties::bpBold, mark);
    EXPECT_FALSE(NodeRecord(mark)->Bold());
    EXPECT_EQ(cell(mark, "bold").toLongLong(), 0);
}

TEST_F(TreeWriteTest, BooleanIntegerAndDateEdits)
{
    TVirtualNode* mark = stored(root(), "Mark", false, "http://a/");
    TMBookmarks* r = NodeRecord(mark);
    const struct
    {
        TBookProperties property;
        QString column;
        bool (TMBookmarks::*get)() const;
    } flags[] = {{TBookProperties::bpBold, "bold", &TMBookmarks::Bold},
                 {TBookProperties::bpFavorite, "favorite", &TMBookmarks::Favorite},
                 {TBookProperties::bpPortableBrowser, "portablebrowser", &TMBookmarks::PortableBrowser},
                 {TBookProperties::bpFolderPass, "folderpass", &TMBookmarks::FolderPass}};
    for (const auto& f : flags) {
        SCOPED_TRACE(f.column.toStdString());
        ASSERT_TRUE(store()->EditBooleanOfBookmark(true, tree.get(), f.property, mark));
        EXPECT_EQ(cell(mark, f.column).toLongLong(), -1);
        EXPECT_TRUE((r->*f.get)());
        ASSERT_TRUE(store()->EditBooleanOfBookmark(false, tree.get(), f.property, mark));
        EXPECT_EQ(cell(mark, f.column).toLongLong(), 0);
        EXPECT_FALSE((r->*f.get)());
        expectNow(cell(mark, "datemodified"));
    }

    ASSERT_TRUE(store()->EditIntegerOfBookmark(0x00FF8040, tree.get(), TBookProperties::bpColor, mark));
    EXPECT_EQ(cell(mark, "color").toLongLong(), 0x00FF8040);
    EXPECT_EQ(r->Color(), 0x00FF8040u);
    ASSERT_TRUE(store()->EditIntegerOfBookmark(0xFF000008u, tree.get(), TBookProperties::bpColor, mark));
    EXPECT_EQ(cell(mark, "color").toLongLong(), -16777208);
    ASSERT_TRUE(store()->EditIntegerOfBookmark(3, tree.get(), TBookProperties::bpImageIndex, mark));
    EXPECT_EQ(cell(mark, "imageindex").toLongLong(), 3);
    EXPECT_EQ(r->ImageIndex(), 3);

    maxvisitcount = 10;
    ASSERT_TRUE(store()->EditIntegerOfBookmark(25, tree.get(), TBookProperties::bpHits, mark));
    EXPECT_EQ(cell(mark, "hits").toLongLong(), 25);
    expectNow(cell(mark, "lastvisit"));
    EXPECT_EQ(maxvisitcount, 25);
    EXPECT_DOUBLE_EQ(partvisitcount, 0.25);
    ASSERT_TRUE(store()->EditIntegerOfBookmark(5, tree.get(), TBookProperties::bpHits, mark));
    EXPECT_EQ(maxvisitcount, 25);

    ASSERT_TRUE(store()->EditIntegerOfBookmark(404, tree.get(), TBookProperties::bpCheckCode, mark));
    EXPECT_EQ(cell(mark, "checkcode").toLongLong(), 404);
    expectNow(cell(mark, "datecheck"));
    EXPECT_GT(r->DateCheck(), 0.0);

    const TDateTime when = EncodeDateTime(2017, 2, 10, 14, 37, 5);
    for (const auto& [property, column] :
         {std::pair{TBookProperties::bpLastVisit, QString("lastvisit")},
          std::pair{TBookProperties::bpDateAdded, QString("dateadded")},
          std::pair{TBookProperties::bpDateModified, QString("datemodified")},
          std::pair{TBookProperties::bpDateCheck, QString("datecheck")}}) {
        ASSERT_TRUE(store()->EditDateTimeOfBookmark(r, property, when));
        EXPECT_EQ(cell(mark, column).toLongLong(), 1486737425) << column.toStdString();
    }
    EXPECT_EQ(r->LastVisit(), when);
    EXPECT_EQ(r->DateAdded(), when);
}

TEST_F(TreeWriteTest, MovesRewriteParentAndDeletedFlag)
{
    TVirtualNode* a = stored(root(), "A", true);
    TVirtualNode* b = stored(root(), "B", true);
    TVirtualNode* inA = stored(a, "x", false, "http://x/");
    ASSERT_TRUE(tree->MoveTo(inA, b, TVTNodeAttachMode::amAddChildLast));
    EXPECT_EQ(cell(inA, "parent").toLongLong(), id(b));
    ASSERT_TRUE(tree->MoveTo(a, b, TVTNodeAttachMode::amAddChildFirst));
    EXPECT_EQ(cell(a, "parent").toLongLong(), id(b));
    ASSERT_TRUE(tree->MoveTo(a, b, TVTNodeAttachMode::amInsertAfter));
    EXPECT_EQ(cell(a, "parent").toLongLong(), 0);

    // A node of another tree joins the collection with new rows.
    TVirtualNode* foreign = tree->AddChild(nullptr, NewRecord("Firefox", true));
    NodeRecord(foreign)->SetBrowserID(2);
    TVirtualNode* ff = add(foreign, "FF", true);
    NodeRecord(ff)->SetBrowserID(2);
    TVirtualNode* ffMark = add(ff, "ffm", false, "http://ff/");
    NodeRecord(ffMark)->SetBrowserID(2);
    ASSERT_TRUE(tree->MoveTo(ff, b, TVTNodeAttachMode::amAddChildLast));
    EXPECT_GT(id(ff), 0);
    EXPECT_EQ(cell(ff, "parent").toLongLong(), id(b));
    EXPECT_EQ(cell(ffMark, "parent").toLongLong(), id(ff));
    EXPECT_EQ(NodeRecord(ff)->BrowserID(), 0);
    EXPECT_EQ(NodeRecord(ffMark)->BrowserID(), 0);

    // Without a reordering, siblings come back in the order their rows were made.
    reopen(file);
    EXPECT_EQ(Shape(*tree, root()), QStringList({"A", "B", "-x*", "-FF", "--ffm*"}));
}

TEST_F(TreeWriteTest, DeletingMovesIntoTheTrashAndDeletingThereRemovesEveryRow)
{
    TVirtualNode* keep = stored(root(), "Keep", true);
    stored(keep, "k", false, "http://k/");
    TVirtualNode* doomed = stored(root(), "Doomed", true);
    TVirtualNode* sub = stored(doomed, "Sub", true);
    TVirtualNode* deep = stored(sub, "deep", false, "http://deep/");
    // A row below the folder that the tree never showed goes with it.
    {
        TSQLiteDatabase db(file);
        InsertRow(db, {{"name", "hidden"}, {"folder", 7}, {"parent", id(sub)}, {"deleted", 0}});
    }
    const int before = Count(file);

    ASSERT_TRUE(store()->MoveToTrash(tree.get(), doomed));
    EXPECT_EQ(doomed->Parent, trash());
    EXPECT_EQ(trash()->FirstChild(), doomed);
    EXPECT_EQ(cell(doomed, "parent").toLongLong(), 0);
    EXPECT_EQ(cell(doomed, "deleted").toLongLong(), -1);
    EXPECT_EQ(cell(sub, "deleted").toLongLong(), -1);
    EXPECT_EQ(cell(deep, "deleted").toLongLong(), -1);
    EXPECT_TRUE(NodeRecord(deep)->Deleted());
    EXPECT_EQ(Count(file), before); // nothing removed yet

    reopen(file);
    EXPECT_EQ(Shape(*tree, trash()), QStringList({"Doomed", "-Sub", "--deep*"}));
    EXPECT_EQ(Shape(*tree, root()), QStringList({"Keep", "-k*"}));

    TVirtualNode* trashed = trash()->FirstChild();
    ASSERT_TRUE(store()->DeleteNowNode(tree.get(), trashed));
    tree->DeleteNode(trashed);
    EXPECT_EQ(Count(file), 2);
    reopen(file);
    EXPECT_EQ(Shape(*tree, root()), QStringList({"Keep", "-k*"}));
    EXPECT_TRUE(Shape(*tree, trash()).isEmpty());
}

TEST_F(TreeWriteTest, ANodeWithoutARowInTheTrashNeverDeletesTheTopLevel)
{
    stored(root(), "Other", true);
    TVirtualNode* doomed = stored(root(), "Doomed", true);
    ASSERT_TRUE(store()->MoveToTrash(tree.get(), doomed));
    TVirtualNode* rowless = add(doomed, "rowless", false, "http://r/"); // id 0: "parent = 0" is the top level
    NodeRecord(rowless)->SetDeleted(true);
    ASSERT_TRUE(store()->DeleteNowNode(tree.get(), doomed));
    EXPECT_EQ(Count(file), 1);
    EXPECT_EQ(Count(file, "name = 'Other'"), 1);
}

TEST_F(TreeWriteTest, RestoringFromTheTrashTakesTheTargetsFlag)
{
    TVirtualNode* target = stored(root(), "Target", true);
    TVirtualNode* gone = stored(root(), "Gone", true);
    stored(gone, "inside", false, "http://i/");
    ASSERT_TRUE(store()->MoveToTrash(tree.get(), gone));
    ASSERT_TRUE(tree->MoveTo(gone, target, TVTNodeAttachMode::amAddChildLast));
    EXPECT_EQ(cell(gone, "parent").toLongLong(), id(target));
    EXPECT_EQ(cell(gone, "deleted").toLongLong(), 0);
    EXPECT_FALSE(NodeRecord(gone)->Deleted());
    reopen(file);
    EXPECT_EQ(Shape(*tree, root()), QStringList({"Target", "-Gone", "--inside*"}));
    EXPECT_TRUE(Shape(*tree, trash()).isEmpty());
}

TEST_F(TreeWriteTest, CopiesGetRowsOfTheirOwn)
{
    TVirtualNode* a = stored(root(), "A", true);
    TVirtualNode* mark = stored(a, "m", false, "http://m/");
    TVirtualNode* b = stored(root(), "B", true);
    TVirtualNode* copy = tree->CopyTo(a, b, TVTNodeAttachMode::amAddChildLast);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->Visible);
    EXPECT_FALSE(copy->FirstChild()->Visible);
    EXPECT_NE(id(copy), id(a));
    EXPECT_NE(id(copy->FirstChild()), id(mark));
    EXPECT_EQ(cell(copy, "parent").toLongLong(), id(b));
    EXPECT_EQ(cell(copy->FirstChild(), "parent").toLongLong(), id(copy));
    // Editing the copy leaves the original's row alone.
    ASSERT_TRUE(
        store()->EditStringOfBookmark("changed", tree.get(), TBookProperties::bpName, copy->FirstChild()));
    EXPECT_EQ(cell(mark, "name").toString(), "m");

    // A copy out of the Trash into the collection is not in the Trash.
    ASSERT_TRUE(store()->MoveToTrash(tree.get(), a));
    TVirtualNode* back = tree->CopyTo(a, root(), TVTNodeAttachMode::amAddChildLast);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(cell(back, "deleted").toLongLong(), 0);
    EXPECT_FALSE(NodeRecord(back)->Deleted());
    // A copy outside the collection (a browser's section) has no rows, so no row id.
    auto* section = new TMBookmarks;
    section->SetName("Browser");
    section->SetFolder(true);
    section->SetBrowserID(2);
    TVirtualNode* browser = tree->AddChild(nullptr, section);
    TVirtualNode* outside = tree->CopyTo(b, browser, TVTNodeAttachMode::amAddChildLast);
    ASSERT_NE(outside, nullptr);
    for (TVirtualNode* n = outside; n; n = tree->GetNext(n))
        EXPECT_EQ(NodeRecord(n)->IDIndex(), 0) << NodeRecord(n)->Name().toStdString();
    tree->DeleteNode(browser);
    reopen(file);
    EXPECT_EQ(Shape(*tree, root()), QStringList({"B", "-A", "--changed*", "A", "-m*"}));
    EXPECT_EQ(Shape(*tree, trash()), QStringList({"A", "-m*"}));
}

// A node stream that ends early (a copy cut short) adds nothing: no node in the tree, no
// row in the file, and no copy event that would store half a subtree.
TEST_F(TreeWriteTest, ACopyStreamCutShortAddsNothing)
{
    TVirtualNode* a = stored(root(), "A", true);
    stored(a, "m", false, "http://m/");
    TVirtualNode* a1 = stored(a, "A1", true);
    stored(a1, "n", false, "http://n/");
    TVirtualNode* target = stored(root(), "T", true);
    const QByteArray stream = tree->SaveSubtree({a});
    const int nodes = tree->TotalCount();
    const int rows = Count(file);
    QList<int> cuts;
    for (int cut = 0; cut < stream.size(); cut += 7)
        cuts << cut;
    cuts << stream.size() - 1;
    for (const int cut : cuts) {
        SCOPED_TRACE(cut);
        EXPECT_TRUE(tree->LoadSubtree(stream.left(cut), target, TVTNodeAttachMode::amAddChildLast).isEmpty());
        EXPECT_EQ(tree->TotalCount(), nodes);
        EXPECT_EQ(Count(file), rows);
    }
    EXPECT_EQ(target->ChildCount(), 0);
    EXPECT_EQ(tree->LoadSubtree(stream, target, TVTNodeAttachMode::amAddChildLast).size(), 1);
    EXPECT_EQ(Count(file), rows + 4);
}

TEST_F(TreeWriteTest, ReorderedBookmarksAndFoldersKeepTheirOrder)
{
    TVirtualNode* f = stored(root(), "F", true);
    TVirtualNode* one = stored(f, "one", false, "http://1/");
    TVirtualNode* two = stored(f, "two", false, "http://2/");
    TVirtualNode* three = stored(f, "three", false, "http://3/");
    tree->SetFocusedNode(f);
    TBookmarkList list(3);
    list.SetTree(tree.get());
    for (TVirtualNode* n : {three, one, two})
        list.Add(*NodeRecord(n), n);
    ASSERT_TRUE(store()->UpdateBookmarksPosition(list));
    EXPECT_EQ(cell(three, "position").toLongLong(), 0);
    EXPECT_EQ(cell(two, "position").toLongLong(), 2);
    stored(f, "late", false, "http://late/"); // no position: listed before the reordered ones

    TVirtualNode* g = stored(root(), "G", true);
    ASSERT_TRUE(tree->MoveTo(g, f, TVTNodeAttachMode::amInsertBefore));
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
    TVirtualNode* f = stored(root(), "F", true);
    QList<TVirtualNode*> marks;
    for (const char* name : {"one", "two", "three", "four"})
        marks << stored(f, name, false, QStringLiteral("http://%1/").arg(name));
    tree->SetFocusedNode(f);
    auto reorder = [&](const QList<int>& order) {
        TBookmarkList list(3);
        list.SetTree(tree.get());
        for (int i : order)
            list.Add(*NodeRecord(marks[i]), marks[i]);
        TSQLiteStatement changes = pv->Base()->Prepare(QStringLiteral("SELECT total_changes()"));
        changes.Step();
        const qint64 before = changes.AsInt64(0);
        EXPECT_TRUE(store()->UpdateBookmarksPosition(list));
        TSQLiteStatement after = pv->Base()->Prepare(QStringLiteral("SELECT total_changes()"));
        after.Step();
        return after.AsInt64(0) - before;
    };
    EXPECT_EQ(reorder({0, 1, 2, 3}), 4); // new rows have no position yet
    EXPECT_EQ(reorder({0, 2, 1, 3}), 2);
    EXPECT_EQ(reorder({0, 2, 1, 3}), 0);
    EXPECT_EQ(Shape(*tree, f), QStringList({"one*", "three*", "two*", "four*"}));
    reopen(file);
    EXPECT_EQ(Shape(*tree, root()), QStringList({"F", "-one*", "-three*", "-two*", "-four*"}));
}

TEST_F(TreeWriteTest, PositionsAreOnlyWrittenWhileTheFocusIsInTheCollection)
{
    TVirtualNode* f = stored(root(), "F", true);
    TVirtualNode* one = stored(f, "one", false, "http://1/");
    tree->SetFocusedNode(pv->FavoriteNode());
    TBookmarkList list(3);
    list.SetTree(tree.get());
    list.Add(*NodeRecord(one), one);
    ASSERT_TRUE(store()->UpdateBookmarksPosition(list));
    EXPECT_TRUE(cell(one, "position").isNull());
}

TEST_F(TreeWriteTest, FoldersForImportAreStored)
{
    TVirtualNode* made = CreateFolderForImport(tree.get(), "Imported", nullptr, true, true, false, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_GT(id(made), 0);
    EXPECT_EQ(cell(made, "bold").toLongLong(), -1);
    TVirtualNode* special = CreateFolderForImport(tree.get(), "Special", nullptr, false, false, false, -1);
    EXPECT_EQ(id(special), 0);
    EXPECT_EQ(Count(file), 1);
}

TEST_F(TreeWriteTest, FreeingANodeTellsTheFailedListsButNotWhileTheTreeDies)
{
    QStringList forgotten;
    store()->OnForgetNode = [&](TVirtualNode* n) { forgotten << NodeRecord(n)->Name(); };
    TVirtualNode* f = add(root(), "F", true);
    add(f, "m", false, "http://m/");
    tree->DeleteNode(f);
    EXPECT_EQ(forgotten, QStringList({"m", "F"}));
    forgotten.clear();
    add(root(), "Left", true);
    oPinvault = nullptr;
    pv.reset(); // takes its handlers away from the tree
    tree.reset();
    EXPECT_TRUE(forgotten.isEmpty());
}

TEST_F(TreeWriteTest, UpdateBracketsNestIntoOneTransaction)
{
    TSQLiteDatabase* base = pv->Base();
    EXPECT_FALSE(base->InTransaction());
    pv->BeginUpdate();
    EXPECT_TRUE(base->InTransaction());
    {
        TPinvaultUpdate inner(*pv);
        stored(root(), "A", true);
        stored(root(), "B", true);
    }
    EXPECT_TRUE(base->InTransaction());
    EXPECT_EQ(Count(file), 0); // another connection sees nothing before the commit
    pv->EndUpdate();
    EXPECT_FALSE(base->InTransaction());
    EXPECT_EQ(Count(file), 2);

    pv->SetBookmarkFileName(QString());
    TPinvaultUpdate none(*pv); // without a connection: nothing to begin
    EXPECT_EQ(pv->Base(), nullptr);
}

TEST_F(TreeWriteTest, OptimizingGivesBackTheSpaceOfDeletedRowsAndKeepsTheCollection)
{
    const QString file = path("grown.pvdb");
    CreateCurrentLayoutFile(file);
    {
        TSQLiteDatabase db(file);
        InsertRow(db, {{"id", 1}, {"name", "Kept"}, {"folder", 1}, {"parent", 0}, {"deleted", 0}});
        db.ExecSQL("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                   "INSERT INTO DataTable (name, folder, parent, deleted, comment) "
                   "SELECT 'gone', 1, 0, 0, hex(randomblob(200)) FROM n");
        db.ExecSQL("DELETE FROM DataTable WHERE name = 'gone'");
    }
    const qint64 grown = QFileInfo(file).size();
    open(file);
    ScriptedDialogs dialogs;
    EXPECT_TRUE(pv->OptimizeDatabase());
    EXPECT_LT(QFileInfo(file).size() * 10, grown);
    EXPECT_TRUE(dialogs.errors.isEmpty());
    ASSERT_TRUE(
        store()->EditStringOfBookmark("Renamed", tree.get(), TBookProperties::bpName, Child(root(), "Kept")));
    reopen(file);
    EXPECT_EQ(Shape(*tree, root()), QStringList({"Renamed"}));
}
