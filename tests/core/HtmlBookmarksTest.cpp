// Netscape bookmark files: the exported bytes, reading browsers' files, round trips and
// files that are broken in every way a file can be.
#include "TreePersistenceFixture.h"

#include "browsers/HTML.h"
#include "browsers/StoreImport.h"
#include "common/DateTime.h"
#include "model/TreeHelpers.h"

#include <QFile>

using namespace TreeFixture;

namespace {

const DateTime FixedNow = EncodeDateTime(2020, 5, 6, 7, 8, 9);

class HtmlBookmarksTest : public TreePersistenceTest
{
protected:
    void SetUp() override
    {
        TreePersistenceTest::SetUp();
        SetNowSource([] { return FixedNow; });
    }
    void TearDown() override
    {
        SetNowSource({});
        TreePersistenceTest::TearDown();
    }
    // Imports `bytes` (as a file) into a new folder of the root of the tree.
    HtmlImportResult importBytes(const QByteArray& bytes, TreeNode* into)
    {
        writeFile(QStringLiteral("in.html"), bytes);
        return LoadHTML(tree.get(), into, path(QStringLiteral("in.html")), 1);
    }
    TreeNode* folder(const QString& name) { return add(root(), name, true); }
};

// Every field an import or export touches, one line per entry below `top`.
QStringList Fields(const CategoryTree& tree, TreeNode* top)
{
    QStringList out;
    const int base = tree.GetNodeLevel(top);
    TreeNode* end = tree.GetNextNoChild(top);
    for (TreeNode* n = tree.GetNext(top); n && n != end; n = tree.GetNext(n)) {
        const BookmarkRecord* r = NodeRecord(n);
        QStringList line{QString(tree.GetNodeLevel(n) - base - 1, '-') + r->Name(), r->Comment()};
        if (!r->Folder())
            line << r->Link() << QString::number(DateTimeToSeconds1970(r->DateAdded()))
                 << QString::number(DateTimeToSeconds1970(r->DateModified()))
                 << QString::number(DateTimeToSeconds1970(r->LastVisit()));
        out << line.join('|');
    }
    return out;
}

} // namespace

TEST_F(HtmlBookmarksTest, ExportWritesTheDocumentedBytes)
{
    TreeNode* news = folder(QStringLiteral("News & <Views>"));
    NodeRecord(news)->SetComment(QStringLiteral("two\r\nlines"));
    TreeNode* link =
        add(news, QStringLiteral("Say \"hi\""), false, QStringLiteral("http://a.example/?x=1&y=2"));
    NodeRecord(link)->SetDateAdded(EncodeDateTime(2010, 1, 1));
    NodeRecord(link)->SetDateModified(EncodeDateTime(1969, 12, 31, 23, 59, 59));
    NodeRecord(link)->SetComment(QStringLiteral("a > b"));
    add(add(news, QStringLiteral("Empty"), true), QStringLiteral("Deeper"), true);

    const QByteArray expected =
        "\xEF\xBB\xBF"
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n"
        "<!-- This is an automatically generated file.\r\n"
        "It will be read and overwritten.\r\n"
        "DO NOT EDIT! -->\r\n"
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\r\n"
        "<TITLE>Pinvault</TITLE>\r\n"
        "<H1>Bookmarks</H1>\r\n"
        "<DL><p>\r\n"
        "    <DT><H3>News &amp; &lt;Views&gt;</H3>\r\n"
        "    <DD>two\r\nlines\r\n"
        "    <DL><p>\r\n"
        "        <DT><A HREF=\"http://a.example/?x=1&amp;y=2\" ADD_DATE=\"1262304000\" "
        "LAST_VISIT=\"-2209161600\" LAST_MODIFIED=\"-1\">Say &quot;hi&quot;</A>\r\n"
        "        <DD>a &gt; b\r\n"
        "        <DT><H3>Empty</H3>\r\n"
        "        <DL><p>\r\n"
        "            <DT><H3>Deeper</H3>\r\n"
        "            <DL><p>\r\n"
        "            </DL><p>\r\n"
        "        </DL><p>\r\n"
        "    </DL><p>\r\n"
        "</DL><p>\r\n";
    EXPECT_EQ(HtmlDocument({news}, {}), expected);
}

TEST_F(HtmlBookmarksTest, OneNodeIsWrittenAloneAndFilteredFoldersStayOut)
{
    TreeNode* first = folder(QStringLiteral("First"));
    TreeNode* locked = add(first, QStringLiteral("Locked"), true);
    add(locked, QStringLiteral("Secret"), false, QStringLiteral("http://secret.example/"));
    folder(QStringLiteral("Sibling"));

    const QByteArray html = HtmlDocument({first}, [locked](const TreeNode* n) { return n != locked; });
    EXPECT_TRUE(html.contains("First"));
    EXPECT_FALSE(html.contains("Sibling"));
    EXPECT_FALSE(html.contains("Locked"));
    EXPECT_FALSE(html.contains("secret.example"));
}

TEST_F(HtmlBookmarksTest, IndentationStopsAt255Spaces)
{
    TreeNode* n = root();
    for (int level = 1; level <= 70; ++level)
        n = add(n, QStringLiteral("L%1").arg(level), true);
    const QByteArray html = HtmlDocument({root()->FirstChild()}, {});
    EXPECT_TRUE(html.contains("\r\n" + QByteArray(252, ' ') + "<DT><H3>L63</H3>"));
    EXPECT_TRUE(html.contains("\r\n" + QByteArray(255, ' ') + "<DT><H3>L64</H3>"));
    EXPECT_TRUE(html.contains("\r\n" + QByteArray(255, ' ') + "<DT><H3>L70</H3>"));
}

TEST_F(HtmlBookmarksTest, ExportThenImportGivesBackEveryEntry)
{
    TreeNode* source = folder(QStringLiteral("Source"));
    TreeNode* work = add(source, QStringLiteral("Work & play"), true);
    NodeRecord(work)->SetComment(QStringLiteral("first\nsecond"));
    TreeNode* a =
        add(work, QStringLiteral("<A> \"quoted\""), false, QStringLiteral("https://a.example/p?q=1&r='2'"));
    NodeRecord(a)->SetDateAdded(EncodeDateTime(2010, 1, 1, 12, 30, 15));
    NodeRecord(a)->SetDateModified(EncodeDateTime(1950, 6, 1, 1, 2, 3));
    NodeRecord(a)->SetLastVisit(EncodeDateTime(2024, 2, 29, 23, 59, 59));
    NodeRecord(a)->SetComment(QStringLiteral("ünïcödé € 漢字"));
    add(work, QStringLiteral("Empty folder"), true);
    TreeNode* b =
        add(source, QStringLiteral("Never visited"), false, QStringLiteral("http://b.example/"));
    NodeRecord(b)->SetDateAdded(EncodeDateTime(2001, 2, 3));
    TreeNode* deep = source;
    for (int level = 0; level < 80; ++level)
        deep = add(deep, QStringLiteral("D%1").arg(level), true);
    add(deep, QStringLiteral("bottom"), false, QStringLiteral("http://bottom.example/"));

    writeFile(QStringLiteral("out.html"), HtmlDocument({source}, {}));
    TreeNode* target = folder(QStringLiteral("Target"));
    const HtmlImportResult result = LoadHTML(tree.get(), target, path(QStringLiteral("out.html")), 0);

    EXPECT_EQ(result.Outcome, BookmarkParser::TOutcome::Complete);
    EXPECT_EQ(result.Folders, 83);
    EXPECT_EQ(result.Bookmarks, 3);
    ASSERT_EQ(target->ChildCount(), 1);
    EXPECT_EQ(Fields(*tree, target->FirstChild()), Fields(*tree, source));
    EXPECT_EQ(NodeRecord(target->FirstChild())->Name(), QStringLiteral("Source"));
    EXPECT_EQ(NodeRecord(Child(target->FirstChild(), QStringLiteral("Never visited")))->LastVisit(), 0.0);
}

TEST_F(HtmlBookmarksTest, ABrowsersFileImportsIntoItsFolders)
{
    const QByteArray file =
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
        "<!-- This is an automatically generated file. <DL> in a comment is no list -->\n"
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
        "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks Menu</H1>\n\n"
        "<DL><p>\n"
        "    <DT><A HREF=\"http://top.example/\" ADD_DATE=\"1262304000\" "
        "ICON=\"data:image/png;base64,AAA=\">Top &amp; "
        "level</A>\n"
        "    <DT><H3 ADD_DATE=\"1\" LAST_MODIFIED=\"2\" PERSONAL_TOOLBAR_FOLDER=\"true\">Toolbar</H3>\n"
        "    <DD>Links on the <b>toolbar</b>\n"
        "    <DL><p>\n"
        "        <dt><a href='http://x.example/a?b=1&amp;c=2' add_date=bad last_visit=\"1700000000\">X "
        "&#39;s "
        "&#x263A;</a>\n"
        "        <DD>line one<BR>line two\n"
        "        <HR>\n"
        "        <DT><H3 FOLDED>Empty</H3>\n"
        "        <DL><p>\n"
        "        </DL><p>\n"
        "        <DT><A HREF=\"http://after-empty.example/\">After empty</A>\n"
        "    </DL><p>\n"
        "    <DT><H3>News</H3>\n"
        "    <DL><p>\n"
        "        <DT><A HREF=\"http://news.example/\">One</A>\n"
        "    </DL><p>\n"
        "    <DT><H3>NEWS</H3>\n"
        "    <DL><p>\n"
        "        <DT><A HREF=\"HTTP://NEWS.EXAMPLE/\">One again</A>\n"
        "        <DT><A HREF=\"http://news2.example/\">Two</A>\n"
        "    </DL><p>\n"
        "</DL><p>\n";
    TreeNode* target = folder(QStringLiteral("Browser"));
    const HtmlImportResult result = importBytes(file, target);

    EXPECT_EQ(result.Outcome, BookmarkParser::TOutcome::Complete);
    EXPECT_EQ(result.Duplicates, 1);
    const QString now = QString::number(DateTimeToSeconds1970(FixedNow));
    EXPECT_EQ(Fields(*tree, target),
              QStringList({"Top & level||http://top.example/|1262304000|-2209161600|-2209161600",
                           "Toolbar|Links on thetoolbar",
                           "-X 's \u263A|line one\r\nline two|http://x.example/a?b=1&c=2|" + now +
                               "|-2209161600|1700000000",
                           "-Empty|",
                           "-After empty||http://after-empty.example/|" + now + "|-2209161600|-2209161600",
                           "News|", "-One||http://news.example/|" + now + "|-2209161600|-2209161600",
                           "-Two||http://news2.example/|" + now + "|-2209161600|-2209161600"}));
    EXPECT_EQ(NodeRecord(target->FirstChild())->DateAdded(), EncodeDateTime(2010, 1, 1));
    EXPECT_EQ(NodeRecord(Child(target, QStringLiteral("Toolbar")))->BrowserID(), 1);
}

TEST_F(HtmlBookmarksTest, TheDeclaredCharsetOrTheMarkDecidesTheEncoding)
{
    struct TCase
    {
        QByteArray Bytes;
        QString Name;
    };
    const TCase cases[] = {
        {"<META CONTENT=\"text/html; charset=windows-1252\"><DL><DT><A HREF=\"x\">caf\xE9</A></DL>", "café"},
        {"\xEF\xBB\xBF<DL><DT><A HREF=\"x\">caf\xC3\xA9</A></DL>", "café"},
        {"<DL><DT><A HREF=\"x\">caf\xC3\xA9</A></DL>", "café"},
        {"<DL><DT><A HREF=\"x\">caf\xE9</A></DL>", "café"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Bytes.toStdString());
        TreeNode* target = folder(QStringLiteral("T"));
        importBytes(c.Bytes, target);
        ASSERT_EQ(target->ChildCount(), 1);
        EXPECT_EQ(NodeRecord(target->FirstChild())->Name(), c.Name);
        tree->DeleteNode(target);
    }
}

TEST_F(HtmlBookmarksTest, BrokenFilesEndWithWhatCouldBeRead)
{
    using O = BookmarkParser::TOutcome;
    QByteArray nested = "<DL>";
    for (int i = 0; i < 10000; ++i)
        nested += "<DT><H3>f</H3><DL>";
    nested += "<DT><A HREF=\"http://deep.example/\">deep</A>";
    QByteArray garbage(1 << 16, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919 + (i >> 3)) & 0xFF);
    struct TCase
    {
        const char* What;
        QByteArray Bytes;
        O Outcome;
        int Folders;
        int Bookmarks;
    };
    const TCase cases[] = {
        {"no list", "<html><body>nothing</body></html>", O::NoList, 0, 0},
        {"empty", "", O::NoList, 0, 0},
        {"unclosed lists", "<DL><DT><H3>a</H3><DL><DT><A HREF=\"http://a/\">a</A>", O::Unfinished, 1, 1},
        {"unclosed tag", "<DL><DT><A HREF=\"http://a/\">a</A><DT><A HREF=\"http://b/", O::Unfinished, 0, 1},
        {"unclosed comment", "<DL><DT><A HREF=\"http://a/\">a</A><!-- <DT><A HREF=\"http://b/\">",
         O::Unfinished, 0, 1},
        {"stray list end", "<DL></DL></DL><DT><A HREF=\"http://late/\">late</A>", O::Complete, 0, 0},
        {"binary garbage", "<DL><DT><A HREF=\"http://a/\">a</A>" + garbage, O::Unfinished, -1, -1},
        {"20 MB on one line", "<DL><DT><A HREF=\"http://a/\">" + QByteArray(20 << 20, 'a') + "</A></DL>",
         O::Complete, 0, 1},
        {"10,000 levels", nested, O::Unfinished, MaxImportDepth, 1}, // the rest merged into the deepest
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TreeNode* target = folder(QStringLiteral("T"));
        const HtmlImportResult result = importBytes(c.Bytes, target);
        EXPECT_EQ(result.Outcome, c.Outcome);
        if (c.Folders >= 0) {
            EXPECT_EQ(result.Folders, c.Folders);
            EXPECT_EQ(result.Bookmarks, c.Bookmarks);
        } else {
            EXPECT_GE(result.Bookmarks, 1);
        }
        EXPECT_EQ(UrlNumber(target, false), result.Bookmarks);
        EXPECT_EQ(HtmlImportProblem(result, QStringLiteral("in.html")).isEmpty(), c.Outcome == O::Complete);
        tree->DeleteNode(target);
    }
}

TEST_F(HtmlBookmarksTest, AFileThatCannotBeReadSaysWhy)
{
    const HtmlImportResult result = LoadHTML(tree.get(), root(), path(QStringLiteral("missing.html")), 0);
    EXPECT_EQ(result.Outcome, BookmarkParser::TOutcome::Unreadable);
    EXPECT_TRUE(
        HtmlImportProblem(result, QStringLiteral("missing.html")).contains(QStringLiteral("Cannot read")));
    EXPECT_EQ(root()->ChildCount(), 0);

    // A file past the cap is refused before it is read (sparse: it costs no disk).
    QFile huge(path(QStringLiteral("huge.html")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(BookmarkParser::MaxFileSize + 1));
    huge.close();
    const HtmlImportResult refused = LoadHTML(tree.get(), root(), huge.fileName(), 0);
    EXPECT_EQ(refused.Outcome, BookmarkParser::TOutcome::Unreadable);
    EXPECT_EQ(HtmlImportProblem(refused, QStringLiteral("huge.html")).toStdString(),
              "Cannot read \"huge.html\": it is larger than 256 MB, more than a bookmark file holds");
    EXPECT_EQ(root()->ChildCount(), 0);
}

TEST_F(HtmlBookmarksTest, ImportingTwiceAddsOnlyWhatIsNewAndIsStored)
{
    const QString collection = path(QStringLiteral("c.pvdb"));
    ASSERT_TRUE(store()->SaveCollectionAs(tree.get(), collection));
    open(collection);
    writeFile(QStringLiteral("Mine.html"), "<DL><DT><H3>F</H3><DL><DT><A HREF=\"http://a/\">a</A></DL>"
                                           "<DT><A HREF=\"http://top/\">top</A></DL>");
    const HtmlImportResult first = ImportHTMLFile(*pv, path(QStringLiteral("Mine.html")));
    EXPECT_EQ(first.Folders, 2);
    EXPECT_EQ(first.Bookmarks, 2);
    EXPECT_EQ(ImportHTMLFile(*pv, path(QStringLiteral("Mine.html"))).Duplicates, 2);

    writeFile(QStringLiteral("Mine.html"), "<DL><DT><H3>f</H3><DL><DT><A HREF=\"http://a/\">a</A>"
                                           "<DT><A HREF=\"http://b/\">b</A></DL></DL>");
    int counted = -1;
    QObject::connect(tree.get(), &CategoryTree::linksCounted, [&counted](int total) { counted = total; });
    const HtmlImportResult second = ImportHTMLFile(*pv, path(QStringLiteral("Mine.html")));
    EXPECT_EQ(second.Folders, 0);
    EXPECT_EQ(second.Bookmarks, 1);
    EXPECT_EQ(second.Duplicates, 1);

    const QStringList expected{"Mine", "-F", "--a*", "--b*", "-top*"};
    EXPECT_EQ(Shape(*tree, root()), expected);
    EXPECT_EQ(counted, 3);
    reopen(collection);
    EXPECT_EQ(Shape(*tree, root()), expected);
}
