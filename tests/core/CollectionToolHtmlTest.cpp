// pvtool import and export: bookmark files in and out of collection files.
#include "TempProgramDirectory.h"
#include "ToolRun.h"
#include "TreePersistenceFixture.h"

#include "common/Globals.h"
#include "store/crypto/Encode.h"
#include "store/crypto/PasswordVerifier.h"
#include "store/sqlite/SQLiteDatabase.h"
#include "tools/pvtool/CollectionTool.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTextStream>
#include <QThread>

namespace {

// The names in `folder`, hidden ones included.
QSet<QString> entriesOf(const QString& folder)
{
    // QDir::System adds broken links and special files to the listing, so anything a run leaves
    // beside the collection shows up when two listings are compared.
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return QSet<QString>(names.cbegin(), names.cend());
}

// Holds two folders and three bookmarks. The import adds a folder named after the file, which
// makes the three folders the tests expect. "&amp;" has to arrive as "&", and ADD_DATE has to
// survive an export.
const QByteArray kBrowserFile =
    "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
    "<DT><H3>Work</H3>\n<DL><p>\n"
    "<DT><A HREF=\"http://a.example/\" ADD_DATE=\"1262304000\">A &amp; B</A>\n"
    "<DD>about a\n"
    "<DT><H3>Sub</H3>\n<DL><p>\n<DT><A HREF=\"http://s.example/\">S</A>\n</DL><p>\n"
    "</DL><p>\n"
    "<DT><A HREF=\"http://top.example/\">Top</A>\n"
    "</DL><p>\n";

// Writes the bookmark file but only names the collection, so a test starts with that name free
// unless it makes the file itself.
class CollectionToolHtmlTest : public TempProgramDirectory
{
protected:
    void SetUp() override
    {
        TempProgramDirectory::SetUp();
        writeFile(QStringLiteral("Mine.html"), kBrowserFile);
        source = path(QStringLiteral("Mine.html"));
        collection = path(QStringLiteral("c.pvdb"));
    }
    QString source;
    QString collection;
};

} // namespace

TEST_F(CollectionToolHtmlTest, ImportMakesTheCollectionAndSaysWhatItAdded)
{
    // An import must leave the global program folder as it was and must not write a Pinvault.ini
    // there.
    const QString programFolder = ProgramDirectory;
    const TRun first = run({"import", source, "--into", collection});
    ASSERT_EQ(first.code, teOk) << first.err.toStdString();
    SCOPED_TRACE(first.out.toStdString());
    EXPECT_EQ(first.out, "imported \"" + source +
                             "\" into \"Mine\": 3 folders and 3 bookmarks added, 0 duplicates skipped\n");
    EXPECT_EQ(ProgramDirectory, programFolder);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Pinvault.ini"))));

    // The folders "Mine", "Work" and "Sub" are found again and reused, hence no new folders; the
    // three bookmarks count as duplicates.
    const TRun again = run({"import", source, "--into", collection});
    EXPECT_EQ(again.code, teOk);
    EXPECT_TRUE(again.out.endsWith(": 0 folders and 0 bookmarks added, 3 duplicates skipped\n"));

    const TRun tree = run({"tree", collection});
    ASSERT_EQ(tree.code, teOk);
    const QStringList lines = tree.out.split('\n', Qt::SkipEmptyParts);
    QStringList entries;
    // Keeps the first four fields, which are parent path, kind, name and link, and drops the rest
    // of the line. A folder has an empty link, so its entry ends in a tab.
    for (const QString& line : lines)
        entries << line.section('\t', 0, 3);
    // The contents of a folder follow right after it, before its next sibling: Sub and its
    // bookmark come before Top.
    EXPECT_EQ(entries, QStringList({"Bookmarks\\\tfolder\tMine\t", "Bookmarks\\Mine\\\tfolder\tWork\t",
                                    "Bookmarks\\Mine\\Work\\\tbookmark\tA & B\thttp://a.example/",
                                    "Bookmarks\\Mine\\Work\\\tfolder\tSub\t",
                                    "Bookmarks\\Mine\\Work\\Sub\\\tbookmark\tS\thttp://s.example/",
                                    "Bookmarks\\Mine\\\tbookmark\tTop\thttp://top.example/"}));
}

TEST_F(CollectionToolHtmlTest, ExportWritesWhatImportReadsBack)
{
    ASSERT_EQ(run({"import", source, "--into", collection}).code, teOk);
    const QString html = path(QStringLiteral("out.html"));
    const TRun exported = run({"export", collection, "--html", html});
    ASSERT_EQ(exported.code, teOk) << exported.err.toStdString();
    EXPECT_EQ(exported.out, "exported 3 folders and 3 bookmarks to \"" + html + "\"\n");
    const QByteArray bytes = readFile(QStringLiteral("out.html"));
    // The source file used bare newlines, so the byte order mark and the CRLF line ends are the
    // exporter's own.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n"));
    EXPECT_TRUE(bytes.contains("        <DT><H3>Mine</H3>\r\n"));
    // The source sets only ADD_DATE, which comes back unchanged. The two dates it lacks are still
    // written, as a negative number.
    EXPECT_TRUE(
        bytes.contains("<DT><A HREF=\"http://a.example/\" ADD_DATE=\"1262304000\" LAST_VISIT=\"-2209161600\" "
                       "LAST_MODIFIED=\"-2209161600\">A &amp; B</A>\r\n"));

    const QString second = path(QStringLiteral("second.pvdb"));
    ASSERT_EQ(run({"import", html, "--into", second}).code, teOk);
    const QString before = run({"tree", collection}).out;
    QString after = run({"tree", second}).out;
    // The second file holds the first one's collection root inside the folder "out".
    after.replace(QStringLiteral("Bookmarks\\out\\Bookmarks\\"), QStringLiteral("Bookmarks\\"));
    // The first line, that of the folder "Mine", is cut from the expected text. The rest has to
    // appear as one unbroken block, with whole lines compared and not just the first four fields.
    // The replacement above turns "Bookmarks\out\Bookmarks\Mine\Work\" into "Bookmarks\Mine\Work\"
    // so that the paths can match.
    EXPECT_TRUE(after.contains(before.section('\n', 1)));
}

TEST_F(CollectionToolHtmlTest, FailuresSayWhyAndLeaveNoFileBehind)
{
    writeFile(QStringLiteral("notes.txt"), "no bookmarks in here");
    writeFile(QStringLiteral("broken.pvdb"), "not a database at all");
    const QByteArray brokenBefore = readFile(QStringLiteral("broken.pvdb"));
    struct TCase
    {
        QStringList Arguments;
        int Code;
    };
    // Wrong arguments give teUsage, while a source or target that cannot be used gives
    // teUnreadable.
    const TCase cases[] = {
        {{"import", path("missing.html"), "--into", collection}, teUnreadable},
        {{"import", path("notes.txt"), "--into", collection}, teUnreadable},
        {{"import", source}, teUsage},
        {{"import", source, "--into"}, teUsage},
        {{"import", source, "--into", path("broken.pvdb")}, teUnreadable},
        {{"import", source, "--into", path("no/such/folder/c.pvdb")}, teUnreadable},
        {{"export", path("missing.pvdb"), "--html", path("x.html")}, teUnreadable},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Arguments.join(' ').toStdString());
        const TRun r = run(c.Arguments);
        EXPECT_EQ(r.code, c.Code);
        // A failed run keeps standard output empty and explains itself on standard error, so a
        // script reading the output never takes a message for a result.
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(r.err.isEmpty());
    }
    // None of the failed imports may create the target, not even those that named a usable path
    // but had a bad source.
    EXPECT_FALSE(QFileInfo::exists(collection));
    EXPECT_EQ(readFile(QStringLiteral("broken.pvdb")), brokenBefore);

    // The export cases need a real collection, so that they fail on the missing --html and on the
    // target folder and not on the source.
    ASSERT_EQ(run({"import", source, "--into", collection}).code, teOk);
    EXPECT_EQ(run({"export", collection}).code, teUsage);
    EXPECT_EQ(run({"export", collection, "--html", path("no/such/folder/x.html")}).code, teUnreadable);
    // Missing folders on the way to a target are not created, neither by import nor by export.
    EXPECT_FALSE(QFileInfo::exists(path("no")));
}

TEST_F(CollectionToolHtmlTest, AProtectedCollectionTakesTheImportWithItsPasswordOnly)
{
    const QString key = PasswordKeyMaterial(QStringLiteral("secret"));
    {
        // Makes an empty collection that carries a password verifier, the state in which the tool
        // has to ask for a password.
        TreeFixture::CreateCurrentLayoutFile(collection);
        SQLiteDatabase db(collection);
        TreeFixture::SetVerifier(db, MakePasswordVerifier(key, 1000));
    }
    // The line end is not part of the password: the key above was made from "secret" alone.
    writeFile(QStringLiteral("right.txt"), "secret\n");
    writeFile(QStringLiteral("wrong.txt"), "guess\n");
    // The first round passes no password at all, the second a wrong one; both must leave the table
    // without rows.
    for (const QStringList& password : {QStringList{}, QStringList{"--password-file", path("wrong.txt")}}) {
        const TRun refused = run(QStringList{"import", source, "--into", collection} + password);
        EXPECT_EQ(refused.code, teProtected);
        EXPECT_EQ(TreeFixture::Count(collection), 0);
    }
    const TRun taken = run({"import", source, "--into", collection, "--password-file", path("right.txt")});
    ASSERT_EQ(taken.code, teOk) << taken.err.toStdString();
    // Three folders and three bookmarks make six rows. The sixth is Top, the last entry of the
    // source file.
    EXPECT_EQ(TreeFixture::Count(collection), 6);
    const QString stored = TreeFixture::Cell(collection, 6, QStringLiteral("link")).toString();
    EXPECT_NE(stored, QStringLiteral("http://top.example/"));
    // The link is stored encrypted under the key derived from the password, so only decrypting it
    // gives the address back.
    EXPECT_EQ(Decrypt(stored, key), QStringLiteral("http://top.example/"));
}

// A file nesting a thousand folders imports 256 levels of them; what lies deeper lands in
// the folder at level 256, and the import says so.
TEST_F(CollectionToolHtmlTest, FoldersNestedPastTheCapJoinTheDeepestFolderKept)
{
    constexpr int Depth = 1000;
    // Describes the same nesting in two file formats: the text that opens a folder, a bookmark for
    // the innermost one, the text that closes a folder, and a bookmark that follows once all are
    // closed.
    struct Format
    {
        const char* file;
        QByteArray open, bookmark, close, tail;
    };
    const Format formats[] = {
        {"Deep.html", "<DT><H3>f</H3>\n<DL><p>\n", "<DT><A HREF=\"http://deep.example/\">Deep</A>\n",
         "</DL><p>\n", "<DT><A HREF=\"http://after.example/\">After</A>\n"},
        {"Deep.pvpb", "[FOLDER]\r\nNAME=f\r\n", "[URL]\r\nNAME=Deep\r\nLINK=http://deep.example/\r\n",
         "[-]\r\n", "[URL]\r\nNAME=After\r\nLINK=http://after.example/\r\n"},
    };
    for (const Format& format : formats) {
        SCOPED_TRACE(format.file);
        const QByteArray head = QByteArray(format.file).endsWith(".html")
                                    ? "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
                                    : "[[PINVAULT]]\r\n";
        // Opens the folder a thousand times, places Deep in the innermost one, closes them all and
        // then adds After at the top level of the file.
        writeFile(format.file, head + format.open.repeated(Depth) + format.bookmark +
                                   format.close.repeated(Depth) + format.tail +
                                   (head.startsWith("<") ? "</DL><p>\n" : ""));
        const QString target = path(QString::fromLatin1(format.file) + ".pvdb");
        const TRun imported = run({"import", path(format.file), "--into", target});
        ASSERT_EQ(imported.code, teOk) << imported.err.toStdString();
        // 256 kept levels plus the folder named after the file make 257. The other 1000 - 256 =
        // 744 are reported as nested too deep.
        EXPECT_TRUE(imported.out.contains(": 257 folders and 2 bookmarks added"))
            << imported.out.toStdString();
        EXPECT_TRUE(imported.err.contains("744 folders were nested deeper than 256 levels"))
            << imported.err.toStdString();

        const TRun tree = run({"tree", target});
        ASSERT_EQ(tree.code, teOk);
        QMap<QString, int> levels; // bookmark name -> folders above it, the top one counted
        for (const QString& line : tree.out.split('\n', Qt::SkipEmptyParts)) {
            const QStringList fields = line.split('\t');
            // value() yields an empty string for a line with too few fields, so such a line is
            // passed over instead of breaking the test.
            if (fields.value(1) == "bookmark")
                levels[fields.value(2)] = int(fields[0].split('\\', Qt::SkipEmptyParts).size());
        }
        EXPECT_EQ(levels.value("Deep"), 2 + 256); // the collection root, "Deep", 256 of "f"
        // Two levels are the collection root and the file's own folder. A thousand closings meet
        // only 256 kept folders, and they must not climb past the file's folder.
        EXPECT_EQ(levels.value("After"), 2);
    }
}

TEST_F(CollectionToolHtmlTest, OnlyACollectionOrAnAbsentNameTakesAnImport)
{
    // SQLite opens an empty file as a new database, so this one would take tables if the tool did
    // not turn it away first. The link leads to the same file by another name.
    writeFile(QStringLiteral("empty.pvdb"), QByteArray());
    QFile::link(path(QStringLiteral("empty.pvdb")), path(QStringLiteral("link.pvdb")));
    // A valid SQLite database without the collection's tables, so being a database is not enough
    // to be accepted.
    SQLiteDatabase(path(QStringLiteral("places.sqlite")))
        .ExecSQL(QStringLiteral("CREATE TABLE moz_places (x)"));
    QDir().mkpath(path(QStringLiteral("folder.pvdb")));
    const QString folder = QFileInfo(source).path();
    // Taken after the decoys are in place; the comparison at the end then shows that no journal or
    // temporary file stays behind.
    const QSet<QString> before = entriesOf(folder);
    for (const char* name : {"empty.pvdb", "link.pvdb", "places.sqlite", "folder.pvdb"}) {
        SCOPED_TRACE(name);
        const QString target = path(QString::fromLatin1(name));
        const QByteArray bytes = readFile(QString::fromLatin1(name));
        const TRun r = run({"import", source, "--into", target});
        EXPECT_EQ(r.code, teUnreadable);
        EXPECT_TRUE(
            r.err.startsWith("pvtool: cannot import into \"" + target + "\": it is no collection file ("))
            << r.err.toStdString();
        // Exactly one line break means the whole reason fits on one line.
        EXPECT_EQ(r.err.count('\n'), 1);
        EXPECT_EQ(readFile(QString::fromLatin1(name)), bytes);
    }
    // Covers the link as well: nothing was written through it into the empty file.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("empty.pvdb"))).size(), 0);
    EXPECT_EQ(entriesOf(folder), before);
}

// Two imports that both find the name free: the one that finishes first makes the file, the
// other finds the name taken when it is done and leaves that file alone.
TEST_F(CollectionToolHtmlTest, TwoImportsIntoOneNewNameLeaveOneWholeFile)
{
    // The two imports have to overlap, so the slow one runs as a process of its own, which needs
    // the built program.
    const QString program = QStringLiteral(PVTOOL_PATH);
    if (!QFileInfo::exists(program))
        GTEST_SKIP() << "pvtool is not built: " << program.toStdString();
    // Twenty thousand bookmarks keep the slow import busy long enough for the quick one to start
    // and finish in the meantime.
    QByteArray large = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n";
    for (int i = 0; i < 20000; ++i)
        large += "<DT><A HREF=\"http://l" + QByteArray::number(i) + ".example/\">L</A>\n";
    writeFile(QStringLiteral("Large.html"), large + "</DL><p>\n");
    const QString folder = QFileInfo(collection).path();
    // Listed before the slow import starts, so that any new entry in the folder is a sign that it
    // has begun.
    const QSet<QString> sources = entriesOf(folder);

    QProcess slow;
    slow.start(program, {"import", path(QStringLiteral("Large.html")), "--into", collection});
    ASSERT_TRUE(slow.waitForStarted());
    // Once the slow import has begun on the name, the quick one runs from start to end.
    QElapsedTimer waited;
    waited.start();
    // Gives up after 30 seconds, so an import that never touches the folder fails the test instead
    // of hanging it.
    while (entriesOf(folder) == sources && waited.elapsed() < 30000)
        QThread::msleep(5);
    const TRun quick = run({"import", source, "--into", collection});
    ASSERT_TRUE(slow.waitForFinished(120000));

    EXPECT_EQ(quick.code, teOk) << quick.err.toStdString();
    // The slow import loses although its source was fine: the name was free when it began but is
    // taken when it finishes.
    EXPECT_EQ(slow.exitCode(), teUnreadable);
    // (Progress lines come first.)
    EXPECT_TRUE(
        QString::fromUtf8(slow.readAllStandardError())
            .endsWith("\npvtool: \"" + collection +
                      "\" was not made: another file took its name meanwhile; nothing was imported\n"));
    const TRun tree = run({"tree", collection});
    ASSERT_EQ(tree.code, teOk);
    // Six lines are the three folders and three bookmarks of Mine.html, so the file is the quick
    // import's, whole and with nothing mixed in.
    EXPECT_EQ(tree.out.count('\n'), 6);
    EXPECT_FALSE(tree.out.contains("Large"));
    // Whatever the slow import put into the folder while working must be gone again; only the
    // finished collection is new.
    EXPECT_EQ(entriesOf(folder), QSet<QString>(sources) << QStringLiteral("c.pvdb"));
}
