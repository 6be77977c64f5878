// The web-info runner against a real HTTP server on 127.0.0.1: what each kind stores, how
// many downloads run at once, stopping, deleted nodes and the runner's end.
#include "LocalHttpServer.h"
#include "TreePersistenceFixture.h"

#include "common/Globals.h"
#include "webinfo/WebInfoRunner.h"
#include "webinfo/WebInfoRuns.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QTimer>

#include <algorithm>

namespace {

// `delayMs` holds the answer back, which lets tests have several downloads under way together or
// act while one is still open.
TestHttpResponse page(const QByteArray& body, int delayMs = 0)
{
    TestHttpResponse response;
    response.body = body;
    response.headers = {"Content-Type: text/html; charset=utf-8"};
    response.delayMs = delayMs;
    return response;
}

// Builds an answer without a body. Headers are whole lines, such as "Location: /ok".
TestHttpResponse status(int code, const QList<QByteArray>& headers = {})
{
    TestHttpResponse response;
    response.status = code;
    response.headers = headers;
    return response;
}

TestHttpResponse image(const QByteArray& bytes)
{
    TestHttpResponse response;
    response.body = bytes;
    return response;
}

// The ico and tiff formats are written by Qt's image format plugins, so those must be available to
// the test program.
QByteArray encoded(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The writer is a temporary that ends with this statement, so the bytes are complete before
    // they are returned.
    QImageWriter(&buffer, format).write(picture);
    return bytes;
}

// A 32x32 picture of four coloured quarters.
QImage quarters()
{
    QImage picture(32, 32, QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            picture.setPixel(
                x, y, y < 16 ? (x < 16 ? 0xFFFF0000 : 0xFF00FF00) : (x < 16 ? 0xFF0000FF : 0xFF808080));
    return picture;
}

// Gives each test a local server, a runner working on the fixture's tree and store, and a folder
// Top for its links. The runner holds pointers to the tree and the store, so it is created after
// the base class has set them up and destroyed before the base class takes them down.
class WebInfoRunnerTest : public TreePersistenceTest
{
protected:
    void SetUp() override
    {
        TreePersistenceTest::SetUp();
        runner = std::make_unique<WebInfoRunner>(tree.get(), store());
        top = add(nullptr, QStringLiteral("Top"), true);
    }
    void TearDown() override
    {
        // Must come before the base class call: a runner that outlived the tree could still apply
        // results to its nodes.
        runner.reset();
        TreePersistenceTest::TearDown();
    }

    // The path serves as name and as address, so a name that still begins with a slash shows that
    // no title was stored.
    TreeNode* link(TreeNode* parent, const QString& path)
    {
        return add(parent, path, false, server.url(path));
    }

    // Starts a run and processes events until it reports its end; false when it did not
    // start or did not end within 30 seconds.
    bool runToEnd(WebInfoKind kind, const QList<TreeNode*>& nodes)
    {
        QEventLoop loop;
        bool finished = false;
        // Connected before Start so that an early end is not missed. With the loop as context
        // object the connection cannot outlive it.
        const auto connection =
            QObject::connect(runner.get(), &WebInfoRunner::runFinished, &loop, [&](WebInfoKind done) {
                // Several kinds can run at once; the end of another kind must not stop the wait.
                if (done == kind) {
                    finished = true;
                    loop.quit();
                }
            });
        if (!runner->Start(kind, nodes))
            return false;
        // On a timeout the loop quits while `finished` is still false, so the caller's assertion
        // fails instead of the test hanging.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        // If the run ended inside Start, quit() came before exec() and has no effect on it, so
        // entering the loop would wait for the full timeout.
        if (!finished)
            loop.exec();
        QObject::disconnect(connection);
        return finished;
    }

    // Processes events until `done` holds (at most 10 seconds).
    bool waitFor(const std::function<bool()>& done)
    {
        QElapsedTimer clock;
        clock.start();
        // Events are processed between the checks because a condition such as a count of applied
        // results changes only when signals are delivered to this thread.
        while (!done() && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Asks again, so a condition that became true in the last round still counts.
        return done();
    }

    int unsuccessful(WebInfoKind kind) const { return int(runner->Statistics().Unsuccessful(kind).size()); }

    LocalHttpServer server;
    std::unique_ptr<WebInfoRunner> runner;
    TreeNode* top = nullptr;
};

TEST_F(WebInfoRunnerTest, AFolderStandsForEveryLinkBelowItAndALinkSelectedTwiceCountsTwice)
{
    TreeNode* sub = add(top, QStringLiteral("Sub"), true);
    TreeNode* deeper = add(sub, QStringLiteral("Deeper"), true);
    QList<TreeNode*> links;
    for (int i = 0; i < 12; ++i) {
        const QString path = QStringLiteral("/p%1").arg(i);
        // The delay makes downloads overlap; with instant answers the lower bound on the peak
        // number of connections could fail.
        server.route(path.toUtf8(), page("<title>Page " + QByteArray::number(i) + "</title>", 150));
        // Four links go into each of Top, Sub and Deeper, so selecting Top has to reach three
        // levels to find all twelve.
        links << link(i < 4 ? top : i < 8 ? sub : deeper, path);
    }

    ASSERT_TRUE(runToEnd(WebInfoKind::Title, {top}));
    EXPECT_EQ(runner->Statistics().TotalSelected(WebInfoKind::Title), 12);
    EXPECT_EQ(runner->Statistics().OK(WebInfoKind::Title), 12);
    EXPECT_EQ(server.requests().size(), 12);
    // No more than five downloads may run at once, and at least two must, or the links were
    // fetched one after another.
    EXPECT_LE(server.peakConnections(), 5);
    EXPECT_GE(server.peakConnections(), 2);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(links[i]->Record()->Name(), QStringLiteral("Page %1").arg(i));

    // Sub stands for the eight links p4 to p11, and links[5] is one of them. It is not merged with
    // the first, so nine are selected and fetched again.
    ASSERT_TRUE(runToEnd(WebInfoKind::Title, {sub, links[5]}));
    EXPECT_EQ(runner->Statistics().TotalSelected(WebInfoKind::Title), 9);
    EXPECT_EQ(runner->Statistics().OK(WebInfoKind::Title), 9);
    EXPECT_EQ(server.requests().size(), 12 + 9);
}

TEST_F(WebInfoRunnerTest, EachTextKindStoresItsFieldAndAnEmptyResultIsUnsuccessful)
{
    // The title has white space at both ends, a line break inside and an entity. The Description
    // tag carries its content in front of its name and is followed by another tag with content.
    server.route("/full",
                 page("<html><head><title>\n  Two\r\n lines &amp; more \t</title>"
                      "<meta name=\"keywords\" content=\"a &amp; b\">"
                      "<META content=\"first\" NAME=\"Description\"><meta name=\"x\" content=\"later\">"
                      "</head></html>"));
    // The title is white space only, the keywords stand in single quotes and there is no
    // description, so each of the three kinds comes back empty.
    server.route("/blank", page("<title> \t </title><meta name='keywords' content='single'>"));
    TreeNode* full = link(top, QStringLiteral("/full"));
    TreeNode* blank = link(top, QStringLiteral("/blank"));

    QList<TreeNode*> changed;
    QObject::connect(runner.get(), &WebInfoRunner::resultApplied,
                     [&](WebInfoKind, TreeNode* node) { changed << node; });
    for (WebInfoKind kind : {WebInfoKind::Title, WebInfoKind::Keywords, WebInfoKind::Description}) {
        ASSERT_TRUE(runToEnd(kind, {top}));
        EXPECT_EQ(runner->Statistics().OK(kind), 1);
        EXPECT_EQ(runner->Statistics().Unsuccessful(kind), QList<TreeNode*>({blank}));
    }
    // Both ends are trimmed and &amp; is decoded, but the line break inside the title stays.
    EXPECT_EQ(full->Record()->Name(), QStringLiteral("Two\r\n lines & more"));
    // Unlike the title, the keywords keep their entity undecoded.
    EXPECT_EQ(full->Record()->Tag(), QStringLiteral("a &amp; b"));
    // The stored text is the content that follows the Description name, here that of the next tag,
    // and not "first", which stands before the name.
    EXPECT_EQ(full->Record()->Comment(), QStringLiteral("later"));
    // One entry per kind, all for the full page: an empty result does not emit resultApplied.
    EXPECT_EQ(changed, QList<TreeNode*>({full, full, full}));
    // An empty title leaves the old name in place instead of clearing it.
    EXPECT_EQ(blank->Record()->Name(), QStringLiteral("/blank"));
    EXPECT_TRUE(blank->Record()->Tag().isEmpty());
}

TEST_F(WebInfoRunnerTest, TheLinkCheckClassifiesEveryAnswer)
{
    quint16 closedPort = 0;
    {
        // The server only lends its port number. It is destroyed at the end of the block, so a
        // connection to that port is refused later on.
        LocalHttpServer gone;
        closedPort = gone.port();
    }
    // Target of the relative address in /relocated: "later" is resolved against that path, and
    // because /later answers 200 the link gets 1 although its own status is 404.
    server.route("/later", status(200));
    const struct
    {
        QByteArray path;
        TestHttpResponse answer;
        // Expected CheckCode: 1 for a page that answers, 3 for a redirect, 0 for a 404 without a
        // new address, and 2 for the remaining failures.
        qint16 code;
    } cases[] = {
        {"/ok", status(200), 1},
        {"/empty", status(204), 1},
        {"/im", status(226), 1},
        {"/moved", status(301, {"Location: /ok"}), 3},
        {"/forbidden", status(403), 2},
        {"/dead", status(404), 0},
        {"/relocated", status(404, {"Location: later"}), 1},
        {"/gone", status(410), 2},
        {"/broken", status(500), 2},
    };
    QList<std::pair<TreeNode*, qint16>> expected;
    for (const auto& c : cases) {
        server.route(c.path, c.answer);
        expected.append({link(top, QString::fromUtf8(c.path)), c.code});
    }
    // A refused connection gives no HTTP status at all and is expected to count as 2, not as the 0
    // of a 404.
    expected.append(
        {add(top, QStringLiteral("closed"), false, QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort)),
         2});
    expected.append({add(top, QStringLiteral("fragment"), false, server.url(QStringLiteral("/ok#part"))), 1});

    ASSERT_TRUE(runToEnd(WebInfoKind::Check, {top}));
    int working = 0;
    for (const auto& [node, code] : expected) {
        EXPECT_EQ(node->Record()->CheckCode(), code) << node->Record()->Link().toStdString();
        // A failed check leaves its date as well, so this holds for all links.
        EXPECT_GT(node->Record()->DateCheck(), 0.0);
        // Codes 1 and 3 both count as working. Six of the eleven links do: /ok, /empty, /im,
        // /moved, /relocated and the one with a fragment.
        working += code == 1 || code == 3;
    }
    EXPECT_EQ(runner->Statistics().OK(WebInfoKind::Check), working);
    EXPECT_EQ(unsuccessful(WebInfoKind::Check), int(expected.size()) - working);
    const QList<TestHttpRequest> requests = server.requests();
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                            [](const TestHttpRequest& r) { return r.target == "/later"; }));
    // The fragment stays in the stored link but must not be part of the request.
    EXPECT_TRUE(std::none_of(requests.begin(), requests.end(),
                             [](const TestHttpRequest& r) { return r.target.contains('#'); }));
}

TEST_F(WebInfoRunnerTest, ADeclaredPngBecomesTheTopLeftQuarterAndIsTakenFromTheCacheNextTime)
{
    server.route("/site/page",
                 page("<html>\n<link REL=\"icon\" type=\"image/png\" href=\"/img/Icon.png\">\n</html>"));
    server.route("/img/icon.png", image(encoded(quarters(), "png")));
    TreeNode* node = link(top, QStringLiteral("/site/page"));

    ASSERT_TRUE(runToEnd(WebInfoKind::Favicon, {node}));
    EXPECT_EQ(runner->Statistics().OK(WebInfoKind::Favicon), 1);
    // The record holds only the base name; folder and extension are added wherever the file is
    // needed.
    const QString file = FaviconFolder + node->Record()->Favicon() + QStringLiteral(".ico");
    const QImage icon(file, "ico");
    ASSERT_EQ(icon.size(), QSize(16, 16));
    EXPECT_EQ(icon.pixel(0, 0), 0xFFFF0000u);
    // The top left 16x16 pixels of the 32x32 picture are red throughout. Had the picture been
    // scaled down instead, this corner would be grey.
    EXPECT_EQ(icon.pixel(15, 15), 0xFFFF0000u);
    EXPECT_EQ(QDir(FaviconFolder).entryList(QDir::Files), QStringList({QStringLiteral("127.0.0.1.ico")}));

    const qsizetype before = server.requests().size();
    // The icon file is fresh, so no request may go out, yet both selections of the node count as
    // successful.
    ASSERT_TRUE(runToEnd(WebInfoKind::Favicon, {node, node}));
    EXPECT_EQ(server.requests().size(), before);
    EXPECT_EQ(runner->Statistics().OK(WebInfoKind::Favicon), 2);

    // Ten whole days later the icon is fetched again.
    QFile aged(file);
    // setFileTime needs an open file, so it is opened although nothing is written.
    ASSERT_TRUE(aged.open(QIODevice::ReadWrite));
    // The extra minute puts the age clearly past ten full days.
    ASSERT_TRUE(aged.setFileTime(QDateTime::currentDateTime().addSecs(-10 * 24 * 3600 - 60),
                                 QFileDevice::FileModificationTime));
    aged.close();
    ASSERT_TRUE(runToEnd(WebInfoKind::Favicon, {node}));
    // Two more requests: the page that declares the icon, and the icon itself.
    EXPECT_EQ(server.requests().size(), before + 2);
    EXPECT_EQ(runner->Statistics().OK(WebInfoKind::Favicon), 1);
}

TEST_F(WebInfoRunnerTest, LinksOfOneSiteShareOneIconFileWrittenOnce)
{
    // Both pages are held back equally so that the two links are being worked on together when
    // they turn out to need the same icon.
    server.route("/a", page("<link rel=\"icon\" href=\"/i.png\">", 100));
    server.route("/b", page("<link rel=\"icon\" href=\"/i.png\">", 100));
    server.route("/i.png", image(encoded(quarters(), "png")));
    TreeNode* a = link(top, QStringLiteral("/a"));
    TreeNode* b =
        add(top, QStringLiteral("b"), false,
            server.url(QStringLiteral("/b")).replace(QStringLiteral("http://"), QStringLiteral("HTTP://")));

    ASSERT_TRUE(runToEnd(WebInfoKind::Favicon, {a, b}));
    EXPECT_EQ(runner->Statistics().OK(WebInfoKind::Favicon), 2);
    EXPECT_EQ(a->Record()->Favicon(), b->Record()->Favicon());
    const QList<TestHttpRequest> requests = server.requests();
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const TestHttpRequest& r) { return r.target == "/i.png"; }),
              1);
    EXPECT_EQ(QDir(FaviconFolder).entryList(QDir::Files), QStringList({QStringLiteral("127.0.0.1.ico")}));
}

TEST_F(WebInfoRunnerTest, WithoutADeclarationTheSiteFaviconIsTheThirdTry)
{
    // The picture already has the size of an icon and a single colour, so one pixel is enough to
    // recognise it.
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(0xFF123456);
    server.route("/dir/page", page("<html><title>no icon here</title></html>"));
    server.route("/favicon.ico", image(encoded(picture, "ico")));
    TreeNode* node = link(top, QStringLiteral("/dir/page"));

    ASSERT_TRUE(runToEnd(WebInfoKind::Favicon, {node}));
    EXPECT_EQ(runner->Statistics().OK(WebInfoKind::Favicon), 1);
    QList<QByteArray> targets;
    for (const TestHttpRequest& request : server.requests())
        targets << request.target;
    // The order matters: the page itself, the root of the site, the directory of the page, and
    // then /favicon.ico. Only the first and the last have a route here.
    EXPECT_EQ(targets, QList<QByteArray>({"/dir/page", "/", "/dir/", "/favicon.ico"}));
    const QImage icon(FaviconFolder + QStringLiteral("127.0.0.1.ico"), "ico");
    ASSERT_EQ(icon.size(), QSize(16, 16));
    EXPECT_EQ(icon.pixel(8, 8), 0xFF123456u);
}

TEST_F(WebInfoRunnerTest, TinyFilesTiffsAndCursorsAreNoIcons)
{
    QByteArray cursor = encoded(quarters(), "ico");
    cursor[2] = 2; // the icon header's type word: 2 is a cursor
    // The three bodies are 43 bytes that form no picture, a valid picture in a format that is not
    // accepted, and an icon file relabelled as a cursor.
    const QByteArray bodies[] = {QByteArray(43, '\1'), encoded(quarters(), "tiff"), cursor};
    for (const QByteArray& body : bodies) {
        // The page declares the same address that is tried as the site's own favicon, so no other
        // picture can step in for the rejected one.
        server.route("/", page("<link rel=\"icon\" href=\"/favicon.ico\">"));
        server.route("/favicon.ico", image(body));
        ASSERT_TRUE(runToEnd(WebInfoKind::Favicon, {link(top, QStringLiteral("/"))}));
        EXPECT_EQ(runner->Statistics().OK(WebInfoKind::Favicon), 0);
        EXPECT_EQ(unsuccessful(WebInfoKind::Favicon), 1);
        // A rejected picture must not leave a file behind, since the next run would take it from
        // the cache.
        EXPECT_TRUE(QDir(FaviconFolder).entryList(QDir::Files).isEmpty());
    }
}

TEST_F(WebInfoRunnerTest, ANodeDeletedWhileItsWorkerRunsGetsNoResult)
{
    server.route("/slow", page("<title>late</title>", 400));
    TreeNode* node = link(top, QStringLiteral("/slow"));
    ASSERT_TRUE(runner->Start(WebInfoKind::Title, {node}));
    // A request that has reached the server shows that the worker is in its download; the 400 ms
    // delay leaves time to delete the node before the answer comes.
    ASSERT_TRUE(waitFor([&] { return !server.requests().isEmpty(); }));
    tree->DeleteNode(node);
    runner->WaitForAll();
    // The link remains counted as selected but is neither successful nor unsuccessful: its result
    // is dropped, and the deleted node may not turn up in the list.
    EXPECT_EQ(runner->Statistics().TotalSelected(WebInfoKind::Title), 1);
    EXPECT_EQ(runner->Statistics().OK(WebInfoKind::Title), 0);
    EXPECT_EQ(unsuccessful(WebInfoKind::Title), 0);
}

TEST_F(WebInfoRunnerTest, StopEndsALongRunSoonAndKeepsWhatArrived)
{
    QList<TreeNode*> links;
    for (int i = 0; i < 200; ++i) {
        const QString path = QStringLiteral("/t%1").arg(i);
        server.route(path.toUtf8(), page("<title>T" + QByteArray::number(i) + "</title>", 50));
        links << link(top, path);
    }
    int applied = 0;
    QObject::connect(runner.get(), &WebInfoRunner::resultApplied, [&] { ++applied; });
    ASSERT_TRUE(runner->Start(WebInfoKind::Title, {top}));
    EXPECT_FALSE(runner->Start(WebInfoKind::Title, {top})) << "a run still walking takes no second start";
    // Stopping after ten results makes sure that the run is well under way with most of the 200
    // links still to come.
    ASSERT_TRUE(waitFor([&] { return applied >= 10; }));
    runner->Stop(WebInfoKind::Title);
    runner->WaitForAll();

    EXPECT_FALSE(runner->Active(WebInfoKind::Title));
    EXPECT_LT(server.requests().size(), 40);
    // Downloads that were open when Stop was called are still stored, so every request the server
    // received has an applied result.
    EXPECT_EQ(applied, server.requests().size());
    // The names began as /t0, /t1 and so on, and a stored title begins with a capital T, so this
    // counts the renamed nodes independently of the signal.
    const int renamed = int(std::count_if(
        links.begin(), links.end(), [](TreeNode* n) { return n->Record()->Name().startsWith('T'); }));
    EXPECT_EQ(renamed, applied);
    EXPECT_EQ(runner->Statistics().OK(WebInfoKind::Title), applied);
    // The slots belong to an instance shared by the whole process; one that stayed occupied would
    // reduce the downloads of later runs.
    EXPECT_EQ(WebInfoRuns::Instance().OccupiedSlots(), 0);
    EXPECT_FALSE(WebInfoRuns::Instance().AnyRunActive());
}

TEST_F(WebInfoRunnerTest, DestroyingTheRunnerMidRunEndsEveryThread)
{
    for (int i = 0; i < 40; ++i) {
        const QString path = QStringLiteral("/d%1").arg(i);
        server.route(path.toUtf8(), page("<title>D</title>", 200));
        link(top, path);
    }
    ASSERT_TRUE(runner->Start(WebInfoKind::Title, {top}));
    // Two kinds run over the same links, so the destructor has to end both of them.
    ASSERT_TRUE(runner->Start(WebInfoKind::Check, {top}));
    ASSERT_TRUE(waitFor([&] { return server.requests().size() >= 3; }));
    // Destroyed with downloads still open. The slots are checked right afterwards without
    // processing events, so the destructor itself has to wait for its threads.
    runner.reset();
    EXPECT_EQ(WebInfoRuns::Instance().OccupiedSlots(), 0);
    EXPECT_FALSE(WebInfoRuns::Instance().AnyRunActive());
    // Complete runs would send at least 80 requests, one per kind for each of the 40 links.
    EXPECT_LE(server.requests().size(), 5 + 6);
}

TEST_F(WebInfoRunnerTest, CapturedLinksGetTheirNameFromOneQueue)
{
    server.route("/c1", page("<title>First</title>", 50));
    server.route("/c2", page("<title>Second</title>", 50));
    server.route("/c3", page("<title>Browser</title>"));
    TreeNode* first = link(top, QStringLiteral("/c1"));
    TreeNode* second = link(top, QStringLiteral("/c2"));
    TreeNode* browser = link(top, QStringLiteral("/c3"));
    first->Record()->SetBrowserID(100);
    // The link with this browser ID is left out: it keeps its name and its page is never
    // requested, while the ID 100 given to the first link does not prevent the fetch.
    browser->Record()->SetBrowserID(3);

    runner->FetchTitle(first);
    runner->FetchTitle(second);
    runner->FetchTitle(browser);
    // Three calls take one slot together, because captured links wait in a queue and are fetched
    // one after the other.
    EXPECT_EQ(WebInfoRuns::Instance().OccupiedSlots(), 1);
    runner->WaitForAll();

    EXPECT_EQ(first->Record()->Name(), QStringLiteral("First"));
    EXPECT_EQ(second->Record()->Name(), QStringLiteral("Second"));
    EXPECT_EQ(browser->Record()->Name(), QStringLiteral("/c3"));
    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.peakConnections(), 1);
    // Titles fetched this way are stored in the nodes but do not enter the statistics of a run.
    EXPECT_EQ(runner->Statistics().OK(WebInfoKind::Title), 0);
    EXPECT_EQ(WebInfoRuns::Instance().OccupiedSlots(), 0);
}

TEST_F(WebInfoRunnerTest, ResultsReachTheCollectionFile)
{
    const QString file = path(QStringLiteral("c.pvdb"));
    {
        TreeFixture::CreateCurrentLayoutFile(file);
        // The database lives only in this block, so it is closed before the collection is opened
        // from the same file.
        SQLiteDatabase db(file);
        TreeFixture::InsertRow(db,
                               {{"id", 1}, {"name", "Work"}, {"folder", 1}, {"parent", 0}, {"deleted", 0}});
        TreeFixture::InsertRow(db, {{"id", 2},
                                    {"name", "old"},
                                    {"folder", 0},
                                    {"parent", 1},
                                    {"deleted", 0},
                                    {"link", server.url(QStringLiteral("/named"))},
                                    {"checkcode", -1}});
        // The row starts with checkcode -1 so that the expected 0 can be told from a value that
        // was never written. Its page has no route on the server.
        TreeFixture::InsertRow(db, {{"id", 3},
                                    {"name", "dead"},
                                    {"folder", 0},
                                    {"parent", 1},
                                    {"deleted", 0},
                                    {"link", server.url(QStringLiteral("/nothing"))},
                                    {"checkcode", -1}});
    }
    server.route("/named", page("<title>New name</title>"));
    // The old runner was built on the tree and store in use before reopen(), so it goes first and
    // a new one is made for the opened collection.
    runner.reset();
    reopen(file);
    runner = std::make_unique<WebInfoRunner>(tree.get(), store());
    TreeNode* work = TreeFixture::Child(root(), QStringLiteral("Work"));
    ASSERT_NE(work, nullptr);

    ASSERT_TRUE(runToEnd(WebInfoKind::Title, {work}));
    ASSERT_TRUE(runToEnd(WebInfoKind::Check, {work}));

    // Cell reads from the file and not from the tree. The test never asks for a save, so the
    // results must have been written by the time the runs end.
    EXPECT_EQ(TreeFixture::Cell(file, 2, "name").toString(), QStringLiteral("New name"));
    // The page without a title leaves the stored name alone, while the check still records its
    // code and date.
    EXPECT_EQ(TreeFixture::Cell(file, 3, "name").toString(), QStringLiteral("dead"));
    EXPECT_EQ(TreeFixture::Cell(file, 2, "checkcode").toInt(), 1);
    EXPECT_EQ(TreeFixture::Cell(file, 3, "checkcode").toInt(), 0);
    EXPECT_GT(TreeFixture::Cell(file, 3, "datecheck").toLongLong(), 0);
}

} // namespace
