// pvtool search and duplicates: the core's answers on the command line.
#include "CollectionFileFixture.h"
#include "ToolRun.h"
#include "TreePersistenceFixture.h"

#include "search/BookmarkSearch.h"
#include "search/Duplicates.h"
#include "store/crypto/Encode.h"
#include "store/crypto/PasswordVerifier.h"
#include "tools/pvtool/BookmarkLine.h"
#include "tools/pvtool/CollectionTool.h"
#include "tools/pvtool/CollectionView.h"

#include <QFile>
#include <QTextStream>

using namespace TreeFixture;

namespace {

// Work holds a bookmark and a folder with copies of links met elsewhere; one copy lies in
// the Trash, one bookmark has no link.
void writeSample(const QString& file, const QString& key = QString())
{
    // An empty key gives a file without password and with plain links. With a key, the verifier
    // row is set and each link that is not empty goes through Encrypt, while names and tags stay
    // readable.
    CreateCurrentLayoutFile(file);
    SQLiteDatabase db(file);
    auto link = [&key](const QString& plain) { return key.isEmpty() ? plain : Encrypt(plain, key); };
    if (!key.isEmpty())
        SetVerifier(db, MakePasswordVerifier(key, 1000));
    // The position equals the id, so entries of one folder carry their positions in the order of
    // these calls. An empty url is stored as an empty text and never enciphered, so row 7 has no
    // link under a key either.
    auto row = [&](int id, const QString& name, int folder, int parent, const QString& url = {},
                   const QString& tag = {}, int deleted = 0) {
        InsertRow(db, {{"id", id},
                       {"name", name},
                       {"folder", folder},
                       {"parent", parent},
                       {"deleted", deleted},
                       {"link", url.isEmpty() ? QString() : link(url)},
                       {"tag", tag},
                       {"position", id}});
    };
    row(1, "Work", 1, 0);
    // Rows 2, 4 and 9 hold one link in three spellings, differing in case and in the closing
    // slash; rows 5 and 6 do the same for the shop. That makes two groups, with (3 - 1) + (2 - 1)
    // = 3 copies. The tab in this name checks that output escapes it.
    row(2, "News\tsite", 0, 1, "http://news.example", "daily, News");
    row(3, "Sub", 1, 1);
    row(4, "news copy", 0, 3, "HTTP://NEWS.example/", "x");
    row(5, "shop", 0, 3, "https://www.shop.example/cart");
    row(6, "Loose", 0, 0, "HTTPS://WWW.shop.example/cart/", "shopping");
    row(7, "no link", 0, 0, "", "daily");
    row(8, "Old", 1, 0, {}, {}, -1);
    row(9, "old news", 0, 8, "http://news.example/", {}, -1);
}

} // namespace

class CollectionToolSearchTest : public TempProgramDirectory
{
protected:
    void SetUp() override
    {
        TempProgramDirectory::SetUp();
        file = path("sample.pvdb");
        writeSample(file);
    }
    // What the core answers on the same file, as lines.
    QString coreSearch(const QString& words, TypeSearch kind)
    {
        // The search works on the view's tree through a pointer, so the nodes are turned into
        // lines here, while the view still lives.
        CollectionView view(file);
        view.Load();
        BookmarkSearch search(&view.Tree());
        search.FindSpecificText(words, kind);
        QString out;
        for (const TreeNode* node : search.SearchResultNodes())
            out += BookmarkLine(node) + '\n';
        return out;
    }
    QString file;
};

TEST_F(CollectionToolSearchTest, SearchPrintsTheSearchResultInItsOrder)
{
    struct TCase
    {
        QStringList arguments;
        TypeSearch kind;
        QString words;
    };
    // Two separate words must act like one text joined by a space, and an option may stand before
    // or after its words. No row holds the last text, yet teOk is still expected: finding nothing
    // is no error.
    const TCase cases[] = {
        {{"news", "shop"}, tSearchText, "news shop"},
        {{"daily", "--tag"}, tTag, "daily"},
        {{"--domain", "http://www.shop.example/x"}, tDomain, "http://www.shop.example/x"},
        {{"nothing-here"}, tSearchText, "nothing-here"},
    };
    for (const TCase& c : cases) {
        const TRun r = run(QStringList{"search", file} + c.arguments);
        EXPECT_EQ(r.code, teOk) << r.err.toStdString();
        // Both sides use the same core, so this compares how arguments are read and lines are
        // printed. What the search itself finds is pinned by the literal output after the loop.
        EXPECT_EQ(r.out, coreSearch(c.words, c.kind)) << c.words.toStdString();
    }
    // One worked example in full: escaped names, the Trash's contents included.
    EXPECT_EQ(run({"search", file, "NEWS"}).out, "Bookmarks\\Work\\\tNews\\tsite\thttp://news.example\n"
                                                 "Bookmarks\\Work\\Sub\\\tnews copy\tHTTP://NEWS.example/\n"
                                                 "Trash\\Old\\\told news\thttp://news.example/\n");
}

TEST_F(CollectionToolSearchTest, DuplicatesListEachGroupFirstThenItsCopies)
{
    const TRun r = run({"duplicates", file});
    ASSERT_EQ(r.code, teOk) << r.err.toStdString();
    CollectionView view(file);
    view.Load();
    BookmarkSearch search(&view.Tree());
    QString expected;
    const auto groups = search.GetDuplicates();
    for (const auto& group : groups) {
        // An empty line stands between groups but not before the first; the totals bring their own
        // empty line.
        if (!expected.isEmpty())
            expected += '\n';
        for (const TreeNode* node : group)
            expected += BookmarkLine(node) + '\n';
    }
    expected += "\n2 links with copies, 3 copies\n";
    EXPECT_EQ(r.out, expected);
    // Must be an ASSERT, because the next line indexes the first group.
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].size(), 3); // news: Work's, Sub's, the Trash's
}

TEST_F(CollectionToolSearchTest, DeleteCopiesKeepsTheFirstOfEachLinkInTheFile)
{
    const int rows = Count(file);
    const TRun r = run({"duplicates", file, "--delete-copies"});
    ASSERT_EQ(r.code, teOk) << r.err.toStdString();
    // Dropping the empty parts leaves three removed entries and the closing count, hence four
    // lines.
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].endsWith("\tnews copy\tHTTP://NEWS.example/"));
    EXPECT_TRUE(lines[1].endsWith("\told news\thttp://news.example/"));
    EXPECT_TRUE(lines[2].endsWith("\tLoose\tHTTPS://WWW.shop.example/cart/"));
    EXPECT_EQ(lines[3], "removed 3 copies");
    EXPECT_EQ(Count(file), rows - 3);
    // An invalid value means that the row is gone. The kept entry is the first in tree order, not
    // the one with the lowest position: row 5 inside Work comes before the loose row 6.
    EXPECT_FALSE(Cell(file, 4, "id").isValid());
    EXPECT_FALSE(Cell(file, 9, "id").isValid());
    EXPECT_FALSE(Cell(file, 6, "id").isValid());
    EXPECT_TRUE(Cell(file, 2, "id").isValid());
    EXPECT_EQ(run({"duplicates", file}).out, "\n0 links with copies, 0 copies\n");
}

TEST_F(CollectionToolSearchTest, ProtectedFilesWrongUseAndMissingFiles)
{
    const QString locked = path("locked.pvdb");
    writeSample(locked, PasswordKeyMaterial("pw"));
    QFile right(path("right.txt"));
    ASSERT_TRUE(right.open(QIODevice::WriteOnly));
    right.write("pw\n");
    right.close();

    // Both commands need readable links, so they stop before printing or deleting anything; the
    // row count below proves it for the deletion.
    EXPECT_EQ(run({"search", locked, "news"}).code, teProtected);
    EXPECT_EQ(run({"duplicates", locked}).code, teProtected);
    const int rows = Count(locked);
    EXPECT_EQ(run({"duplicates", locked, "--delete-copies"}).code, teProtected);
    EXPECT_EQ(Count(locked), rows);
    const TRun shown = run({"search", locked, "news", "--password-file", path("right.txt")});
    EXPECT_EQ(shown.code, teOk);
    // The plain sample is the measure: once unlocked, the same entries with the same links must
    // appear.
    EXPECT_EQ(shown.out, run({"search", file, "news"}).out);
    const TRun removed = run({"duplicates", locked, "--delete-copies", "--password-file", path("right.txt")});
    EXPECT_EQ(removed.code, teOk) << removed.err.toStdString();
    EXPECT_EQ(Count(locked), rows - 3);

    // In turn: no words, two kinds of search at once, an argument too many, and a password on the
    // command line.
    for (const QStringList& wrong :
         {QStringList{"search", file}, QStringList{"search", file, "a", "--tag", "--domain"},
          QStringList{"duplicates", file, "extra"}, QStringList{"search", file, "a", "--password=pw"}})
        EXPECT_EQ(run(wrong).code, teUsage) << wrong.join(' ').toStdString();
    EXPECT_EQ(run({"search", path("missing.pvdb"), "a"}).code, teUnreadable);
    EXPECT_EQ(run({"duplicates", path("missing.pvdb"), "--delete-copies"}).code, teUnreadable);
}
