// pvtool check: the link check of a collection file against a local server.
#include "LocalHttpProxy.h"
#include "LocalHttpServer.h"
#include "TempProgramDirectory.h"
#include "ToolRun.h"
#include "TreePersistenceFixture.h"

#include "settings/ProxySettings.h"
#include "store/crypto/PasswordVerifier.h"
#include "tools/pvtool/CollectionTool.h"

#include <QDir>
#include <QTextStream>

namespace {

// Builds a canned reply. Without a body the page has no title, which the title counts below depend
// on.
TestHttpResponse answer(int status, const QByteArray& body = QByteArray())
{
    TestHttpResponse response;
    response.status = status;
    response.body = body;
    response.headers = {"Content-Type: text/html"};
    return response;
}

// Serves three addresses and leaves "/dead" without a route, so the four links of Links.html each
// meet a different outcome. Work holds ok, dead and the subfolder Sub with moved; broken lies
// outside Work. SetUp only names the collection file, and it does not exist until import() or a
// test makes it.
class CollectionToolCheckTest : public TempProgramDirectory
{
protected:
    void SetUp() override
    {
        TempProgramDirectory::SetUp();
        server.route("/ok", answer(200, "<title>Fine page</title>"));
        server.route("/moved", answer(301));
        server.route("/broken", answer(500));
        // The link addresses come from the running server, so the bookmark file has to be put
        // together for each test.
        const QByteArray html = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
                                "<DT><H3>Work</H3>\n<DL><p>\n"
                                "<DT><A HREF=\"" +
                                server.url("/ok").toUtf8() +
                                "\">ok</A>\n"
                                "<DT><A HREF=\"" +
                                server.url("/dead").toUtf8() +
                                "\">dead</A>\n"
                                "<DT><H3>Sub</H3>\n<DL><p>\n"
                                "<DT><A HREF=\"" +
                                server.url("/moved").toUtf8() +
                                "\">moved</A>\n"
                                "</DL><p>\n</DL><p>\n"
                                "<DT><A HREF=\"" +
                                server.url("/broken").toUtf8() +
                                "\">broken</A>\n"
                                "</DL><p>\n";
        writeFile(QStringLiteral("Links.html"), html);
        collection = path(QStringLiteral("c.pvdb"));
    }

    // On failure ASSERT_EQ returns from this helper only; the test that called it runs on.
    void import()
    {
        const TRun imported = run({"import", path(QStringLiteral("Links.html")), "--into", collection});
        ASSERT_EQ(imported.code, teOk) << imported.err.toStdString();
    }

    // The stored check code and name of the bookmark whose link ends in `path`.
    std::pair<int, QString> stored(const QString& path) const
    {
        // Opened read-only, so looking at a result cannot change the file under test.
        SQLiteDatabase db(collection, SQLiteDatabase::omReadOnly);
        SQLiteStatement q =
            db.Prepare(QStringLiteral("SELECT checkcode, name FROM DataTable WHERE link = ?1"));
        // The lookup by address works because this collection has no password; in a protected one
        // the link column holds encrypted text.
        q.BindText(1, server.url(path));
        // The code -99 for a missing row differs from the -1 of a link not yet checked, so the two
        // cases cannot be confused.
        if (!q.Step())
            return {-99, QString()};
        return {int(q.AsInt64(0)), q.AsText(1)};
    }

    LocalHttpServer server;
    QString collection;
};

TEST_F(CollectionToolCheckTest, TheWholeCollectionIsCheckedAndTheCodesAreStored)
{
    import();
    const TRun checked = run({"check", collection, "--title"});
    ASSERT_EQ(checked.code, teOk) << checked.err.toStdString();
    // Titles are counted over all four links, so the three that give no title appear as "not".
    EXPECT_EQ(checked.out, QStringLiteral("checked 4 links: 1 working, 1 redirected, 1 failed, 1 dead; "
                                          "titles: 1 found, 3 not\n"));
    // The stored codes are 1 for working, 0 for dead, 3 for redirected and 2 for failed. A title
    // that was found replaces the bookmark's name, while "dead" keeps the one it was imported
    // with.
    EXPECT_EQ(stored(QStringLiteral("/ok")), std::make_pair(1, QStringLiteral("Fine page")));
    EXPECT_EQ(stored(QStringLiteral("/dead")), std::make_pair(0, QStringLiteral("dead")));
    EXPECT_EQ(stored(QStringLiteral("/moved")).first, 3);
    EXPECT_EQ(stored(QStringLiteral("/broken")).first, 2);
}

TEST_F(CollectionToolCheckTest, AFolderPathAsTreePrintsItLimitsTheCheck)
{
    import();
    // As `pvtool tree` prints it, with its top folder, and shorter.
    for (const QString& folder : {QStringLiteral("Bookmarks\\Links\\Work\\Sub\\"),
                                  QStringLiteral("Links/Work/Sub"), QStringLiteral("Links\\Work\\Sub")}) {
        // Both separators work, and the top folder and the closing separator may be left out. The
        // count stays at one in each round, so a code stored by the round before does not keep a
        // link from being checked again.
        const TRun checked = run({"check", collection, "--folder", folder});
        ASSERT_EQ(checked.code, teOk) << checked.err.toStdString();
        EXPECT_EQ(checked.out,
                  QStringLiteral("checked 1 links: 0 working, 1 redirected, 0 failed, 0 dead\n"));
    }
    EXPECT_EQ(stored(QStringLiteral("/moved")).first, 3);
    // A link outside the chosen folder keeps -1, the code it has after the import.
    EXPECT_EQ(stored(QStringLiteral("/ok")).first, -1);

    // An unknown folder counts as wrong use, not as an empty selection with zero links.
    const TRun missing = run({"check", collection, "--folder", "Links/Nowhere"});
    EXPECT_EQ(missing.code, teUsage);
    EXPECT_TRUE(missing.out.isEmpty());
}

TEST_F(CollectionToolCheckTest, TheProxyOfTheGivenProgramFolderCarriesTheRequests)
{
    import();
    const QString programDir = path(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(programDir));
    LocalHttpProxy proxy;
    {
        ProxySettings settings(programDir + QStringLiteral("/Proxy.ini"));
        settings.SetUseProxy(true);
        settings.SetHost(QStringLiteral("127.0.0.1"));
        settings.SetPort(QString::number(proxy.port()));
    }
    // Kept to prove that a check reads the settings of the given folder without writing them back.
    const QByteArray settingsBefore = readFile(QStringLiteral("other/Proxy.ini"));

    const TRun checked = run({"check", collection, "--folder", "Links/Work", "--program-dir", programDir});
    ASSERT_EQ(checked.code, teOk) << checked.err.toStdString();
    EXPECT_EQ(checked.out, QStringLiteral("checked 3 links: 1 working, 1 redirected, 0 failed, 1 dead\n"));
    // Work includes its subfolder, so ok, dead and moved make three links, with one request each
    // through the proxy.
    EXPECT_EQ(proxy.requests().size(), 3);
    EXPECT_EQ(readFile(QStringLiteral("other/Proxy.ini")), settingsBefore);

    const TRun direct = run({"check", collection, "--folder", "Links/Work"});
    ASSERT_EQ(direct.code, teOk);
    // Without --program-dir the proxy of that folder plays no part, so its count stays at three.
    EXPECT_EQ(proxy.requests().size(), 3);
}

TEST_F(CollectionToolCheckTest, WrongUseUnreadableFilesAndProtectedFilesAreRefused)
{
    EXPECT_EQ(run({"check"}).code, teUsage);
    // The collection does not exist yet, so this result shows that arguments are judged before the
    // file is opened.
    EXPECT_EQ(run({"check", collection, "--folder"}).code, teUsage);
    EXPECT_EQ(run({"check", path(QStringLiteral("none.pvdb"))}).code, teUnreadable);

    const QString key = PasswordKeyMaterial(QStringLiteral("secret"));
    {
        TreeFixture::CreateCurrentLayoutFile(collection);
        SQLiteDatabase db(collection);
        TreeFixture::SetVerifier(db, MakePasswordVerifier(key, 1000));
    }
    writeFile(QStringLiteral("wrong.txt"), "guess\n");
    // A missing password and a wrong one end in the same code.
    EXPECT_EQ(run({"check", collection}).code, teProtected);
    EXPECT_EQ(run({"check", collection, "--password-file", path(QStringLiteral("wrong.txt"))}).code,
              teProtected);
    // The password is settled before any link is requested; a refused check sends nothing.
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
