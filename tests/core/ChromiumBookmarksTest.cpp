// Chromium-family "Bookmarks" files: the tree they give in a browser section and in the
// collection, the checksum and version, and files damaged in every way a file can be.
#include "ChromiumBookmarks.h"
#include "TreePersistenceFixture.h"

#include "browsers/ChromeBrowser.h"
#include "browsers/OperaBrowser.h"
#include "model/TreeHelpers.h"
#include "platform/UserFolders.h"

#include <QStringEncoder>

using namespace TreeFixture;

namespace {

class ChromiumBookmarksTest : public TreePersistenceTest
{
protected:
    // Reads `bytes` (as a file) into a new folder of the tree as a Chrome section does.
    ImportResult readSection(const QByteArray& bytes)
    {
        writeFile(QStringLiteral("Bookmarks"), bytes);
        section = add(root(), QStringLiteral("Section"), true);
        return LoadJSONBookmarks(tree.get(), section, path(QStringLiteral("Bookmarks")), 4);
    }

    ChromiumBookmarks file;
    TreeNode* section = nullptr;
};

// Each node below `top` in tree order with its browser id and whether it is editable.
QStringList Membership(const CategoryTree& tree, TreeNode* top)
{
    QStringList out;
    TreeNode* end = tree.GetNextNoChild(top);
    for (TreeNode* n = tree.GetNext(top); n && n != end; n = tree.GetNext(n))
        out << QStringLiteral("%1:%2").arg(NodeRecord(n)->BrowserID()).arg(NodeRecord(n)->Editable());
    return out;
}

} // namespace

TEST_F(ChromiumBookmarksTest, TheBarAndTheOtherBookmarksGiveTheirFoldersAndLinksInOrder)
{
    const QByteArray bytes = file.File(
        {file.Folder("A", {}), file.Folder("B", {file.Url("In B", "https://b.example/")}),
         file.Url("On the bar", "https://bar.example/")},
        {file.Url("Other", "https://other.example/")}, {file.Url("Phone only", "https://synced.example/")});
    const ImportResult result = readSection(bytes);

    EXPECT_TRUE(result.Error.isEmpty());
    EXPECT_EQ(result.Folders, 4);
    EXPECT_EQ(result.Bookmarks, 3);
    EXPECT_EQ(Shape(*tree, section), QStringList({"Lesezeichenleiste", "-A", "-B", "--In B*", "-On the bar*",
                                                  "Weitere Lesezeichen", "-Other*"}));
    TreeNode* bar = Child(section, "Lesezeichenleiste");
    TreeNode* other = Child(section, "Weitere Lesezeichen");
    ASSERT_TRUE(bar && other);
    EXPECT_TRUE(NodeRecord(bar)->Toolbar());
    EXPECT_FALSE(NodeRecord(bar)->OtherBookmarks());
    EXPECT_EQ(NodeRecord(bar)->Path(), "roots.bookmark_bar");
    EXPECT_TRUE(NodeRecord(other)->OtherBookmarks());
    EXPECT_FALSE(NodeRecord(other)->Toolbar());
    EXPECT_EQ(NodeRecord(other)->Path(), "roots.other");
    EXPECT_TRUE(bar->Expanded);
    EXPECT_TRUE(other->Expanded);
    TreeNode* link = Child(Child(bar, "B"), "In B");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(NodeRecord(link)->Link(), "https://b.example/");
    EXPECT_FALSE(link->Visible);
    EXPECT_EQ(Membership(*tree, section), QStringList(7, QStringLiteral("4:0")));
}

TEST_F(ChromiumBookmarksTest, ALinkIsReadOncePerFolder)
{
    const QByteArray bytes =
        file.File({file.Url("first", "https://same.example/"), file.Url("again", "HTTPS://SAME.example/"),
                   file.Folder("F", {file.Url("in F", "https://same.example/")})},
                  {file.Url("other", "https://same.example/")});
    const ImportResult result = readSection(bytes);

    EXPECT_EQ(result.Bookmarks, 3);
    EXPECT_EQ(result.Duplicates, 1);
    EXPECT_EQ(Shape(*tree, section), QStringList({"Lesezeichenleiste", "-first*", "-F", "--in F*",
                                                  "Weitere Lesezeichen", "-other*"}));
}

TEST_F(ChromiumBookmarksTest, NamesOutsideAsciiArriveUnchangedWhateverMarkTheFileHas)
{
    const QString name = QStringLiteral("Café ünïcödé € 漢字 😀");
    const QByteArray utf8 =
        file.File({file.Folder(name, {file.Url(name, "https://xn--caf-dma.example/")})}, {});
    const QString text = QString::fromUtf8(utf8);
    const struct
    {
        const char* mark;
        QByteArray bytes;
    } cases[] = {{"none", utf8},
                 {"UTF-8", "\xEF\xBB\xBF" + utf8},
                 {"UTF-16LE", QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)(text)},
                 {"UTF-16BE", QStringEncoder(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom)(text)}};
    for (const auto& c : cases) {
        const ImportResult result = readSection(c.bytes);
        EXPECT_TRUE(result.Error.isEmpty()) << c.mark << result.Error.toStdString();
        EXPECT_EQ(Shape(*tree, section),
                  QStringList({"Lesezeichenleiste", "-" + name, "--" + name + "*", "Weitere Lesezeichen"}))
            << c.mark;
        EXPECT_TRUE(IsChromiumBookmarks(path("Bookmarks"))) << c.mark;
        tree->DeleteNode(section);
    }
}

TEST_F(ChromiumBookmarksTest, ChecksumAndVersionAreKeptAndLeftAloneWhenUnreadable)
{
    writeFile("Bookmarks", file.File({}, {}, {}, "0123abcd"));
    BookmarkPathMonitor store;
    GetChecksumAndVersion(path("Bookmarks"), store);
    EXPECT_EQ(store.Checksum(), "0123abcd");
    EXPECT_EQ(store.Version(), 1);

    const struct
    {
        const char* what;
        QByteArray bytes;
    } unreadable[] = {
        {"missing members", R"({"roots": {}})"},
        {"wrong types", R"({"checksum": 17, "version": "2", "roots": {}})"},
        {"no whole number", R"({"checksum": null, "version": 2.5, "roots": {}})"},
        {"out of range", R"({"checksum": [], "version": 1e300, "roots": {}})"},
        {"no JSON", "<html>"},
    };
    for (const auto& c : unreadable) {
        store.SetChecksum("kept");
        store.SetVersion(7);
        writeFile("Bookmarks", c.bytes);
        GetChecksumAndVersion(path("Bookmarks"), store);
        EXPECT_EQ(store.Checksum(), "kept") << c.what;
        EXPECT_EQ(store.Version(), 7) << c.what;
    }
    GetChecksumAndVersion(path("missing"), store);
    EXPECT_EQ(store.Checksum(), "kept");
}

TEST_F(ChromiumBookmarksTest, DamagedFilesNeverCrashAndGiveWhatMakesSense)
{
    QByteArray deep;
    for (int i = 0; i < 10000; ++i)
        deep += R"({"type": "folder", "name": "d", "children": [)";
    for (int i = 0; i < 10000; ++i)
        deep += "]}";
    const QByteArray bar =
        R"({"name": "Bar", "children": [{"type": "url", "name": "b", "url": "http://b/"}]})";
    const QByteArray other = R"({"name": "Other", "children": []})";
    const struct
    {
        const char* what;
        QByteArray bytes;
        bool error;
        QStringList shape;
    } cases[] = {
        {"empty", "", true, {}},
        {"HTML", "<!DOCTYPE NETSCAPE-Bookmark-file-1><DL></DL>", true, {}},
        {"binary", QByteArray("{\x00\xff\xfe\x01", 5), true, {}},
        {"cut short", R"({"roots": {"bookmark_bar": {"name": "Bar", "children": [)", true, {}},
        {"an array", "[1, 2]", true, {}},
        {"roots an array", R"({"roots": [)" + bar + "]}", true, {}},
        {"roots missing", R"({"checksum": "x", "version": 1})", true, {}},
        {"10,000 levels", R"({"roots": {"bookmark_bar": )" + deep + "}}", true, {}},
        {"no roots read", R"({"roots": {"synced": )" + bar + "}}", false, {}},
        {"bar a string, other read",
         R"({"roots": {"bookmark_bar": "Bar", "other": )" + other + "}}",
         false,
         {"Other"}},
        {"bar an array of links",
         R"({"roots": {"bookmark_bar": [)" + bar + "], \"other\": " + other + "}}",
         false,
         {"Other"}},
        {"children a string",
         R"({"roots": {"bookmark_bar": {"name": "Bar", "children": "b"}}})",
         false,
         {"Bar"}},
        {"names and links numbers",
         R"({"roots": {"bookmark_bar": {"name": 5, "children": [{"type": "folder", "name": [], "children": {}},
            {"type": "url", "name": 1, "url": 2}]}}})",
         false,
         {"", "-", "-*"}},
        {"entries of no kind",
         R"({"roots": {"other": {"name": "O", "children": [1, null, "x", [], {}, {"type": "separator"},
            {"name": "no type", "url": "http://n/"}, {"type": "URL", "name": "case", "url": "http://c/"},
            {"type": "url", "name": "kept", "url": "http://k/"}]}}})",
         false,
         {"O", "-kept*"}},
    };
    for (const auto& c : cases) {
        const ImportResult result = readSection(c.bytes);
        EXPECT_EQ(!result.Error.isEmpty(), c.error) << c.what << ": " << result.Error.toStdString();
        EXPECT_EQ(Shape(*tree, section), c.shape) << c.what;
        tree->DeleteNode(section);
    }
}

// Read without recursion as deep as the parser allows; folders past the nesting cap are
// not made, and the bookmark at the bottom lands in the deepest folder kept.
TEST_F(ChromiumBookmarksTest, FoldersAsDeepAsTheParserAllowsAreReadWithoutRecursion)
{
    QJsonArray children{file.Url("bottom", "https://bottom.example/")};
    for (int level = 0; level < 400; ++level)
        children = QJsonArray{file.Folder(QStringLiteral("L%1").arg(level), children)};
    const ImportResult result = readSection(file.File(children, {}));

    EXPECT_TRUE(result.Error.isEmpty()) << result.Error.toStdString();
    // The bar and the chain below it up to the cap, and the other bookmarks' folder.
    EXPECT_EQ(result.Folders, MaxImportDepth + 1);
    EXPECT_EQ(result.MergedFolders, 402 - (MaxImportDepth + 1));
    ASSERT_EQ(result.Bookmarks, 1);
    TreeNode* bottom = section;
    while (bottom->FirstChild())
        bottom = bottom->FirstChild();
    EXPECT_EQ(NodeRecord(bottom)->Name(), "bottom");
    EXPECT_EQ(tree->GetNodeLevel(bottom) - tree->GetNodeLevel(section), MaxImportDepth + 1);
}

TEST_F(ChromiumBookmarksTest, ImportingTwiceIntoTheCollectionAddsNothingTheSecondTime)
{
    const QString collection = path("c.pvdb");
    ASSERT_TRUE(store()->SaveCollectionAs(tree.get(), collection));
    open(collection);
    writeFile("Bookmarks", file.File({file.Folder("News", {file.Url("Zeitung", "https://news.example/")})},
                                     {file.Url("Wörterbuch", "https://dict.example/")},
                                     {file.Url("s", "https://s.example/")}));
    const auto import = [&] {
        CollectionUpdate transaction(*pv);
        TreeNode* target = CreateFolderForImport(tree.get(), store(), "Chrome", root(), true, true, false, 0);
        return LoadJSONBookmarks(tree.get(), target, path("Bookmarks"), 0);
    };
    const ImportResult first = import();
    EXPECT_EQ(first.Folders, 3);
    EXPECT_EQ(first.Bookmarks, 2);
    const ImportResult second = import();
    EXPECT_TRUE(second.Error.isEmpty());
    EXPECT_EQ(second.Folders, 0);
    EXPECT_EQ(second.Bookmarks, 0);
    EXPECT_EQ(second.Duplicates, 2);

    const QStringList expected{"Chrome",      "-Lesezeichenleiste",   "--News",
                               "---Zeitung*", "-Weitere Lesezeichen", "--Wörterbuch*"};
    EXPECT_EQ(Shape(*tree, root()), expected);
    EXPECT_EQ(Membership(*tree, root()), QStringList(6, QStringLiteral("0:1")));
    EXPECT_EQ(Count(collection), 6);
    reopen(collection);
    EXPECT_EQ(Shape(*tree, root()), expected);
}

TEST_F(ChromiumBookmarksTest, OnlyJsonObjectsWithRootsAreBookmarkFiles)
{
    const struct
    {
        const char* what;
        QByteArray bytes;
        bool is;
    } cases[] = {
        {"a browser's file", file.File({}, {}), true},
        {"blanks first", "\r\n\t " + file.File({}, {}), true},
        {"no roots", R"({"checksum": "x"})", false},
        {"roots an array", R"({"roots": []})", false},
        {"HTML", "<!DOCTYPE html>", false},
        {"empty", "", false},
        {"broken", R"({"roots": {)", false},
    };
    for (const auto& c : cases) {
        writeFile("candidate", c.bytes);
        EXPECT_EQ(IsChromiumBookmarks(path("candidate")), c.is) << c.what;
    }
    EXPECT_FALSE(IsChromiumBookmarks(path("missing")));
    EXPECT_FALSE(IsChromiumBookmarks(dir.path()));
}

namespace {

// The browsers of the registry in a temporary home, on a plain tree of their own.
class ChromiumSectionTest : public TempProgramDirectory
{
protected:
    CategoryTree tree;
    ChromiumBookmarks file;
};

} // namespace

TEST_F(ChromiumSectionTest, ChromesInstalledStoreFillsItsSection)
{
    const QString store = UserFolders::ConfigHome() + "/google-chrome/Default/Bookmarks";
    writeFile(store, file.File({file.Folder("Work", {file.Url("Mail", "https://mail.example/")})},
                               {file.Url("Later", "https://later.example/")}, {}, "feedc0de"));
    ChromeBrowser chrome(&tree);

    TreeNode* installed = chrome.InstallNode();
    EXPECT_EQ(Shape(tree, installed),
              QStringList({"Lesezeichenleiste", "-Work", "--Mail*", "Weitere Lesezeichen", "-Later*"}));
    EXPECT_EQ(Membership(tree, installed), QStringList(5, QStringLiteral("4:0")));
    EXPECT_EQ(chrome.Bookmarks().Installed().Checksum(), "feedc0de");
    EXPECT_EQ(chrome.Bookmarks().Installed().Version(), 1);
    EXPECT_EQ(chrome.Bookmarks().Portable().Checksum(), "");

    writeFile(store, R"({"roots": [)");
    chrome.UpdateBookmarks(false);
    EXPECT_EQ(installed->ChildCount(), 0);
    EXPECT_EQ(chrome.Bookmarks().Installed().Checksum(), "feedc0de");
}

TEST_F(ChromiumSectionTest, OperasStoreIsReadAsItsOwn)
{
    const QString store = dir.path() + "/portable/Opera/Bookmarks";
    writeFile(store, file.File({}, {file.Url("Speed dial", "https://opera.example/")}, {}, "0badf00d"));
    writeFile(path("Opera.ini"), "[SYSTEM_BROWSER]\nBOOKMARK=" + store.toUtf8() + "\n");
    OperaBrowser opera(&tree);

    EXPECT_EQ(Shape(tree, opera.InstallNode()),
              QStringList({"Lesezeichenleiste", "Weitere Lesezeichen", "-Speed dial*"}));
    EXPECT_EQ(Membership(tree, opera.InstallNode()), QStringList(3, QStringLiteral("3:0")));
    EXPECT_EQ(opera.Bookmarks().Installed().Checksum(), "0badf00d");
}
