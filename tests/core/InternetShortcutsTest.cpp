// Favourites folders of Internet shortcut files: the tree they give, the link of one
// shortcut, and folders and files that would trap a careless reader.
#include "TreePersistenceFixture.h"

#include "browsers/InternetExplorerBrowser.h"
#include "model/TreeHelpers.h"

#include <QFile>
#include <QStringEncoder>

using namespace TreeFixture;

namespace {

// The same address stands first as BASEURL under [DEFAULT], so a reader has to match the whole key
// name and the section, not just the text "URL=".
QByteArray Shortcut(const QByteArray& url)
{
    return "[DEFAULT]\r\nBASEURL=" + url + "\r\n[InternetShortcut]\r\nURL=" + url + "\r\nIconIndex=0\r\n";
}

class InternetShortcutsTest : public TreePersistenceTest
{
protected:
    void SetUp() override
    {
        TreePersistenceTest::SetUp();
        favorites = dir.path() + "/Favorites";
        QDir().mkpath(favorites);
    }
    // The name may hold a subfolder, as in "News/Paper.url"; the tests rely on writeFile to make
    // the folders on the way.
    void put(const QString& name, const QByteArray& bytes) { writeFile(favorites + '/' + name, bytes); }
    // Reads the favourites into a new folder of the tree as the Internet Explorer section does.
    ImportResult readSection()
    {
        // Each call adds a fresh section and keeps it in the member, so a test can inspect the
        // nodes after the import has returned.
        section = add(root(), "Section", true);
        return LoadIEDir(tree.get(), favorites, section, 1);
    }

    QString favorites;
    TreeNode* section = nullptr;
};

} // namespace

TEST_F(InternetShortcutsTest, SubfoldersComeFirstThenTheFoldersOwnShortcuts)
{
    put("News/Paper.url", Shortcut("https://paper.example/"));
    put("Work/Mail.url", Shortcut("https://mail.example/"));
    put("Work.url", Shortcut("https://work.example/"));
    put("a site.url", Shortcut("https://a.example/"));
    put("Big.URL", Shortcut("https://big.example/"));
    put(".hidden/Secret.url", Shortcut("https://secret.example/"));
    put("notes.txt", "URL=https://notes.example/");
    put("No link.url", "[InternetShortcut]\r\nIconIndex=0\r\n");
    const ImportResult result = readSection();

    EXPECT_TRUE(result.Error.isEmpty());
    // In a shape, each "-" is one level of depth and "*" marks a shortcut. Work.url is absent
    // because a folder named Work already stands beside it, and the hidden folder and the text
    // file are left out. "a site" before "Big" shows an order that ignores letter case, and a
    // shortcut without a link still gets its node.
    EXPECT_EQ(Shape(*tree, section),
              QStringList({"News", "-Paper*", "Work", "-Mail*", "a site*", "Big*", "No link*"}));
    TreeNode* news = Child(section, "News");
    TreeNode* paper = Child(news, "Paper");
    ASSERT_TRUE(news && paper);
    // A folder's path ends in a slash, a shortcut's is the plain file path.
    EXPECT_EQ(NodeRecord(news)->Path(), favorites + "/News/");
    EXPECT_EQ(NodeRecord(paper)->Path(), favorites + "/News/Paper.url");
    EXPECT_EQ(NodeRecord(paper)->Link(), "https://paper.example/");
    EXPECT_FALSE(paper->Visible);
    EXPECT_EQ(NodeRecord(Child(section, "Big"))->Link(), "https://big.example/");
    EXPECT_EQ(NodeRecord(Child(section, "No link"))->Link(), "");
    // GetNextNoChild gives the node after the section's whole subtree, so the loop visits the
    // imported nodes at every depth and stops before anything else in the tree.
    TreeNode* end = tree->GetNextNoChild(section);
    for (TreeNode* n = tree->GetNext(section); n != end; n = tree->GetNext(n)) {
        EXPECT_EQ(NodeRecord(n)->BrowserID(), 1) << NodeRecord(n)->Name().toStdString();
        EXPECT_FALSE(NodeRecord(n)->Editable());
    }
}

TEST_F(InternetShortcutsTest, ALinkOfAShortcutFileIsItsUrlInItsSection)
{
    const QByteArray huge(1024 * 1024, 'x');
    const QByteArray utf16 = QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)(
        QStringLiteral("[InternetShortcut]\r\nURL=http://w/\r\n"));
    // The zero bytes inside the text are why the row below passes sizeof binary - 1 as the length:
    // a QByteArray made from the pointer alone would end at the first one and test an empty file.
    static const char binary[] = "\x00\x01\xFF[Internet\x00Shortcut]\x00URL=http://bin/\xFE";
    // The two huge rows bracket the reading limit. Behind 1048576 bytes of filler the section is
    // out of reach and the link is empty; in front of the same filler it is found, so a large file
    // is cut short rather than refused.
    const struct
    {
        const char* what;
        QByteArray bytes;
        QString link;
    } cases[] = {
        {"as written", Shortcut("https://a.example/?q=1&r=2"), "https://a.example/?q=1&r=2"},
        {"any letter case, blanks", "[ internetshortcut ]\nurl = http://b/ \n", "http://b/"},
        {"quoted", "[InternetShortcut]\nURL=\"http://q/\"\n", "http://q/"},
        {"only in another section", "[DEFAULT]\nURL=http://d/\n[Other]\nURL=http://o/\n", ""},
        {"no URL", "[InternetShortcut]\nIconFile=x.ico\n", ""},
        {"UTF-16 with a mark", utf16, "http://w/"},
        {"binary", QByteArray(binary, sizeof binary - 1), ""},
        {"huge, section past the limit", huge + "\n[InternetShortcut]\nURL=http://late/\n", ""},
        {"huge, section first", "[InternetShortcut]\nURL=http://early/\n" + huge, "http://early/"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        put("case.url", c.bytes);
        EXPECT_EQ(GetURLFromFile(favorites + "/case.url"), c.link) << c.what;
    }
    // GetURLFromFile has no separate error result: a missing file and a folder both give an empty
    // link, just like a shortcut without a URL.
    EXPECT_EQ(GetURLFromFile(favorites + "/missing.url"), "");
    EXPECT_EQ(GetURLFromFile(favorites), "");
}

TEST_F(InternetShortcutsTest, LinksBackUpTheTreeAreFollowedOnce)
{
    put("A/In A.url", Shortcut("http://a/"));
    put("B/In B.url", Shortcut("http://b/"));
    // QFile::link takes the target first and the name of the link second, so A/Up points back to
    // the favourites folder itself. The links are asserted because without them the test would
    // pass while checking nothing.
    ASSERT_TRUE(QFile::link(favorites, favorites + "/A/Up"));
    ASSERT_TRUE(QFile::link(favorites + "/A", favorites + "/A/Self"));
    ASSERT_TRUE(QFile::link(favorites + "/A", favorites + "/B/To A"));
    ASSERT_TRUE(QFile::link(favorites + "/B", favorites + "/A/To B"));
    const ImportResult result = readSection();

    EXPECT_TRUE(result.Error.isEmpty());
    // Each real folder is read once, under its own name; no link leads into one again.
    EXPECT_EQ(Shape(*tree, section), QStringList({"A", "-In A*", "B", "-In B*"}));
}

TEST_F(InternetShortcutsTest, WhatIsNoReadableFolderIsAnError)
{
    put("file.url", Shortcut("http://f/"));
    // A path that doesn't exist, one that is a file, and an empty one. Each case gets its own
    // section, deleted again at the end, and a failed import must leave that section without
    // children.
    for (const QString& bad : {favorites + "/missing", favorites + "/file.url", QString()}) {
        section = add(root(), "Section", true);
        const ImportResult result = LoadIEDir(tree.get(), bad, section, 1);
        EXPECT_FALSE(result.Error.isEmpty()) << bad.toStdString();
        EXPECT_EQ(section->ChildCount(), 0);
        tree->DeleteNode(section);
    }
}

TEST_F(InternetShortcutsTest, ImportingTwiceIntoTheCollectionAddsNothingTheSecondTime)
{
    const QString collection = path("c.pvdb");
    ASSERT_TRUE(store()->SaveCollectionAs(tree.get(), collection));
    open(collection);
    put("Work/Mail.url", Shortcut("https://mail.example/"));
    put("Top.url", Shortcut("https://top.example/"));
    // The transaction object lives until the lambda returns, so making the target folder and
    // filling it fall into one update.
    const auto import = [&] {
        CollectionUpdate transaction(*pv);
        TreeNode* target = CreateFolderForImport(tree.get(), store(), "Favorites", root(), true, true, false, 0);
        return LoadIEDir(tree.get(), favorites, target, 0);
    };
    const ImportResult first = import();
    // The one folder counted is Work; the target "Favorites" is made before LoadIEDir runs and
    // isn't part of its result.
    EXPECT_EQ(first.Folders, 1);
    EXPECT_EQ(first.Bookmarks, 2);
    // New shortcuts: one named like a folder, one with a link the folder has in other letters.
    put("Work.url", Shortcut("https://other.example/"));
    put("Top again.url", Shortcut("https://TOP.example/"));
    const ImportResult second = import();
    EXPECT_EQ(second.Folders, 0);
    EXPECT_EQ(second.Bookmarks, 0);
    // Four files are passed over this time but just one counts as a duplicate, so a skipped file
    // isn't counted merely for being skipped.
    EXPECT_EQ(second.Duplicates, 1);

    const QStringList expected{"Favorites", "-Work", "--Mail*", "-Top*"};
    EXPECT_EQ(Shape(*tree, root()), expected);
    EXPECT_TRUE(NodeRecord(Child(root(), "Favorites")->FirstChild())->Editable());
    EXPECT_EQ(NodeRecord(Child(root(), "Favorites")->FirstChild())->BrowserID(), 0);
    // Favorites, Work, Mail and Top: one record for each node in the expected shape.
    EXPECT_EQ(Count(collection), 4);
    // Reopening shows that the shape comes from the saved collection and not just from the nodes
    // in memory.
    reopen(collection);
    EXPECT_EQ(Shape(*tree, root()), expected);
}

namespace {

class InternetExplorerSectionTest : public TempProgramDirectory
{
protected:
    CategoryTree tree;
};

} // namespace

TEST_F(InternetExplorerSectionTest, TheFavouritesFolderFillsItsSection)
{
    const QString favorites = dir.path() + "/Favorites";
    writeFile(favorites + "/Links/Search.url", Shortcut("https://search.example/"));
    writeFile(favorites + "/Home.url", Shortcut("https://home.example/"));
    // The folder is given without an end slash, while the path the section reports below must have
    // one.
    writeFile(path("Internet Explorer.ini"), "[SYSTEM_BROWSER]\nBOOKMARK=" + favorites.toUtf8() + "\n");
    InternetExplorerBrowser explorer(&tree);

    TreeNode* installed = explorer.InstallNode();
    EXPECT_EQ(explorer.Bookmarks().Installed().Path(), favorites + '/');
    EXPECT_EQ(Shape(tree, installed), QStringList({"Links", "-Search*", "Home*"}));
    TreeNode* end = tree.GetNextNoChild(installed);
    for (TreeNode* n = tree.GetNext(installed); n != end; n = tree.GetNext(n)) {
        EXPECT_EQ(NodeRecord(n)->BrowserID(), 1);
        EXPECT_FALSE(NodeRecord(n)->Editable());
    }
}
