// The screenshot run through the web-info runner, with a stand-in browser on PATH and pages
// of a server on 127.0.0.1: which links it takes in which order, what it counts, deleted
// nodes, and stopping while a page renders.
#include "FakeChromium.h"
#include "LocalHttpServer.h"
#include "TreePersistenceFixture.h"

#include "common/Globals.h"
#include "webinfo/ScreenshotThread.h"
#include "webinfo/ThumbnailFile.h"
#include "webinfo/WebInfoRunner.h"
#include "webinfo/WebInfoRuns.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImageReader>
#include <QTimer>

namespace {

TestHttpResponse page()
{
    TestHttpResponse response;
    response.headers = {"Content-Type: text/html"};
    response.body = "<html></html>";
    return response;
}

} // namespace

class ScreenshotRunTest : public TreePersistenceTest
{
protected:
    void SetUp() override
    {
        TreePersistenceTest::SetUp();
        QDir().mkpath(ThumbnailFolder);
        runner = std::make_unique<WebInfoRunner>(tree.get(), store());
        top = add(nullptr, QStringLiteral("Top"), true);
        path = qgetenv("PATH");
    }
    void TearDown() override
    {
        runner.reset();
        qputenv("PATH", path);
        TreePersistenceTest::TearDown();
    }

    // Puts the stand-in first on PATH, where the run looks for a browser.
    void use(const FakeChromium& fake) { qputenv("PATH", fake.dir.path().toUtf8() + ':' + path); }

    TreeNode* link(TreeNode* parent, const QString& at)
    {
        return add(parent, at, false, server.url(at));
    }

    bool runToEnd(const QList<TreeNode*>& nodes)
    {
        QEventLoop loop;
        bool finished = false;
        const auto connection =
            QObject::connect(runner.get(), &WebInfoRunner::runFinished, &loop, [&](WebInfoKind kind) {
                finished = kind == WebInfoKind::Screenshot;
                if (finished)
                    loop.quit();
            });
        if (!runner->Start(WebInfoKind::Screenshot, nodes))
            return false;
        if (!finished)
            loop.exec();
        QObject::disconnect(connection);
        return finished;
    }

    // The addresses the stand-in was started for, in order.
    static QStringList rendered(const FakeChromium& fake)
    {
        QStringList addresses;
        const QStringList args = fake.arguments();
        for (qsizetype i = 0; i + 1 < args.size(); ++i)
            if (args.at(i) == QLatin1String("--"))
                addresses << args.at(i + 1);
        return addresses;
    }

    LocalHttpServer server;
    std::unique_ptr<WebInfoRunner> runner;
    TreeNode* top = nullptr;
    QByteArray path;
};

TEST_F(ScreenshotRunTest, TakesTheLinksDepthFirstCountsThemAndWritesTheThumbnails)
{
    FakeChromium fake("cp \"$here/page.png\" \"$out\"");
    fake.providePicture(0xFF808080);
    use(fake);
    server.route("/a", page());
    server.route("/b", page());
    server.route("/c", page());
    TreeNode* sub = add(top, QStringLiteral("Sub"), true);
    TreeNode* b = link(sub, QStringLiteral("/b"));
    TreeNode* a = link(top, QStringLiteral("/a"));
    TreeNode* gone = link(top, QStringLiteral("/gone"));
    TreeNode* c = link(nullptr, QStringLiteral("/c"));
    QList<TreeNode*> applied;
    QObject::connect(runner.get(), &WebInfoRunner::resultApplied,
                     [&](WebInfoKind kind, TreeNode* node) {
                         if (kind == WebInfoKind::Screenshot)
                             applied << node;
                     });

    ASSERT_TRUE(runToEnd({top, c}));

    EXPECT_EQ(rendered(fake), (QStringList{server.url("/b"), server.url("/a"), server.url("/c")}));
    EXPECT_EQ(applied, (QList<TreeNode*>{b, a, c}));
    const WebInfoStatistics& stats = runner->Statistics();
    EXPECT_EQ(stats.TotalSelected(WebInfoKind::Screenshot), 4);
    EXPECT_EQ(stats.OK(WebInfoKind::Screenshot), 3);
    EXPECT_EQ(stats.Unsuccessful(WebInfoKind::Screenshot), QList<TreeNode*>{gone});
    for (const TreeNode* node : {a, b, c}) {
        const QString file = ThumbnailFile(node->Record()->Link());
        EXPECT_TRUE(file.startsWith(ThumbnailFolder));
        EXPECT_EQ(QImageReader(file).size(), QSize(115, 109)) << file.toStdString();
    }
    EXPECT_FALSE(runner->Active(WebInfoKind::Screenshot));
    EXPECT_FALSE(WebInfoRuns::Instance().AnyRunActive());
}

TEST_F(ScreenshotRunTest, StoppingAbandonsThePageUnderWayAndTheRestOfTheWalk)
{
    FakeChromium fake("exec sleep 600");
    use(fake);
    server.route("/a", page());
    server.route("/b", page());
    link(top, QStringLiteral("/a"));
    link(top, QStringLiteral("/b"));
    // Stops the run as soon as the browser has been started.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (fake.started()) {
            poll.stop();
            runner->Stop(WebInfoKind::Screenshot);
        }
    });
    poll.start(20);

    ASSERT_TRUE(runToEnd({top}));

    EXPECT_EQ(rendered(fake), QStringList{server.url("/a")});
    const WebInfoStatistics& stats = runner->Statistics();
    EXPECT_EQ(stats.TotalSelected(WebInfoKind::Screenshot), 2);
    EXPECT_EQ(stats.OK(WebInfoKind::Screenshot), 0);
    EXPECT_TRUE(stats.Unsuccessful(WebInfoKind::Screenshot).isEmpty());
}

TEST_F(ScreenshotRunTest, ANodeDeletedWhileItsPageRendersGetsNoResult)
{
    FakeChromium fake("while [ ! -e \"$here/go\" ]; do sleep 0.05; done; cp \"$here/page.png\" \"$out\"");
    fake.providePicture(0xFF808080);
    use(fake);
    server.route("/a", page());
    TreeNode* a = link(top, QStringLiteral("/a"));
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (fake.started()) {
            poll.stop();
            tree->DeleteNode(a);
            QFile go(fake.dir.filePath(QStringLiteral("go")));
            go.open(QIODevice::WriteOnly);
        }
    });
    poll.start(20);

    ASSERT_TRUE(runToEnd({top}));

    EXPECT_EQ(runner->Statistics().TotalSelected(WebInfoKind::Screenshot), 1);
    EXPECT_EQ(runner->Statistics().OK(WebInfoKind::Screenshot), 0);
    EXPECT_TRUE(runner->Statistics().Unsuccessful(WebInfoKind::Screenshot).isEmpty());
}
