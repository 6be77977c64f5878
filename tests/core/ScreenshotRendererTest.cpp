// The screenshot renderer: which links it takes, what it hands the browser, what counts as a
// failure (with a stand-in browser script), and real renders of pages served on 127.0.0.1 by
// the headless Chromium of the machine when there is one.
#include "FakeChromium.h"
#include "LocalHttpServer.h"
#include "TempProgramDirectory.h"

#include "webinfo/ScreenshotRenderer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

TestHttpResponse html(const QByteArray& body)
{
    TestHttpResponse response;
    response.headers = {"Content-Type: text/html; charset=utf-8"};
    response.body = body;
    return response;
}

constexpr QRgb kPageColour = 0xFF3366CC;

bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 4 && std::abs(qGreen(a) - qGreen(b)) <= 4 &&
           std::abs(qBlue(a) - qBlue(b)) <= 4;
}

} // namespace

class ScreenshotRendererTest : public TempProgramDirectory
{
protected:
    QString thumbnail() const { return path(QStringLiteral("thumb.jpg")); }

    LocalHttpServer server;
};

TEST(ScreenshotRenderAddress, TakesOnlyWebLinks)
{
    const struct
    {
        const char* link;
        const char* address; // empty: refused
    } cases[] = {
        {"http://example.com/a", "http://example.com/a"},
        {"HTTPS://example.com/a b", "https://example.com/a%20b"},
        {"http://exa mple.com/", ""},
        {"example.com/page", "http://example.com/page"},
        {"localhost:8080/x", "http://localhost:8080/x"},
        {"-headless", ""},
        {"--remote-debugging-port=9222", ""},
        {"ftp://example.com/file", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"mailto:someone@example.com", ""},
        {"http://-x.example/", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenshotRenderer::RenderAddress(QString::fromUtf8(c.link)), QString::fromUtf8(c.address))
            << c.link;
}

TEST_F(ScreenshotRendererTest, TheBrowserIsFoundOnThePath)
{
    FakeChromium fake("exit 0");
    QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", empty.path().toUtf8());
    EXPECT_FALSE(HtmlSnapRegister());
    qputenv("PATH", (empty.path() + QLatin1Char(':') + fake.dir.path()).toUtf8());
    EXPECT_TRUE(HtmlSnapRegister());
    EXPECT_EQ(ChromiumExecutable(), fake.executable());
    qputenv("PATH", path);
}

TEST_F(ScreenshotRendererTest, RefusedLinksAndErrorAnswersStartNoBrowser)
{
    TestHttpResponse gone;
    gone.status = 404;
    server.route("/gone", gone);
    TestHttpResponse moved;
    moved.status = 302;
    moved.headers = {"Location: /gone"};
    server.route("/moved", moved);
    FakeChromium fake("cp \"$here/page.png\" \"$out\"");
    fake.providePicture(kPageColour);
    ScreenshotRenderer renderer(fake.executable());
    for (const QString& link :
         {QStringLiteral("-x"), QStringLiteral("--headless"), QStringLiteral("ftp://127.0.0.1/x"),
          QStringLiteral("javascript:alert(1)"), server.url(QStringLiteral("/gone")),
          server.url(QStringLiteral("/moved")), server.url(QStringLiteral("/missing"))}) {
        EXPECT_FALSE(renderer.TakeScreenshot(link, thumbnail(), 115, 109)) << link.toStdString();
        EXPECT_FALSE(QFileInfo::exists(thumbnail())) << link.toStdString();
    }
    EXPECT_FALSE(fake.started());
    // Only the web links were asked for, and the redirect followed.
    EXPECT_EQ(server.requests().size(), 4);
}

TEST_F(ScreenshotRendererTest, APageGoesToTheBrowserAfterDoubleDashInAFreshProfileAndIsScaled)
{
    server.route("/page", html("<html></html>"));
    FakeChromium fake("cp \"$here/page.png\" \"$out\"");
    fake.providePicture(kPageColour);
    ScreenshotRenderer renderer(fake.executable());

    ASSERT_TRUE(renderer.TakeScreenshot(server.url(QStringLiteral("/page")), thumbnail(), 60, 45));

    QImageReader reader(thumbnail());
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage picture = reader.read();
    EXPECT_EQ(picture.size(), QSize(60, 45));
    EXPECT_TRUE(near(picture.pixel(30, 22), kPageColour));
    const QStringList args = fake.arguments();
    ASSERT_GE(args.size(), 2);
    EXPECT_EQ(args.mid(args.size() - 2),
              (QStringList{QStringLiteral("--"), server.url(QStringLiteral("/page"))}));
    EXPECT_FALSE(args.contains(QStringLiteral("--no-sandbox")));
    EXPECT_TRUE(args.contains(QStringLiteral("--headless")));
    EXPECT_TRUE(args.contains(QStringLiteral("--no-proxy-server")));
    const QStringList profiles = args.filter(QStringLiteral("--user-data-dir="));
    ASSERT_EQ(profiles.size(), 1);
    const QString profile = profiles.front().mid(QStringLiteral("--user-data-dir=").size());
    EXPECT_FALSE(QFileInfo::exists(profile)); // the render's folder is gone with it
    EXPECT_FALSE(profile.startsWith(QDir::homePath()));
}

TEST_F(ScreenshotRendererTest, AProxyGoesToTheBrowserWithoutItsLogin)
{
    server.route("/page", html("<html></html>"));
    FakeChromium fake("cp \"$here/page.png\" \"$out\"");
    fake.providePicture(kPageColour);
    ScreenshotRenderer renderer(fake.executable());
    // The status check goes through the proxy too: the test server answers it as one.
    renderer.SetProxy(QStringLiteral("127.0.0.1"), QString::number(server.port()), QStringLiteral("user"),
                      QStringLiteral("secret"));
    server.route(server.url(QStringLiteral("/page")).toUtf8(), html("<html></html>"));

    ASSERT_TRUE(renderer.TakeScreenshot(server.url(QStringLiteral("/page")), thumbnail(), 10, 10));

    ASSERT_FALSE(server.requests().isEmpty());
    EXPECT_TRUE(server.requests().front().target.startsWith("http://")); // asked as of a proxy
    const QStringList args = fake.arguments();
    EXPECT_TRUE(args.contains(QStringLiteral("--proxy-server=127.0.0.1:") + QString::number(server.port())));
    EXPECT_TRUE(args.filter(QStringLiteral("secret")).isEmpty());
    EXPECT_TRUE(args.filter(QStringLiteral("user")).filter(QStringLiteral("proxy")).isEmpty());
}

TEST_F(ScreenshotRendererTest, ABrowserThatFailsOrLeavesNoPictureIsAFailure)
{
    server.route("/page", html("<html></html>"));
    const struct
    {
        const char* what;
        QByteArray action;
    } cases[] = {
        {"error exit", "cp \"$here/page.png\" \"$out\"; exit 3"},
        {"no picture", "exit 0"},
        {"no PNG", "printf 'not a picture' > \"$out\""},
        {"killed", "kill -9 $$"},
    };
    writeFile(thumbnail(), "old");
    for (const auto& c : cases) {
        FakeChromium fake(c.action);
        fake.providePicture(kPageColour);
        ScreenshotRenderer renderer(fake.executable());
        EXPECT_FALSE(renderer.TakeScreenshot(server.url(QStringLiteral("/page")), thumbnail(), 60, 45))
            << c.what;
        EXPECT_TRUE(fake.started()) << c.what;
        EXPECT_EQ(readFile(thumbnail()), "old") << c.what;
    }
}

// ---- The real browser ----

class RealChromiumTest : public ScreenshotRendererTest
{
protected:
    void SetUp() override
    {
        ScreenshotRendererTest::SetUp();
        executable = ChromiumExecutable();
        if (executable.isEmpty())
            GTEST_SKIP() << "no Chromium-family browser on PATH";
    }
    QString executable;
};

TEST_F(RealChromiumTest, APageOfOneColourGivesAThumbnailOfThatColourAndSizeWithScriptsOff)
{
    // The script would paint the page red if it ran.
    server.route("/blue", html("<html><body style=\"margin:0;background:#3366cc\">"
                               "<script>document.body.style.background='#ff0000'</script></body></html>"));
    ScreenshotRenderer renderer(executable);

    ASSERT_TRUE(renderer.TakeScreenshot(server.url(QStringLiteral("/blue")), thumbnail(), 115, 109));

    QImageReader reader(thumbnail());
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage picture = reader.read();
    ASSERT_EQ(picture.size(), QSize(115, 109));
    for (const QPoint at : {QPoint(0, 0), QPoint(57, 54), QPoint(114, 108)})
        EXPECT_TRUE(near(picture.pixel(at), kPageColour))
            << at.x() << "," << at.y() << ": " << std::hex << picture.pixel(at);
}

TEST_F(RealChromiumTest, APageThatNeverEndsIsKilledAtTheTimeLimit)
{
    // The headers come at once, so the status check passes; the body never ends.
    TestHttpResponse endless = html("<html><body>");
    endless.endless = true;
    endless.pieceDelayMs = 500;
    server.route("/hang", endless);
    ScreenshotRenderer renderer(executable);
    renderer.SetTimeout(3000);

    EXPECT_FALSE(renderer.TakeScreenshot(server.url(QStringLiteral("/hang")), thumbnail(), 115, 109));

    EXPECT_FALSE(QFileInfo::exists(thumbnail()));
    // Whatever connection the browser had open ended with it.
    EXPECT_TRUE(server.waitUntilIdle(10000));
}
