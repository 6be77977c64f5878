// Words, the text, tag and domain searches and the computed folders.
#include "SearchTreeFixture.h"

#include "search/BookmarkSearch.h"
#include "search/WordSplit.h"

#include <gtest/gtest.h>

namespace {

struct TWordCase
{
    const char* text;
    QStringList words;
};

} // namespace

TEST(SearchWordsTest, BlanksAndCommasSeparateAndCharactersAbove255NeverDo)
{
    const TWordCase cases[] = {
        {"", {}},
        {" ,, ", {}},
        {"news", {"news"}},
        {"  News, tech ,x", {"News", "tech", "x"}},
        {"a,a a", {"a", "a", "a"}},
        {"tab\there", {"tab\there"}},
        {"caf\u00e9,\u00e9t\u00e9", {"caf\u00e9", "\u00e9t\u00e9"}},
    };
    for (const TWordCase& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(GetWord(text), c.words) << c.text;
        EXPECT_EQ(CountWords(text), c.words.size()) << c.text;
    }
    // U+012C ends in 0x2C (a comma) and U+0120 in 0x20 (a blank): neither separates.
    const QString wide = QStringLiteral("a\u012Cb\u0120c");
    EXPECT_EQ(GetWord(wide), QStringList{wide});
    // Separators are the caller's: with ";" only, blanks stay inside words.
    EXPECT_EQ(GetWord(QStringLiteral("a b;c"), QStringLiteral(";")), QStringList({"a b", "c"}));

    qsizetype start = 0, length = 0;
    const QString text = QStringLiteral(", one  two");
    ASSERT_TRUE(WordScan(text, start, length));
    EXPECT_EQ(text.mid(start, length), "one");
    start += length;
    ASSERT_TRUE(WordScan(text, start, length));
    EXPECT_EQ(text.mid(start, length), "two");
    start += length;
    EXPECT_FALSE(WordScan(text, start, length));
}

class SearchTextTest : public ::testing::Test
{
protected:
    SearchTree t;
    BookmarkSearch search{&t.tree};
};

TEST_F(SearchTextTest, AnyWordMatchesAnywhereInNameLinkCommentOrTagWithoutCase)
{
    TreeNode* work = t.folder(t.root, "Work News");
    t.link(work, "Daily letter", "http://newsletter.example/", "", "");
    t.link(t.root, "Tech site", "http://tech.example/");
    t.link(t.root, "Commented", "http://c.example/", "", "read the NEWS later");
    t.link(t.root, "Tagged", "http://t.example/", "Sport, News");
    t.link(t.root, "Other", "http://o.example/");
    t.link(t.trash, "Old news", "http://old.example/");
    t.link(t.browser, "Imported tech", "http://imp.example/");
    // Tree order: the collection, then the browser section, then the Trash.

    struct TCase
    {
        const char* text;
        QStringList hits;
    };
    const TCase cases[] = {
        {"news", {"Daily letter", "Commented", "Tagged", "Old news"}}, // a folder's name is no hit
        {"NEWS tech", {"Daily letter", "Tech site", "Commented", "Tagged", "Imported tech", "Old news"}},
        {"tech,tech", {"Tech site", "Imported tech"}},
        {"example/ ",
         {"Daily letter", "Tech site", "Commented", "Tagged", "Other", "Imported tech", "Old news"}},
        {"missing", {}},
        {"  ,  ", {}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(SearchTree::names(search.SearchByText(c.text, tSearchText)), c.hits) << c.text;
}

TEST_F(SearchTextTest, TagAndDomainSearchesReadTheirFieldOnly)
{
    t.link(t.root, "a", "http://www.News.example:8080/x", "News, tech ,x");
    t.link(t.root, "b", "http://other.example/news", "sport");
    t.link(t.trash, "c", "https://user:pw@www.shop.example:81/", "shopping");

    EXPECT_EQ(SearchTree::names(search.SearchByText("new", tTag)), QStringList{"a"});
    EXPECT_EQ(SearchTree::names(search.SearchByText("TECH", tTag)), QStringList{"a"});
    EXPECT_EQ(SearchTree::names(search.SearchByText("x", tTag)), QStringList{"a"});
    EXPECT_EQ(SearchTree::names(search.SearchByText("sport shop", tTag)), QStringList({"b", "c"}));
    EXPECT_EQ(SearchTree::names(search.SearchByText("news", tDomain)), QStringList{"a"});

    // A domain search reduces what it is given to a domain first.
    EXPECT_EQ(search.FindSpecificText("http://www.shop.example/page", tDomain), 1);
    EXPECT_EQ(SearchTree::names(search.SearchResultNodes()), QStringList{"c"});
    EXPECT_EQ(search.LastSearchKind(), tDomain);
}

TEST_F(SearchTextTest, TheSearchResultFollowsEditsAndDropsFreedBookmarks)
{
    TreeNode* a = t.link(t.root, "alpha", "http://a.example/");
    TreeNode* b = t.link(t.root, "beta", "http://b.example/");
    ASSERT_EQ(search.FindSpecificText("alpha beta", tSearchText), 2);

    // A blank search leaves the folder as it is.
    EXPECT_EQ(search.FindSpecificText("   ", tSearchText), 0);
    EXPECT_EQ(SearchTree::names(search.ComputedViewNodes(ComputedView::SearchResult, t.root)),
              QStringList({"alpha", "beta"}));

    t.tree.DeleteNode(b);
    EXPECT_EQ(SearchTree::names(search.SearchResultNodes()), QStringList{"alpha"});

    // The kept texts follow a record's edits without being told.
    NodeRecord(a)->SetName("gamma");
    EXPECT_TRUE(search.SearchByText("alpha", tSearchText).isEmpty());
    EXPECT_EQ(search.SearchByText("GAMMA", tSearchText), QList<TreeNode*>{a});
    NodeRecord(a)->SetTag("Later");
    EXPECT_EQ(search.SearchByText("later", tTag), QList<TreeNode*>{a});
    NodeRecord(a)->SetLink("http://www.moved.example/");
    EXPECT_EQ(search.SearchByText("moved.example", tDomain), QList<TreeNode*>{a});
}

TEST_F(SearchTextTest, ComputedFoldersListTheCollectionOnly)
{
    auto mark = [](TreeNode* n, bool favorite, int hits, int check) {
        NodeRecord(n)->SetFavorite(favorite);
        NodeRecord(n)->SetHits(hits);
        NodeRecord(n)->SetCheckCode(qint16(check));
        return n;
    };
    TreeNode* sub = t.folder(t.root, "Sub");
    mark(t.link(t.root, "one", "http://1/"), true, 3, 200);
    mark(t.link(sub, "two", "http://2/"), false, 9, 0);
    mark(t.link(sub, "three", "http://3/"), true, 3, -1);
    mark(t.link(t.root, "four", "http://4/"), false, 0, 0);
    mark(t.link(t.trash, "trashed", "http://5/"), true, 50, 0);
    mark(t.link(t.browser, "browser", "http://6/"), true, 50, 0);

    EXPECT_EQ(SearchTree::names(search.ComputedViewNodes(ComputedView::Favorites, t.root)),
              QStringList({"three", "one"}));
    EXPECT_EQ(SearchTree::names(search.ComputedViewNodes(ComputedView::DeadLinks, t.root)),
              QStringList({"two", "four"}));
    // By visit count, highest first; equal counts keep tree order.
    EXPECT_EQ(SearchTree::names(search.ComputedViewNodes(ComputedView::MostVisited, t.root)),
              QStringList({"two", "three", "one"}));
}

TEST_F(SearchTextTest, LockedProtectedFoldersStayClosedToEveryAnswer)
{
    TreeNode* secret = t.folder(t.root, "Secret");
    NodeRecord(secret)->SetFolderPass(true);
    TreeNode* inner = t.folder(secret, "Inner");
    TreeNode* open = t.folder(t.root, "Open");
    NodeRecord(open)->SetFolderPass(true);
    for (TreeNode* f : {secret, inner, open}) {
        TreeNode* n = t.link(f, "hidden " + NodeRecord(f)->Name(), "http://same.example/", "secret");
        NodeRecord(n)->SetFavorite(true);
        NodeRecord(n)->SetHits(1);
        NodeRecord(n)->SetCheckCode(0);
    }
    t.link(t.root, "plain", "http://same.example", "secret");

    QList<const TreeNode*> asked;
    search.SetFolderOpen([&](const TreeNode* folder) {
        asked << folder;
        return folder == open;
    });
    const QStringList visible{"hidden Open", "plain"};
    EXPECT_EQ(SearchTree::names(search.SearchByText("hidden plain", tSearchText)), visible);
    EXPECT_EQ(SearchTree::names(search.SearchByText("secret", tTag)), visible);
    EXPECT_EQ(SearchTree::names(search.SearchByText("same", tDomain)), visible);
    for (ComputedView view :
         {ComputedView::Favorites, ComputedView::DeadLinks, ComputedView::MostVisited})
        EXPECT_EQ(SearchTree::names(search.ComputedViewNodes(view, t.root)), QStringList{"hidden Open"});
    ASSERT_EQ(search.GetDuplicates().size(), 1);
    EXPECT_EQ(SearchTree::names(search.GetDuplicates().first()), visible);
    EXPECT_EQ(search.TagList(t.root), QStringList{"secret"});
    EXPECT_FALSE(asked.contains(inner)); // a closed folder's subfolders are never reached

    // Without the gate every folder is open.
    search.SetFolderOpen({});
    EXPECT_EQ(search.SearchByText("hidden", tSearchText).size(), 3);
}

TEST_F(SearchTextTest, ClosedFoldersOfAnySizeAnywhereInTheWalkLeaveOutExactlyTheirBookmarks)
{
    // Closed folders smaller and larger than the walk's batches, at the start, in the middle
    // and at the end of one: every bookmark outside them is met once, in tree order.
    QStringList expected;
    int serial = 0;
    auto open = [&](TreeNode* parent, int count) {
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("open %1").arg(serial++);
            t.link(parent, name, QStringLiteral("http://%1.example/").arg(serial));
            expected << name;
        }
    };
    auto closed = [&](int count) {
        TreeNode* f = t.folder(t.root, QStringLiteral("closed %1").arg(serial));
        NodeRecord(f)->SetFolderPass(true);
        TreeNode* inner = t.folder(f, QStringLiteral("inner"));
        for (int i = 0; i < count; ++i)
            t.link(i % 2 ? inner : f, QStringLiteral("shut %1").arg(serial++), QStringLiteral("http://x.example/"));
    };
    closed(3);
    open(t.root, 10);
    closed(200);
    open(t.folder(t.root, "plain folder"), 70);
    closed(1);
    closed(63);
    open(t.root, 5);
    closed(500);

    search.SetFolderOpen([](const TreeNode*) { return false; });
    QStringList met;
    ForEachBookmark(t.tree, nullptr, [](const TreeNode*) { return false; },
                    [&](TreeNode* node) { met << NodeRecord(node)->Name(); });
    EXPECT_EQ(met, expected);
    EXPECT_EQ(SearchTree::names(search.SearchByText("open", tSearchText)), expected);
    EXPECT_TRUE(search.SearchByText("shut", tSearchText).isEmpty());
}

TEST_F(SearchTextTest, AnswersStayRightWhileNodesComeAndGoInAnyOrder)
{
    // Bookmarks added as first children come in tree order against their ids.
    QList<TreeNode*> added;
    for (int i = 0; i < 3000; ++i) {
        auto* r = new BookmarkRecord;
        r->SetName(QStringLiteral("item %1").arg(i));
        r->SetLink(QStringLiteral("http://%1.example/").arg(i % 1000));
        added << t.tree.InsertNode(t.root, AttachMode::amAddChildFirst, r, false);
    }
    EXPECT_EQ(search.SearchByText("item 2999", tSearchText).first(), added.last());
    EXPECT_EQ(search.GetDuplicates().size(), 1000);
    // Most of them go: the index lets its entries go too, and what is left is still found.
    for (int i = 0; i < 2990; ++i)
        t.tree.DeleteNode(added[i]);
    const QList<TreeNode*> left = search.SearchByText("item", tSearchText);
    ASSERT_EQ(left.size(), 10);
    EXPECT_EQ(NodeRecord(left.first())->Name(), "item 2999");
    EXPECT_TRUE(search.GetDuplicates().isEmpty());
}
