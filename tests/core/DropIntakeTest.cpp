// What other programs drop on the tree: the links a browser's drag offers, and files and
// folders from a file manager, each becoming what it holds.
#include "TreePersistenceFixture.h"

#include "browsers/DropIntake.h"
#include "browsers/LegacyBookmarkFile.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QStringEncoder>
#include <QUrl>

using namespace TreeFixture;

namespace {

// "text/x-moz-url" as browsers put it: UTF-16 in the machine's byte order.
QByteArray MozUrl(const QString& text, bool byteOrderMark = false)
{
    // The default flag writes no byte-order mark, so the reader has to recognise bare UTF-16 on
    // its own; with WriteBom the mark comes first.
    QStringEncoder encode(QStringConverter::Utf16,
                          byteOrderMark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    // The encoder returns a lazy object that refers to both encode and text. The return type turns
    // it into bytes while both still exist.
    return encode(text);
}

QByteArray Shortcut(const QByteArray& url)
{
    return "[InternetShortcut]\r\nURL=" + url + "\r\n";
}

// Compares the links in order, address and name alike. The sizes are checked first, which keeps
// the index into b within range.
bool operator==(const QList<DropIntake::TLink>& a, const QList<std::pair<QString, QString>>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].Link != b[i].first || a[i].Name != b[i].second)
            return false;
    return true;
}

class DropIntakeTest : public TreePersistenceTest
{
protected:
    // Leaves each test with a collection already saved in c.pvdb that holds one empty folder,
    // dest, and with an empty drops folder beside it for the files to be dragged.
    void SetUp() override
    {
        TreePersistenceTest::SetUp();
        file = path("c.pvdb");
        dest = add(root(), "Dest", true);
        ASSERT_TRUE(store()->SaveCollectionAs(tree.get(), file));
        // As the program does after a save: the nodes of the file's rows, with their ids.
        reopen(file);
        // Looked up again because reopen loads the nodes from the file; the pointer taken before
        // it belongs to the earlier nodes.
        dest = Child(root(), "Dest");
        // The slash at the end matters: file names are appended to drops directly.
        drops = dir.path() + "/drops/";
        QDir().mkpath(drops);
    }

    // A drag of local files as a file manager offers it.
    std::unique_ptr<QMimeData> files(const QStringList& names) const
    {
        // Only addresses are built here and the disk is not looked at, so a test can also offer a
        // file that does not exist.
        QList<QUrl> urls;
        for (const QString& name : names)
            urls << QUrl::fromLocalFile(drops + name);
        auto data = std::make_unique<QMimeData>();
        data->setUrls(urls);
        return data;
    }

    void put(const QString& name, const QByteArray& bytes) const
    {
        // Creates the parent folders too, so a name such as "Favorites/News/Paper.url" needs no
        // preparation.
        QDir().mkpath(QFileInfo(drops + name).path());
        QFile f(drops + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    bool dropFiles(const QStringList& names)
    {
        // The temporary mime data lives until the end of this full expression, so the bare pointer
        // from get() stays valid throughout AddFile.
        return DropIntake::AddFile(files(names).get(), tree.get(), store(), dest, AttachMode::amAddChildLast);
    }

    QString file;
    QString drops;
    TreeNode* dest = nullptr;
};

} // namespace

TEST(DroppedLinksTest, TheFirstLinkFormatInTheFixedOrderGivesTheLinks)
{
    // In two cases the uri-list is set first and another format still wins, so the order of
    // offering does not decide. A uri-list carries no titles, hence the empty names. The overlong
    // link has 17 + 9000 characters and is left out, which gives an empty list and not a shortened
    // address. HTML and plain text alone yield no links, even when they contain one.
    const struct
    {
        const char* what;
        QList<std::pair<QString, QByteArray>> formats;
        QList<std::pair<QString, QString>> links;
    } cases[] = {
        {"Firefox: moz-url before the uri-list",
         {{"text/uri-list", "http://uri.example/\r\n"},
          {"text/x-moz-url", MozUrl("https://a.example/page\nThe Page")},
          {"text/html", "<a href=\"https://a.example/page\">The Page</a>"}},
         {{"https://a.example/page", "The Page"}}},
        {"moz-url with a byte-order mark, two links",
         {{"text/x-moz-url", MozUrl("http://a.example/\nA\nhttp://b.example/\nB", true)}},
         {{"http://a.example/", "A"}, {"http://b.example/", "B"}}},
        {"moz-url written in UTF-8",
         {{"text/x-moz-url", "http://u.example/\nUTF-8 \xc3\xa4"}},
         {{"http://u.example/", QString::fromUtf8("UTF-8 \xc3\xa4")}}},
        {"the Netscape format before the uri-list",
         {{"text/uri-list", "http://uri.example/"}, {"_NETSCAPE_URL", "http://n.example/\nNetscape"}},
         {{"http://n.example/", "Netscape"}}},
        {"Chromium: the uri-list, comments left out",
         {{"text/uri-list", "# a comment\r\nhttp://c.example/a\r\nhttp://d.example/\r\n"},
          {"text/html", "<a href=\"http://c.example/\">C</a>"},
          {"text/plain", "http://c.example/"}},
         {{"http://c.example/a", ""}, {"http://d.example/", ""}}},
        {"a link ends at white space",
         {{"text/x-moz-url", MozUrl("http://w.example/a b\tc\nW")}},
         {{"http://w.example/a", "W"}}},
        {"a link too long", {{"text/uri-list", "http://l.example/" + QByteArray(9000, 'x')}}, {}},
        {"only html and text",
         {{"text/html", "<a href=\"http://h.example/\">H</a>"}, {"text/plain", "http://h.example/"}},
         {}},
    };
    for (const auto& c : cases) {
        QMimeData data;
        for (const auto& [type, bytes] : c.formats)
            data.setData(type, bytes);
        const QList<DropIntake::TLink> links = DropIntake::OfferedLinks(&data);
        // The links are spelled out for the failure message, since EXPECT_TRUE alone would report
        // no more than "false".
        QStringList shown;
        for (const DropIntake::TLink& link : links)
            shown << link.Link + " | " + link.Name;
        EXPECT_TRUE(links == c.links) << c.what << ": " << shown.join(", ").toStdString();
    }
}

TEST_F(DropIntakeTest, DroppedLinksBecomeStoredHiddenBookmarksInTheirOrder)
{
    QMimeData data;
    data.setData("text/x-moz-url", MozUrl("https://a.example/\nPage A\nhttps://b.example/\nPage B"));

    // Putting each link in turn at the front would give Page B before Page A. The expected order
    // shows that the links go in front as a group and keep their own order.
    EXPECT_TRUE(DropIntake::AddUnicodeText(&data, tree.get(), store(), dest, AttachMode::amAddChildFirst));

    EXPECT_EQ(Shape(*tree, dest), QStringList({"Page A*", "Page B*"}));
    EXPECT_FALSE(Child(dest, "Page A")->Visible);
    EXPECT_EQ(NodeRecord(Child(dest, "Page B"))->Link(), "https://b.example/");
    // No save is called between the drop and this reload, so the bookmarks seen afterwards were
    // stored by the drop itself.
    reopen(file);
    EXPECT_EQ(Shape(*tree, Child(root(), "Dest")), QStringList({"Page A*", "Page B*"}));
}

TEST_F(DropIntakeTest, LocalFilesAreNoLinksAndDataWithoutLinksIsNotTaken)
{
    put("a.url", Shortcut("http://a.example/"));
    QMimeData html;
    html.setHtml("<a href=\"http://h.example/\">H</a>");
    // Local files are offered as a uri-list just as web links are, so it is the kind of address
    // that makes AddUnicodeText decline them and leave them to AddFile.
    EXPECT_FALSE(DropIntake::AddUnicodeText(files({"a.url"}).get(), tree.get(), store(), dest,
                                             AttachMode::amAddChildLast));
    EXPECT_FALSE(DropIntake::AddUnicodeText(&html, tree.get(), store(), dest, AttachMode::amAddChildLast));
    EXPECT_FALSE(DropIntake::AddFile(&html, tree.get(), store(), dest, AttachMode::amAddChildLast));
    EXPECT_TRUE(Shape(*tree, dest).isEmpty());
}

TEST_F(DropIntakeTest, EachKindOfFileBecomesWhatItHoldsAndIsStored)
{
    put("Shortcut.url", Shortcut("http://s.example/"));
    // The control character and the blank before the address must be gone from the stored link.
    // The blank also ends the hex escape in this literal.
    put("Link.desktop", "[Desktop Entry]\nType=Link\nName=Desktop link\nURL=\x01 http://d.example/\n");
    put("Export.html", "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><H3>Inner</H3>\n<DL><p>\n"
                       "<DT><A HREF=\"http://i.example/\">In HTML</A>\n</DL><p>\n</DL><p>\n");
    put("Favorites/News/Paper.url", Shortcut("http://p.example/"));
    put("Favorites/Top.url", Shortcut("http://t.example/"));

    EXPECT_TRUE(dropFiles({"Shortcut.url", "Link.desktop", "Export.html", "Favorites"}));

    // Leading dashes give the depth below dest and a star marks a bookmark: "--In HTML*" is a
    // bookmark inside Inner, which is inside Export. The HTML file becomes a folder named after
    // the file without its extension, and the dropped folder keeps its name.
    const QStringList expected{"Shortcut*", "Desktop link*", "Export",   "-Inner", "--In HTML*",
                               "Favorites", "-News",         "--Paper*", "-Top*"};
    EXPECT_EQ(Shape(*tree, dest), expected);
    EXPECT_EQ(NodeRecord(Child(dest, "Desktop link"))->Link(), "http://d.example/");
    reopen(file);
    EXPECT_EQ(Shape(*tree, Child(root(), "Dest")), expected);
}

TEST_F(DropIntakeTest, OldTextBookmarkFilesBecomeFoldersNamedAfterThem)
{
    // Written by the program's own writer, from a folder outside the collection.
    TreeNode* source = add(tree->RootNode(), "Source", true);
    TreeNode* inner = add(source, "Inner", true);
    add(inner, "Kept", false, "http://kept.example/");
    add(source, "Top", false, "http://top.example/");
    ASSERT_TRUE(CreateOldBookmarkFile(tree.get(), source, drops + "Old.pvpb"));
    // The same format under the extension .txt, written from the inner folder so that the two
    // files differ in content.
    ASSERT_TRUE(CreateOldBookmarkFile(tree.get(), inner, drops + "notes.txt"));
    // Removes the originals, so what is found later can only come from the files. The pointers
    // source and inner must not be used after this.
    tree->DeleteNode(source);

    EXPECT_TRUE(dropFiles({"Old.pvpb", "notes.txt"}));

    // The folder a file was written from does not appear in it: "Source" is absent, and its
    // children lie directly under "Old". In the same way "notes" holds Kept and no Inner.
    const QStringList expected{"Old", "-Inner", "--Kept*", "-Top*", "notes", "-Kept*"};
    EXPECT_EQ(Shape(*tree, dest), expected);
    EXPECT_EQ(NodeRecord(Child(Child(dest, "Old"), "Top"))->BrowserID(), 0);
    reopen(file);
    EXPECT_EQ(Shape(*tree, Child(root(), "Dest")), expected);
}

TEST_F(DropIntakeTest, AFileOfAnotherKindStopsTheDropThere)
{
    put("a.url", Shortcut("http://a.example/"));
    put("b.url", Shortcut("http://b.example/"));
    put("picture.png", "\x89PNG");
    put("App.desktop", "[Desktop Entry]\nType=Application\nName=App\nExec=app\n");

    // The files are taken in the order given. The first is added before the picture stops the
    // drop, and it stays; b.url is not reached although it is usable.
    EXPECT_FALSE(dropFiles({"a.url", "picture.png", "b.url"}));
    EXPECT_EQ(Shape(*tree, dest), QStringList({"a*"}));
    // The extension alone is not enough: this desktop file describes an application and holds no
    // link, so it ends the drop before b.url.
    EXPECT_FALSE(dropFiles({"App.desktop", "b.url"}));
    EXPECT_EQ(Shape(*tree, dest), QStringList({"a*"}));
    EXPECT_FALSE(dropFiles({"missing.url"}));
    EXPECT_EQ(Shape(*tree, dest), QStringList({"a*"}));
}

TEST_F(DropIntakeTest, AFolderWithLinksInALoopIsReadOnceAndEnds)
{
    put("Loop/A/In A.url", Shortcut("http://a.example/"));
    // Back leads to a folder further up and Self to the folder it lies in, so following names
    // alone would go on without end as Loop/A/Back/A/Back. Neither link may show up in the result,
    // not even as an empty folder.
    ASSERT_TRUE(QFile::link(drops + "Loop", drops + "Loop/A/Back"));
    ASSERT_TRUE(QFile::link(drops + "Loop/A", drops + "Loop/A/Self"));

    EXPECT_TRUE(dropFiles({"Loop"}));

    EXPECT_EQ(Shape(*tree, dest), QStringList({"Loop", "-A", "--In A*"}));
}

TEST_F(DropIntakeTest, AFolderTooDeepIsReadToTheDepthLimitOnly)
{
    QString chain = "Deep";
    // Makes 301 nested folders on disk, Deep and 300 below it, which is more than the reader goes
    // down.
    for (int i = 0; i < 300; ++i)
        chain += "/d";
    ASSERT_TRUE(QDir().mkpath(drops + chain));

    // Reaching the limit does not fail the drop: the deeper folders are left out and the result is
    // still true.
    EXPECT_TRUE(dropFiles({"Deep"}));

    int depth = 0;
    // Counts the folders that have a child. A count of 256 means Deep and 255 more, followed by
    // one last folder that is empty, so 257 folders were added and the rest of the chain was not.
    for (TreeNode* n = Child(dest, "Deep"); n && n->ChildCount() > 0; n = n->FirstChild())
        ++depth;
    EXPECT_EQ(depth, 256);
}
