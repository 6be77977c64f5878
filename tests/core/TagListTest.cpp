// The lists of all tags and all domains, tag words as file names, the batch of rebuilds
// and the tag-category file.
#include "SearchTreeFixture.h"
#include "TempProgramDirectory.h"

#include "search/BookmarkSearch.h"
#include "search/TagCategories.h"
#include "search/TagFileName.h"
#include "search/TagListRefresh.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

#include <gtest/gtest.h>

// "News" from Sub is met before "news" under the root, so the list keeps the capital N and drops
// the second form. Both commas and spaces split the tag field, and the sorting ignores case, which
// is why "apple" comes before "News" and "tech" before "Zebra".
TEST(TagListTest, WordsOfOneCharacterAreLeftOutAndTheFirstFormWins)
{
    SearchTree t;
    TreeNode* sub = t.folder(t.root, "Sub");
    t.link(sub, "a", "http://www.News.example:8080/", "News, tech ,x");
    t.link(t.root, "b", "http://news.EXAMPLE/", "news Zebra apple");
    t.link(t.root, "c", "", "y");
    t.link(t.root, "d", "http://q/", "");
    // The trash and the browser folder lie outside t.root, where both lists start, so neither
    // their tags nor their domains may turn up below.
    t.link(t.trash, "trashed", "http://trash.example/", "trashtag");
    t.link(t.browser, "imported", "http://imp.example/", "browsertag");
    BookmarkSearch search(&t.tree);
    EXPECT_EQ(search.TagList(t.root), QStringList({"apple", "News", "tech", "Zebra"}));
    // Domains are the favicon names: lower case, without "www." and the port; one of one
    // character is left out as a tag word is.
    EXPECT_EQ(search.DomainList(t.root), QStringList({"news.example"}));
    // A null start node is allowed and gives an empty list.
    EXPECT_TRUE(search.TagList(nullptr).isEmpty());
}

TEST(TagListTest, TagWordsThatAreNoPlainFileNamesAreRefused)
{
    struct TCase
    {
        QString tag;
        bool file;
    };
    // Only a name that is exactly "." or ".." is refused for its dots, so "..news" passes. A slash
    // would lead into another folder, and a zero character would end the name early in calls that
    // take C strings.
    const TCase cases[] = {
        {"news", true}, {"News.old", true}, {"..news", true},
        {"", false},    {".", false},       {"..", false},
        {"a/b", false}, {"/etc", false},    {QString("a") + QChar(0) + "b", false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(IsTagFileName(c.tag), c.file) << c.tag.toStdString();
}

TEST(TagListTest, RequestsInsideABatchRebuildOnceAtTheEnd)
{
    TagListRefresh refresh;
    int rebuilds = 0;
    // The callback stands in for the real rebuild and only counts, so each expectation below reads
    // the running total.
    refresh.OnRebuild = [&] { ++rebuilds; };
    refresh.Request();
    EXPECT_EQ(rebuilds, 1);
    {
        // Batches nest: the end of the inner one must not rebuild while the outer one is still
        // open. The three requests made inside therefore raise the count just once, from 1 to 2,
        // when the outer object goes out of scope.
        TagListBatch outer(refresh);
        {
            TagListBatch inner(refresh);
            refresh.Request();
            refresh.Request();
        }
        refresh.Request();
        EXPECT_EQ(rebuilds, 1);
    }
    EXPECT_EQ(rebuilds, 2);
    {
        TagListBatch idle(refresh);
    }
    EXPECT_EQ(rebuilds, 2); // nothing asked, nothing rebuilt
}

class TagCategoriesTest : public TempProgramDirectory
{
protected:
    // Flattens a tree into one string per node, parents before children, with a dash for each
    // level and brackets around categories. The root itself is not listed, so its children have
    // depth 0. An explicit stack replaces recursion.
    static QStringList shape(const TagCategories& tree)
    {
        QStringList out;
        std::vector<std::pair<const TagCategories::TNode*, int>> stack;
        // Children go on the stack last to first, so that the first child is popped first and the
        // output keeps the sibling order.
        for (auto it = tree.Root().Children.rbegin(); it != tree.Root().Children.rend(); ++it)
            stack.push_back({it->get(), 0});
        while (!stack.empty()) {
            // The pair is copied, not bound by reference, because pop_back destroys the stack
            // entry while node and depth are still needed.
            const auto [node, depth] = stack.back();
            stack.pop_back();
            out << QString(depth, '-') + (node->Category ? "[" + node->Name + "]" : node->Name);
            for (auto it = node->Children.rbegin(); it != node->Children.rend(); ++it)
                stack.push_back({it->get(), depth + 1});
        }
        return out;
    }
};

TEST_F(TagCategoriesTest, NestedCategoriesAndTagsComeBackFromTheFile)
{
    TagCategories tree("Categories");
    TagCategories::TNode* news = tree.Root().Add("News", true);
    // Tags stand both before and after the nested category, so loading has to close Tech and carry
    // on in News for "sport" to land at the right level.
    news->Add("politics", false);
    TagCategories::TNode* tech = news->Add("Tech", true);
    tech->Add("linux", false);
    tech->Add("caf\u00e9", false);
    news->Add("sport", false);
    tree.Root().Add("loose", false);
    const QString file = path("TagsCategory.data");
    ASSERT_TRUE(tree.Save(file));

    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // The file starts with a UTF-8 byte order mark, ends its lines with CR LF and indents the name
    // lines by one space. The literal is split after \xBF because the C of CATEGORY is a hex digit
    // and would otherwise be read as part of the escape.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"
                                 "CATEGORY\r\n NAME=News\r\nBOOKMARK\r\n NAME=politics\r\n"));
    EXPECT_TRUE(bytes.contains("CATEGORY\r\n NAME=Tech\r\n"));

    TagCategories loaded("Categories");
    ASSERT_TRUE(loaded.Load(file));
    const QStringList expected{"[News]", "-politics", "-[Tech]", "--linux", "--caf\u00e9", "-sport", "loose"};
    EXPECT_EQ(shape(loaded), expected);
    EXPECT_EQ(loaded.Root().Name, "Categories");
    // Each tag gets a space in front, the first one too. Tags of nested categories are included in
    // tree order, while category names such as Tech are not.
    EXPECT_EQ(TagCategories::TagsBelow(*loaded.Root().Children.front()), " politics linux caf\u00e9 sport");
    // Nothing leaves temporary files behind.
    EXPECT_EQ(QDir(path("")).entryList(QDir::Files), QStringList{"TagsCategory.data"});

    // Saving renames a new file over the old one: a second name of the old file keeps it.
    const QString second = path("second-name.data");
    // Both names now lead to the same file on disk. Writing in place would show "added" under
    // either name; a replaced file leaves the old content under the second one.
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(second).constData()), 0);
    loaded.Root().Add("added", false);
    ASSERT_TRUE(loaded.Save(file));
    TagCategories before, after;
    ASSERT_TRUE(before.Load(second));
    ASSERT_TRUE(after.Load(file));
    EXPECT_EQ(shape(before), expected);
    EXPECT_EQ(shape(after), expected + QStringList{"added"});
}

TEST_F(TagCategoriesTest, OddLinesAreReadAsTheProgramReadsThem)
{
    struct TCase
    {
        const char* text;
        QStringList shape;
    };
    // In the first case the second CATEGORY opens inside A and, having no name line, is called A
    // as well, so "t" lands two levels down. In the "-" case the first two lines have nothing to
    // close, the next one closes C and the last again has no effect, so "top" becomes a sibling of
    // C.
    const TCase cases[] = {
        // A keyword without a name line takes the name of the node before it.
        {"CATEGORY\n NAME=A\nCATEGORY\nBOOKMARK\n NAME=t\n", {"[A]", "-[A]", "--t"}},
        // The last name line wins; other lines are skipped.
        {"BOOKMARK\n NAME=one\n NAME=two\nrubbish\n", {"two"}},
        // A "-" at the top stays at the top.
        {"-\n-\nCATEGORY\n NAME=C\n-\n-\nBOOKMARK\n NAME=top\n", {"[C]", "top"}},
        {"", {}},
        // Names keep what follows NAME=, blanks trimmed with the line.
        {"\xEF\xBB\xBF"
         "BOOKMARK\r\n  NAME=a b  \r\n",
         {"a b"}},
    };
    for (const TCase& c : cases) {
        const QString file = path("case.data");
        QFile f(file);
        // All cases share one file name, so the text of the previous case has to be truncated
        // away.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.text);
        f.close();
        TagCategories tree("Categories");
        // A node put in beforehand shows that Load replaces the content instead of adding to it,
        // even when the file is empty.
        tree.Root().Add("stale", false);
        ASSERT_TRUE(tree.Load(file));
        EXPECT_EQ(shape(tree), c.shape) << c.text;
    }
    TagCategories missing("Categories");
    missing.Root().Add("stale", false);
    // A missing file counts as a successful load of an empty tree, and the old nodes are cleared
    // all the same.
    EXPECT_TRUE(missing.Load(path("none.data")));
    EXPECT_TRUE(missing.Root().Children.empty());
}

TEST_F(TagCategoriesTest, ADeepTreeIsWrittenReadAndFreedWithoutRecursion)
{
    TagCategories tree;
    // The pointer moves down with each Add, so every category becomes the only child of the one
    // before and the tree is 20000 levels deep. One call per level could use up the stack.
    TagCategories::TNode* node = &tree.Root();
    for (int i = 0; i < 20000; ++i)
        node = node->Add(QString::number(i), true);
    node->Add("leaf", false);
    TagCategories loaded;
    // Export begins with the three bytes of the byte order mark, which are cut off because Import
    // is given decoded text.
    loaded.Import(QString::fromUtf8(tree.Export().mid(3)));
    EXPECT_EQ(TagCategories::TagsBelow(loaded.Root()), " leaf");
}
