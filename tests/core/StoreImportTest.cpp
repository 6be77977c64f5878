// Bookmark stores told apart by their content, and pvtool importing each of them.
#include "ChromiumBookmarks.h"
#include "FirefoxPlaces.h"
#include "TempProgramDirectory.h"
#include "ToolRun.h"

#include "browsers/StoreImport.h"
#include "store/sqlite/SQLiteDatabase.h"
#include "tools/pvtool/CollectionTool.h"

#include <QFileInfo>
#include <QStringEncoder>
#include <QTextStream>

namespace {

class StoreImportTest : public TempProgramDirectory
{
protected:
    // The rows of `pvtool tree` below the import folder: kind, name and link.
    QStringList imported(const QString& collection, const QString& folder)
    {
        const TRun tree = run({"tree", collection});
        EXPECT_EQ(tree.code, teOk) << tree.err.toStdString();
        QStringList rows;
        const QString prefix = "Bookmarks\\" + folder + "\\";
        for (const QString& line : tree.out.split('\n', Qt::SkipEmptyParts))
            if (line.startsWith(prefix))
                rows << line.section('\t', 0, 3).mid(prefix.size());
        return rows;
    }
};

} // namespace

TEST_F(StoreImportTest, TheContentNotTheNameTellsTheFormat)
{
    writeFile("a.txt", "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p></DL><p>\n");
    writeFile("Bookmarks.html", "{\"roots\":{}}"); // a JSON file, whatever its name says
    writeFile("notes.html", "just some words");
    writeFile("empty", "");
    writeFile("links/a.url", "[InternetShortcut]\r\nURL=http://a.example/\r\n");
    {
        SQLiteDatabase other(path("other.sqlite"));
        other.ExecSQL("CREATE TABLE t (x)");
        SQLiteDatabase places(path("renamed.db"));
        places.ExecSQL("CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT)");
        places.ExecSQL("CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER, "
                       "parent INTEGER, title TEXT)");
        SQLiteDatabase computed(path("computed.sqlite"));
        computed.ExecSQL(
            "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT AS (zeroblob(20000000)))");
        computed.ExecSQL("CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER, "
                         "parent INTEGER, title TEXT)");
    }
    const QString json = QStringLiteral("\r\n {\"roots\":{}}");
    for (const auto& [name, encoding] :
         {std::pair{"utf16le", QStringConverter::Utf16LE}, std::pair{"utf16be", QStringConverter::Utf16BE}}) {
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        writeFile(name, encoder(json));
    }
    const std::pair<const char*, StoreFormat> cases[] = {
        {"a.txt", StoreFormat::Html},
        {"Bookmarks.html", StoreFormat::ChromiumJson},
        {"notes.html", StoreFormat::Unknown},
        {"empty", StoreFormat::Unknown},
        {"links", StoreFormat::UrlFolder},
        {"other.sqlite", StoreFormat::Unknown},
        {"renamed.db", StoreFormat::FirefoxPlaces},
        {"computed.sqlite", StoreFormat::Unknown},
        {"utf16le", StoreFormat::ChromiumJson},
        {"utf16be", StoreFormat::ChromiumJson},
        {"missing", StoreFormat::Unknown},
    };
    for (const auto& [name, format] : cases)
        EXPECT_EQ(DetectStoreFormat(path(name)), format) << name;
}

TEST_F(StoreImportTest, PvtoolImportsAFolderOfShortcuts)
{
    writeFile("Favorites/News/n.url", "[InternetShortcut]\r\nURL=http://news.example/\r\n");
    writeFile("Favorites/top.url", "[InternetShortcut]\r\nURL=http://top.example/\r\n");
    const QString collection = path("c.pvdb");
    const TRun first = run({"import", path("Favorites"), "--into", collection});
    ASSERT_EQ(first.code, teOk) << first.err.toStdString();
    EXPECT_TRUE(
        first.out.endsWith("into \"Favorites\": 2 folders and 2 bookmarks added, 0 duplicates skipped\n"))
        << first.out.toStdString();
    EXPECT_EQ(imported(collection, "Favorites"),
              QStringList({"\tfolder\tNews\t", "News\\\tbookmark\tn\thttp://news.example/",
                           "\tbookmark\ttop\thttp://top.example/"}));
    const TRun again = run({"import", path("Favorites"), "--into", collection});
    EXPECT_TRUE(again.out.contains(": 0 folders and 0 bookmarks added")) << again.out.toStdString();
    EXPECT_EQ(imported(collection, "Favorites").size(), 3);
}

TEST_F(StoreImportTest, PvtoolRefusesWhatItCannotReadAndMakesNoFile)
{
    writeFile("notes.txt", "no bookmarks in here");
    writeFile("broken.json", "{\"roots\": [");
    for (const char* name : {"notes.txt", "broken.json"}) {
        const TRun r = run({"import", path(name), "--into", path("c.pvdb")});
        EXPECT_EQ(r.code, teUnreadable) << name;
        EXPECT_FALSE(r.err.isEmpty()) << name;
        EXPECT_FALSE(QFileInfo::exists(path("c.pvdb"))) << name;
    }
}

TEST_F(StoreImportTest, PvtoolImportsWhatFirefoxAndChromiumHoldAsTheyShowIt)
{
    {
        FirefoxPlaces places(path("places.sqlite"));
        const qint64 work = places.addFolder(FirefoxPlaces::Toolbar, "Work");
        places.addBookmark(work, "Wiki", "http://wiki.example/");
        places.addBookmark(FirefoxPlaces::Menu, "News", "http://news.example/");
        places.addTag("http://wiki.example/", "docs");
    }
    ChromiumBookmarks chromium;
    writeFile("Bookmarks",
              chromium.File({chromium.Folder("Work", {chromium.Url("Wiki", "http://wiki.example/")})},
                            {chromium.Url("News", "http://news.example/")},
                            {chromium.Url("Phone", "http://phone.example/")}));
    const QString collection = path("c.pvdb");
    struct TCase
    {
        const char* Source;
        const char* Folder;
        QStringList Rows;
    };
    const TCase cases[] = {
        {"places.sqlite",
         "places",
         {"\tfolder\tBookmarks Menu\t", "Bookmarks Menu\\\tbookmark\tNews\thttp://news.example/",
          "\tfolder\tBookmarks Toolbar\t", "Bookmarks Toolbar\\\tfolder\tWork\t",
          "Bookmarks Toolbar\\Work\\\tbookmark\tWiki\thttp://wiki.example/", "\tfolder\tOther Bookmarks\t"}},
        {"Bookmarks",
         "Bookmarks",
         {"\tfolder\tLesezeichenleiste\t", "Lesezeichenleiste\\\tfolder\tWork\t",
          "Lesezeichenleiste\\Work\\\tbookmark\tWiki\thttp://wiki.example/",
          "\tfolder\tWeitere Lesezeichen\t", "Weitere Lesezeichen\\\tbookmark\tNews\thttp://news.example/"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Source);
        const TRun r = run({"import", path(c.Source), "--into", collection});
        ASSERT_EQ(r.code, teOk) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("into \"%1\"").arg(c.Folder))) << r.out.toStdString();
        EXPECT_EQ(imported(collection, c.Folder).join('|'), c.Rows.join('|'));
    }
    // The source files are read, never changed.
    EXPECT_FALSE(QFileInfo::exists(path("places.sqlite-wal")));
}

// Bookmark files hand links over with white space and control characters around them,
// which some browsers drop before they read an argument; the collection keeps the link alone.
TEST_F(StoreImportTest, PvtoolStoresImportedLinksWithoutTheirMargins)
{
    writeFile("in.html", "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
                         "<DT><A HREF=\"  \n--evil\">Evil</A>\n"
                         "<DT><A HREF=\"\f https://h.example/a b \">Fine</A>\n</DL><p>\n");
    ChromiumBookmarks chromium;
    writeFile("Bookmarks", chromium.File({chromium.Url("Evil", "\t\t--evil")},
                                         {chromium.Url("Fine", "\thttps://j.example/\r\n")}));
    writeFile("Links/evil.url", "[InternetShortcut]\r\nURL=\" \x01--evil\"\r\n");
    writeFile("old.pvpb", "[[PINVAULT]]\r\n[URL]\r\nNAME=Evil\r\nLINK=\x1b --evil\r\n");
    {
        FirefoxPlaces places(path("places.sqlite"));
        places.addBookmark(FirefoxPlaces::Menu, "Evil", "\v --evil");
    }
    const struct
    {
        const char* Source;
        const char* Folder;
        QStringList Links;
    } cases[] = {
        {"in.html", "in", {"\tbookmark\tEvil\t--evil", "\tbookmark\tFine\thttps://h.example/a b"}},
        {"Bookmarks",
         "Bookmarks",
         {"Lesezeichenleiste\\\tbookmark\tEvil\t--evil",
          "Weitere Lesezeichen\\\tbookmark\tFine\thttps://j.example/"}},
        {"Links", "Links", {"\tbookmark\tevil\t--evil"}},
        {"old.pvpb", "old", {"\tbookmark\tEvil\t--evil"}},
        {"places.sqlite", "places", {"Bookmarks Menu\\\tbookmark\tEvil\t--evil"}},
    };
    const QString collection = path("c.pvdb");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Source);
        const TRun r = run({"import", path(c.Source), "--into", collection});
        ASSERT_EQ(r.code, teOk) << r.err.toStdString();
        EXPECT_EQ(imported(collection, c.Folder).filter("\tbookmark\t"), c.Links);
    }
}
