/*
 * Checks how a page is downloaded: redirects, limits, timeouts, gzip, code pages and the proxy. A
 * test first registers answers by path at a local server, then lets GetHTML() drive an HttpClient,
 * and finally compares the returned bytes with the server's request log, which also shows what was
 * not sent. Other tests need no server: they call the helpers for redirects, headers, links and
 * code pages with tables of input and expected result.
 */
#include "LocalHttpProxy.h"
#include "LocalHttpServer.h"
#include "TempProgramDirectory.h"

#include "settings/ProxySettings.h"
#include "webinfo/CodePages.h"
#include "webinfo/HttpClient.h"
#include "webinfo/PageDownload.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// The status stays at the default of the response type, which the tests see as 200.
TestHttpResponse page(const QByteArray& body, const QList<QByteArray>& headers = {})
{
    TestHttpResponse response;
    response.body = body;
    response.headers = headers;
    return response;
}

// An answer without a body, mostly for redirects and errors.
TestHttpResponse answer(int status, const QList<QByteArray>& headers = {})
{
    TestHttpResponse response;
    response.status = status;
    response.headers = headers;
    return response;
}

// Lists the paths in the order of arrival, so a comparison checks both the sequence and that
// nothing else was asked for.
QList<QByteArray> targets(const LocalHttpServer& server)
{
    QList<QByteArray> result;
    for (const TestHttpRequest& request : server.requests())
        result.append(request.target);
    return result;
}

class PageDownloadTest : public ::testing::Test
{
protected:
    // A chain of `redirects` answers below `name`, each naming the next, ending in a page.
    void routeChain(const QByteArray& name, int redirects)
    {
        // The codes repeat in turn, so a chain of 7 answers 301, 302, 307, 404, 301, 302, 307.
        // That makes each chain also test that a 404 with a Location is followed.
        const int codes[] = {301, 302, 307, 404};
        for (int i = 0; i < redirects; ++i)
            server.route(name + QByteArray::number(i),
                         answer(codes[i % 4], {"Location: " + name + QByteArray::number(i + 1)}));
        server.route(name + QByteArray::number(redirects), page("end of " + name));
    }

    // GoogleTest builds the fixture anew for each test, so routes, the request log and client
    // settings do not carry over.
    LocalHttpServer server;
    HttpClient client;
};

// The limit is seen from both sides. The chain of seven needs 1 + 7 = 8 requests and gives its
// page; the chain of eight also ends after 8 requests and gives nothing.
TEST_F(PageDownloadTest, SevenRedirectsAreFollowedAndAnEighthIsNot)
{
    routeChain("/seven/", 7);
    routeChain("/eight/", 8);

    const PageBytes seven = GetHTML(client, server.url("/seven/0"));
    EXPECT_EQ(seven.bytes, "end of /seven/");
    EXPECT_EQ(server.requests().size(), 8);

    const PageBytes eight = GetHTML(client, server.url("/eight/0"));
    EXPECT_TRUE(eight.isEmpty());
    EXPECT_EQ(server.requests().size(), 8 + 8);
    // /eight/7 still answers with a Location, but /eight/8, which holds the page, is never
    // requested.
    EXPECT_EQ(targets(server).last(), "/eight/7");
}

// The third argument is the number of redirects already spent. At 8 the call returns before
// sending; at 7 one request still goes out, which makes 1 in total.
TEST_F(PageDownloadTest, ADepthAlreadySpentSendsNothing)
{
    server.route("/page", page("text"));
    EXPECT_TRUE(GetHTML(client, server.url("/page"), 8).isEmpty());
    EXPECT_EQ(GetHTML(client, server.url("/page"), 7).bytes, "text");
    EXPECT_EQ(server.requests().size(), 1);
}

struct RelativeCase
{
    // The Location value as the server sends it; PORT stands for the port of the running server.
    const char* location;
    // The path at which the page must finally be asked for.
    const char* reached;
};

class RelativeRedirectTest : public PageDownloadTest, public ::testing::WithParamInterface<RelativeCase>
{
};

TEST_P(RelativeRedirectTest, TargetIsResolvedAgainstTheRequestedUrl)
{
    // The port is only known once the server runs, so it cannot be written in the table.
    const QByteArray location = QByteArray(GetParam().location).replace("PORT", QByteArray::number(server.port()));
    server.route("/dir/sub/start?q=1", answer(302, {"Location: " + location}));
    server.route(GetParam().reached, page("reached"));

    EXPECT_EQ(GetHTML(client, server.url("/dir/sub/start?q=1")).bytes, "reached");
    // Exactly two requests: the start page with its query and the resolved target, with no attempt
    // at another path in between.
    EXPECT_EQ(targets(server), (QList<QByteArray>{"/dir/sub/start?q=1", GetParam().reached}));
}

// The base is /dir/sub/start?q=1. "a.html" replaces the last part, "../x" climbs one folder, and
// "?page=2" keeps the path but replaces the query. Blanks around the value are dropped.
INSTANTIATE_TEST_SUITE_P(Forms, RelativeRedirectTest,
                         ::testing::Values(RelativeCase{"a.html", "/dir/sub/a.html"},
                                           RelativeCase{"../x", "/dir/x"},
                                           RelativeCase{"/path?k=v", "/path?k=v"},
                                           RelativeCase{"//127.0.0.1:PORT/p", "/p"},
                                           RelativeCase{"http://127.0.0.1:PORT/abs", "/abs"},
                                           RelativeCase{"?page=2", "/dir/sub/start?page=2"},
                                           RelativeCase{"  /trimmed  ", "/trimmed"}));

// A path alone keeps https, the host and port 8443. "//other.org/p" takes over only the scheme,
// and a full address replaces everything, even if that means going from https to http. A blank in
// the target is percent-encoded.
TEST(RedirectTargetTest, KeepsSchemeHostAndPortOfTheRequest)
{
    const QString from = "https://www.example.com:8443/a/b.html?x=1";
    const struct
    {
        const char* target;
        const char* resolved;
    } cases[] = {
        {"/path", "https://www.example.com:8443/path"},
        {"c.html", "https://www.example.com:8443/a/c.html"},
        {"../up", "https://www.example.com:8443/up"},
        {"//other.org/p", "https://other.org/p"},
        {"http://plain.org/", "http://plain.org/"},
        {"/with space", "https://www.example.com:8443/with%20space"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveRedirect(from, c.target), c.resolved) << c.target;
}

// A server may name any address in its Location, so the scheme is checked for redirects as well as
// for the first link. Otherwise a page could make the program read local files.
TEST_F(PageDownloadTest, OnlyHttpAndHttpsAreEverOpened)
{
    server.route("/to-file", answer(301, {"Location: file:///etc/passwd"}));
    // Points at the test server's own port, where something does listen, so a refused connection
    // cannot be the reason for the empty result.
    server.route("/to-ftp", answer(302, {"Location: ftp://127.0.0.1:" + QByteArray::number(server.port()) + "/x"}));
    server.route("/to-data", answer(307, {"Location: data:text/plain,hello"}));

    for (const char* path : {"/to-file", "/to-ftp", "/to-data"})
        EXPECT_TRUE(GetHTML(client, server.url(path)).isEmpty()) << path;
    // Each redirect was received and then dropped, with no further request.
    EXPECT_EQ(targets(server), (QList<QByteArray>{"/to-file", "/to-ftp", "/to-data"}));

    for (const char* link : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://127.0.0.1/", "/relative", ""}) {
        EXPECT_FALSE(client.HTTPMethod("GET", link)) << link;
        // -1 means that there is no response at all, as opposed to a status sent by a server. The
        // last two links have no scheme and are refused as well.
        EXPECT_EQ(client.ResultCode(), -1);
        EXPECT_TRUE(client.Document().isEmpty());
    }
}

// A 404 with a Location counts as a redirect. Content-Location is a different header and must not
// be matched by its ending, so /gone ends there. /nowhere has no route, and the server answers 404
// by itself.
TEST_F(PageDownloadTest, NotFoundFollowsItsLocationOrEndsWithoutAnotherRequest)
{
    server.route("/moved", answer(404, {"Location: /found"}));
    server.route("/found", page("found"));
    server.route("/gone", answer(404, {"Content-Location: /found"}));

    EXPECT_EQ(GetHTML(client, server.url("/moved")).bytes, "found");
    EXPECT_TRUE(GetHTML(client, server.url("/gone")).isEmpty());
    EXPECT_TRUE(GetHTML(client, server.url("/nowhere")).isEmpty());
    EXPECT_EQ(targets(server), (QList<QByteArray>{"/moved", "/found", "/gone", "/nowhere"}));
}

// 303 and 308 are redirects in HTTP but are not followed here, and 201 is a success whose body is
// still not used. Each answer has both a Location and a body, so either mistake would show.
TEST_F(PageDownloadTest, OtherStatusCodesGiveNothingAndAreNotFollowed)
{
    for (const int status : {303, 308, 201, 204, 403, 500}) {
        const QByteArray path = "/status" + QByteArray::number(status);
        TestHttpResponse response = answer(status, {"Location: /found"});
        response.body = "body of " + path;
        server.route(path, response);
        EXPECT_TRUE(GetHTML(client, server.url(path)).isEmpty()) << status;
        EXPECT_EQ(targets(server).last(), path);
    }
    // Six statuses and six requests, so /found was never asked for.
    EXPECT_EQ(server.requests().size(), 6);
}

// Unpacking depends on the Content-Encoding header alone. The word gzip in another header or in
// the content type leaves the body as it came.
TEST_F(PageDownloadTest, GzipBodiesAreUnpackedByTheContentEncodingHeaderOnly)
{
    const QByteArray text = "<html><title>packed</title></html>";
    server.route("/gzip", page(GzipBytes(text), {"Content-Encoding: gzip"}));
    server.route("/gzip-upper", page(GzipBytes(text), {"CONTENT-ENCODING:  GZIP "}));
    // The header promises gzip but the body is plain text. The result is empty; the raw bytes are
    // not passed on as a page.
    server.route("/not-gzip", page(text, {"Content-Encoding: gzip"}));
    server.route("/mentions-gzip", page(text, {"Content-Type: text/html", "X-Note: gzip elsewhere"}));
    server.route("/gzip-type", page(text, {"Content-Type: application/x-gzip"}));

    EXPECT_EQ(GetHTML(client, server.url("/gzip")).bytes, text);
    EXPECT_EQ(GetHTML(client, server.url("/gzip-upper")).bytes, text);
    EXPECT_TRUE(GetHTML(client, server.url("/not-gzip")).isEmpty());
    EXPECT_EQ(GetHTML(client, server.url("/mentions-gzip")).bytes, text);
    EXPECT_EQ(GetHTML(client, server.url("/gzip-type")).bytes, text);
    // Nothing asks for compression: a server that packs anyway is unpacked by us alone.
    EXPECT_TRUE(server.requests().first().header("Accept-Encoding").isNull());
}

struct CharsetCase
{
    // Becomes part of the test's name, so it must be unique and made of letters and digits without
    // blanks.
    const char* name;
    QList<QByteArray> headers;
    QByteArray body;
    // The Windows number of the code page, for example 65001 for UTF-8.
    int codePage;
};

class CharsetTest : public PageDownloadTest, public ::testing::WithParamInterface<CharsetCase>
{
};

// GetHTML() returns the body undecoded, with the code page beside it; decoding is left to the
// caller.
TEST_P(CharsetTest, CodePageComesFromTheMetaTagBeforeTheHeader)
{
    server.route("/page", page(GetParam().body, GetParam().headers));
    const PageBytes result = GetHTML(client, server.url("/page"));
    EXPECT_EQ(result.bytes, GetParam().body);
    EXPECT_EQ(result.codePage, GetParam().codePage);
}

const QByteArray kCyrillic1251 = "\xcf\xf0\xe8\xe2\xe5\xf2"; // "Привет"

// A meta tag with http-equiv decides before the header. If it names an unknown charset, the result
// is UTF-8 and not the header's windows-1251. The short HTML5 form is not read, so that case also
// gives 65001. The tag is found in any letter case and across line breaks.
INSTANTIATE_TEST_SUITE_P(
    Table, CharsetTest,
    ::testing::Values(
        CharsetCase{"MetaWinsOverHeader",
                    {"Content-Type: text/html; charset=ISO-8859-1"},
                    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
                    "</head><title>" + kCyrillic1251 + "</title></html>",
                    1251},
        CharsetCase{"NoCharsetAnywhere", {"Content-Type: text/html"}, "<html>plain</html>", 65001},
        CharsetCase{"NoContentType", {}, "<html>plain</html>", 65001},
        CharsetCase{"Html5MetaIsNotRead", {}, "<meta charset=\"windows-1251\"><p>x</p>", 65001},
        CharsetCase{"HeaderWindows1252AnyCase", {"Content-Type: text/html; charset=WINDOWS-1252"}, "x", 1252},
        CharsetCase{"HeaderWindows1252Mixed", {"content-type: text/html;charset=Windows-1252"}, "x", 1252},
        CharsetCase{"QuotedHeaderCharset", {"Content-Type: text/html; charset=\"koi8-r\"; format=x"}, "x", 20866},
        CharsetCase{"UnknownMetaFallsBackToUtf8",
                    {"Content-Type: text/html; charset=windows-1251"},
                    "<meta http-equiv=\"content-type\" content=\"text/html; charset=x-unheard-of\">",
                    65001},
        CharsetCase{"MetaAcrossLines",
                    {},
                    "<META\nHTTP-EQUIV=\"Content-Type\"\nCONTENT=\"text/html; CHARSET=Shift_JIS\">",
                    932}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses the reported number for decoding. With the header's ISO-8859-1 the same six bytes would
// become accented Latin letters.
TEST_F(PageDownloadTest, TheDeclaredCodePageDecodesThePage)
{
    server.route("/ru", page("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">" +
                                 kCyrillic1251,
                             {"Content-Type: text/html; charset=ISO-8859-1"}));
    // The page begins with the meta tag, which is why only its end is compared.
    const PageBytes result = GetHTML(client, server.url("/ru"));
    ASSERT_EQ(result.codePage, 1251);
    EXPECT_TRUE(DecodeCodePage(result.bytes, result.codePage).endsWith(QString::fromUtf8("Привет")));
}

// One body has a known length far above the limit, the other has no end. Both must give exactly
// kPageLimit bytes, and the client must hang up instead of reading the rest.
TEST_F(PageDownloadTest, AHugeBodyIsCutAtTheLimitAndTheTransferStopsThere)
{
    TestHttpResponse huge = page("<html>" + QByteArray(1000, 'a'));
    huge.bodySize = 50 * kMiB;
    server.route("/huge", huge);
    TestHttpResponse endless = page("more ");
    endless.endless = true;
    server.route("/endless", endless);

    for (const char* path : {"/huge", "/endless"}) {
        const PageBytes result = GetHTML(client, server.url(path));
        EXPECT_EQ(result.bytes.size(), kPageLimit) << path;
        // The server notices the closed connection a little later than the client returns. Without
        // the wait, the log entry read next could still be unfinished.
        ASSERT_TRUE(server.waitUntilIdle(10000));
        const TestHttpRequest seen = server.requests().last();
        EXPECT_TRUE(seen.clientLeftEarly) << path;
        // Leaves ample room for data already in the socket buffers, yet stays well below the 50
        // MiB of the first body.
        EXPECT_LT(seen.bodyBytesSent, 20 * kMiB) << path;
    }
    EXPECT_TRUE(GetHTML(client, server.url("/huge")).bytes.startsWith("<html>aaa"));
}

// The limit applies twice: to the bytes received and to what they unpack to. 10 MiB of blanks pack
// into a small body that arrives whole, so only the second limit can cut it.
TEST_F(PageDownloadTest, UnpackedBodiesAreCutAtTheLimitToo)
{
    server.route("/bomb", page(GzipBytes(QByteArray(10 * kMiB, ' ')), {"Content-Encoding: gzip"}));
    // A gzip body longer than the limit arrives cut; what it unpacks to is still the page.
    QByteArray noisy(3 * kMiB, Qt::Uninitialized);
    // Random bytes hardly compress, so the packed body stays above the limit, which the ASSERT
    // below confirms. The fixed seed gives the same bytes on each run. 3 MiB divides evenly by 4,
    // so the whole array is filled.
    QRandomGenerator(42).fillRange(reinterpret_cast<quint32*>(noisy.data()), noisy.size() / 4);
    const QByteArray packed = GzipBytes(noisy);
    ASSERT_GT(packed.size(), kPageLimit);
    server.route("/cut-gzip", page(packed, {"Content-Encoding: gzip"}));

    EXPECT_EQ(GetHTML(client, server.url("/bomb")).bytes, QByteArray(kPageLimit, ' '));
    const QByteArray cut = GetHTML(client, server.url("/cut-gzip")).bytes;
    // An empty result would pass the startsWith() check as well, so the size is tested first.
    EXPECT_GT(cut.size(), 0);
    EXPECT_TRUE(noisy.startsWith(cut));
}

// The counterpart of the cut body above: here the stream ends early although the transfer was
// complete and below the limit. That is damage, and nothing of it is returned.
TEST_F(PageDownloadTest, ADamagedGzipStreamThatArrivedWholeGivesNothing)
{
    QByteArray packed = GzipBytes(QByteArray(100000, 'z'));
    packed.chop(packed.size() / 2);
    server.route("/short-gzip", page(packed, {"Content-Encoding: gzip"}));
    EXPECT_TRUE(GetHTML(client, server.url("/short-gzip")).isEmpty());
}

// Two kinds of slowness: an answer that starts too late, and one that keeps sending without end.
TEST_F(PageDownloadTest, SlowAnswersRunIntoTheTimeout)
{
    TestHttpResponse late = page("late");
    late.delayMs = 3000;
    server.route("/late", late);
    TestHttpResponse dribble = page("d");
    dribble.endless = true;
    // A piece comes every 50 ms, far more often than the timeout of 300 ms. The timeout must
    // therefore limit the whole transfer and not just the pause between two pieces, and what had
    // arrived by then is dropped.
    dribble.pieceDelayMs = 50;
    server.route("/dribble", dribble);

    client.SetTimeout(300);
    EXPECT_TRUE(GetHTML(client, server.url("/dribble")).isEmpty());
    EXPECT_TRUE(GetHTML(client, server.url("/late")).isEmpty());
    EXPECT_FALSE(client.HTTPMethod("GET", server.url("/late")));
}

class HttpClientTest : public PageDownloadTest
{
};

// Header lines are kept as sent and in order, including the two that the server adds itself. Each
// request replaces the result of the one before.
TEST_F(HttpClientTest, KeepsStatusHeaderLinesAndBodyOfTheLastResponse)
{
    server.route("/page", page("hello", {"Content-Type: text/plain", "X-Two: a, b"}));
    ASSERT_TRUE(client.HTTPMethod("GET", server.url("/page")));
    EXPECT_EQ(client.ResultCode(), 200);
    EXPECT_EQ(client.Document(), "hello");
    EXPECT_FALSE(client.BodyCut());
    const QStringList expected = {"Content-Type: text/plain", "X-Two: a, b", "Content-Length: 5",
                                  "Connection: close"};
    EXPECT_EQ(client.Headers(), expected);

    // HTTPMethod() returns true once an answer has arrived, whatever its status, so a 404 has to
    // be read from ResultCode().
    ASSERT_TRUE(client.HTTPMethod("HEAD", server.url("/nowhere")));
    EXPECT_EQ(client.ResultCode(), 404);
    EXPECT_EQ(client.Headers(), (QStringList{"Content-Length: 0", "Connection: close"}));
    EXPECT_TRUE(client.Document().isEmpty());
    EXPECT_EQ(server.requests().last().method, "HEAD");

    // POST is refused. The GET after it fills the client again, so that Clear() has something to
    // remove.
    EXPECT_FALSE(client.HTTPMethod("POST", server.url("/page")));
    client.HTTPMethod("GET", server.url("/page"));
    client.Clear();
    EXPECT_EQ(client.ResultCode(), -1);
    EXPECT_TRUE(client.Headers().isEmpty());
    EXPECT_TRUE(client.Document().isEmpty());
}

// Both requests use the same client, so a cookie kept from the first answer would show up in the
// second request.
TEST_F(HttpClientTest, SendsNoCookieUserAgentOrEncodingOfItsOwn)
{
    server.route("/set", page("x", {"Set-Cookie: session=42; Path=/"}));
    server.route("/next", page("y"));
    client.HTTPMethod("GET", server.url("/set"));
    client.HTTPMethod("GET", server.url("/next"));
    for (const TestHttpRequest& request : server.requests()) {
        EXPECT_TRUE(request.header("Cookie").isNull());
        EXPECT_TRUE(request.header("User-Agent").isNull());
        EXPECT_TRUE(request.header("Accept-Encoding").isNull());
    }
}

// The settings stay with the client from one request to the next. Stopping at 1 MiB of 8 marks the
// body as cut; a limit equal to the size of the body does not.
TEST_F(HttpClientTest, BodyLimitAndHeadersOnlyStopTheTransferEarly)
{
    TestHttpResponse big = page("0123456789");
    big.bodySize = 8 * kMiB;
    server.route("/big", big);

    client.SetBodyLimit(kMiB);
    ASSERT_TRUE(client.HTTPMethod("GET", server.url("/big")));
    EXPECT_EQ(client.Document().size(), kMiB);
    EXPECT_TRUE(client.BodyCut());
    client.SetBodyLimit(8 * kMiB);
    ASSERT_TRUE(client.HTTPMethod("GET", server.url("/big")));
    EXPECT_EQ(client.Document().size(), 8 * kMiB);
    EXPECT_FALSE(client.BodyCut());
    // Ends the transfer after the headers, but the request is still a GET, as the last check
    // shows. The length announced is 8 * 1024 * 1024 = 8388608.
    client.SetHeadersOnly(true);
    ASSERT_TRUE(client.HTTPMethod("GET", server.url("/big")));
    EXPECT_EQ(client.ResultCode(), 200);
    EXPECT_TRUE(client.Headers().contains("Content-Length: 8388608"));
    EXPECT_TRUE(client.Document().isEmpty());
    // clientLeftEarly can only be relied on once the server has finished with the connection.
    ASSERT_TRUE(server.waitUntilIdle(10000));
    EXPECT_TRUE(server.requests().last().clientLeftEarly);
    EXPECT_EQ(server.requests().last().method, "GET");
}

// Two local servers stand in a row: the proxy, which demands a login, and the origin, which has
// the page. The log of each shows which way a request took.
class ProxyDownloadTest : public TempProgramDirectory
{
protected:
    void SetUp() override
    {
        TempProgramDirectory::SetUp();
        settings = std::make_unique<ProxySettings>(path("Proxy.ini"));
        settings->SetHost("127.0.0.1");
        settings->SetPort(QString::number(proxy.port()));
        settings->SetUser("anna");
        // The password contains a colon on purpose. Basic authentication joins user and password
        // with a colon, and only the first one separates them.
        ASSERT_TRUE(settings->SetPass("s3cret:pass"));
        proxy.RequireLogin("anna", "s3cret:pass");
        origin.route("/page?q=1", page("through the proxy"));
    }

    LocalHttpServer origin;
    LocalHttpProxy proxy;
    // Made in SetUp(), since the path of its file in the temporary folder is not known earlier.
    std::unique_ptr<ProxySettings> settings;
};

TEST_F(ProxyDownloadTest, RequestsGoThroughTheProxyWithTheStoredLogin)
{
    settings->SetUseProxy(true);
    HttpClient client;
    client.UseProxySettings(*settings);

    EXPECT_EQ(GetHTML(client, origin.url("/page?q=1")).bytes, "through the proxy");
    ASSERT_EQ(proxy.requests().size(), 1);
    // For plain http the proxy is given the full address, while the origin sees only path and
    // query.
    EXPECT_EQ(proxy.requests().first().target, origin.url("/page?q=1").toLatin1());
    EXPECT_EQ(proxy.requests().first().proxyAuthorization, "Basic " + QByteArray("anna:s3cret:pass").toBase64());
    ASSERT_EQ(origin.requests().size(), 1);
    EXPECT_EQ(origin.requests().first().target, "/page?q=1");

    // https goes through the proxy's tunnel; nothing answers at the far end here.
    EXPECT_TRUE(GetHTML(client, "https://127.0.0.1:1/").isEmpty());
    ASSERT_EQ(proxy.requests().size(), 2);
    // For https the client asks for a tunnel to host and port, so the proxy never learns the path.
    // The login has to go with this request too.
    EXPECT_EQ(proxy.requests().last().method, "CONNECT");
    EXPECT_EQ(proxy.requests().last().target, "127.0.0.1:1");
    EXPECT_EQ(proxy.requests().last().proxyAuthorization, proxy.requests().first().proxyAuthorization);
}

TEST_F(ProxyDownloadTest, AWrongPasswordIsRefusedAndAnUnusedProxyIsNotAsked)
{
    settings->SetUseProxy(true);
    settings->SetPass("wrong");
    HttpClient refused;
    refused.UseProxySettings(*settings);
    EXPECT_TRUE(GetHTML(refused, origin.url("/page?q=1")).isEmpty());
    // 407 is the proxy's demand for a login. It answers in place of the origin, which therefore
    // has no request.
    EXPECT_EQ(refused.ResultCode(), 407);
    EXPECT_TRUE(origin.requests().isEmpty());

    // Host, port and the wrong password stay in the settings; with the switch off none of them is
    // used, so the proxy's count stays at 1.
    settings->SetUseProxy(false);
    HttpClient client;
    client.UseProxySettings(*settings);
    EXPECT_EQ(GetHTML(client, origin.url("/page?q=1")).bytes, "through the proxy");
    EXPECT_EQ(origin.requests().size(), 1);
    EXPECT_EQ(proxy.requests().size(), 1);
}

TEST_F(PageDownloadTest, WorkersDownloadAtTheSameTimeEachWithItsOwnClient)
{
    for (int i = 0; i < 5; ++i)
        server.route("/w" + QByteArray::number(i), page("page " + QByteArray::number(i)));
    // Sized before the threads start, so each one writes to its own element and needs no lock.
    std::vector<QByteArray> results(5);
    std::vector<std::thread> workers;
    // The index is captured by value, because the loop changes it while the threads run. The rest
    // is captured by reference and stays alive until the threads are joined.
    for (int i = 0; i < 5; ++i)
        workers.emplace_back([&, i] {
            // A client holds the state of its last response, so each thread has its own.
            HttpClient own;
            results[i] = GetHTML(own, server.url("/w" + QString::number(i))).bytes;
        });
    // The results may only be read after this, and destroying a thread that was not joined would
    // end the program.
    for (std::thread& worker : workers)
        worker.join();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(results[i], "page " + QByteArray::number(i));
}

// Each row runs through three functions. The columns a row is not about hold what they return when
// nothing is found: "utf-8", false and an empty string.
struct HeaderCase
{
    QStringList headers;
    const char* charset;
    bool gzip;
    const char* location;
};

class HeaderHelpersTest : public ::testing::TestWithParam<HeaderCase>
{
};

TEST_P(HeaderHelpersTest, MatchHeadersByName)
{
    EXPECT_EQ(GetCharset(GetParam().headers), GetParam().charset);
    EXPECT_EQ(IsGZip(GetParam().headers), GetParam().gzip);
    EXPECT_EQ(GetRedirectURL(GetParam().headers), GetParam().location);
}

// Of two Content-Type lines the later one counts, even without a charset, so big5 is forgotten.
// gzip must be the last encoding in the list: "identity, GZip" counts, "gzip, br" does not. A
// Location ending in two slashes loses one, while a single "/" stays.
INSTANTIATE_TEST_SUITE_P(
    Table, HeaderHelpersTest,
    ::testing::Values(
        HeaderCase{{}, "utf-8", false, ""},
        HeaderCase{{"Content-Type: text/html; charset=UTF-8"}, "utf-8", false, ""},
        HeaderCase{{"content-type: text/html; Charset=\"Windows-1251\""}, "windows-1251", false, ""},
        HeaderCase{{"Content-Type: text/html; charset=koi8-r; x=y"}, "koi8-r", false, ""},
        HeaderCase{{"Content-Type: text/html"}, "utf-8", false, ""},
        HeaderCase{{"Content-Type: text/html; charset=big5", "Content-Type: text/plain"}, "utf-8", false, ""},
        HeaderCase{{"X-Content-Type-Options: nosniff; a=b", "Content-Type: text/html; charset=gb2312"}, "gb2312", false, ""},
        HeaderCase{{"Content-Encoding: gzip"}, "utf-8", true, ""},
        HeaderCase{{"Content-Encoding: x-gzip"}, "utf-8", true, ""},
        HeaderCase{{"Content-Encoding: identity, GZip"}, "utf-8", true, ""},
        HeaderCase{{"Content-Encoding: gzip, br"}, "utf-8", false, ""},
        HeaderCase{{"Content-Encoding: deflate"}, "utf-8", false, ""},
        HeaderCase{{"Content-Type: application/gzip", "X-Gzip: gzip"}, "utf-8", false, ""},
        HeaderCase{{"Location: http://a.org/x"}, "utf-8", false, "http://a.org/x"},
        HeaderCase{{"LOCATION:   /rel  "}, "utf-8", false, "/rel"},
        HeaderCase{{"Content-Location: /cl"}, "utf-8", false, ""},
        HeaderCase{{"X-Location: /x", "location: /second"}, "utf-8", false, "/second"},
        HeaderCase{{"Location: http://a.org//"}, "utf-8", false, "http://a.org/"},
        HeaderCase{{"Location: /"}, "utf-8", false, "/"}));

// Returns an index into the list. The whole name has to match, in any letter case: "Location"
// skips Content-Location at 0 and gives 2, "loc" gives -1.
TEST(HeaderHelpers, FoundLocationStrNumFindsTheFirstHeaderOfThatName)
{
    const QStringList headers = {"Content-Location: /a", "Date: today", "location: /b", "Location: /c"};
    EXPECT_EQ(FoundLocationStrNum(headers, "Location"), 2);
    EXPECT_EQ(FoundLocationStrNum(headers, "date"), 1);
    EXPECT_EQ(FoundLocationStrNum(headers, "loc"), -1);
    EXPECT_EQ(FoundLocationStrNum({}, "location"), -1);
}

// "httpbin.org" shows that starting with "http" is not enough to count as having a scheme. A link
// that has one is returned unchanged, including its letter case.
TEST(HeaderHelpers, HTTPCheckPutsHttpInFrontOfLinksWithoutAScheme)
{
    const struct
    {
        const char* link;
        const char* checked;
    } cases[] = {
        {"example.com/a", "http://example.com/a"},
        {"HTTPS://EXAMPLE.COM/", "HTTPS://EXAMPLE.COM/"},
        {"http://x.org", "http://x.org"},
        {"Http://x.org", "Http://x.org"},
        {"httpbin.org/get", "http://httpbin.org/get"},
        {"www.site.org", "http://www.site.org"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HTTPCheck(c.link), c.checked) << c.link;
}

// Letter case does not matter, but otherwise the name must be exact: "utf8" without the hyphen and
// a name with a blank at the end give -1.
TEST(CodePages, NamesResolveToTheWindowsCodePageNumbers)
{
    const struct
    {
        const char* name;
        int codePage;
    } cases[] = {
        {"IBM037", 37},          {"ibm037", 37},           {"windows-1251", 1251},
        {"WINDOWS-1252", 1252},  {"koi8-r", 20866},        {"iso-8859-1", 28591},
        {"Shift_JIS", 932},      {"gb2312", 936},          {"big5", 950},
        {"euc-kr", 51949},       {"utf-7", 65000},         {"UTF-8", 65001},
        {"iso-2022-jp", 50220},  {"csISO2022JP", 50221},   {"ks_c_5601-1987", 949},
        {"euc-jp", 20932},       {"x-mac-cyrillic", 10007}, {"iso-8859-15", 28605},
        {"utf8", -1},            {"", -1},                 {"windows-1251 ", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetNumberCodePage(c.name), c.codePage) << c.name;
}

// The second value may be -1, as GetNumberCodePage() returns for an unknown name, or a page
// without a converter; both are then read as UTF-8. A byte with no meaning in the chosen page,
// such as 81 in Windows-1252, becomes U+FFFD.
TEST(CodePages, DecodeWithTheCodePageOrFallBackToUtf8)
{
    const struct
    {
        QByteArray bytes;
        int codePage;
        const char* text;
    } cases[] = {
        {"\xcf\xf0\xe8\xe2\xe5\xf2", 1251, "Привет"},
        {"\xf0\xd2\xc9\xd7\xc5\xd4", 20866, "Привет"},
        {"caf\xe9 \x80", 1252, "café €"},
        {"caf\xe9", 28591, "café"},
        {"\x93\xfa\x96\x7b", 932, "日本"},
        {"\xc8\xd5\xb1\xbe", 936, "日本"},
        {"caf\xc3\xa9", 65001, "café"},
        {"caf\xc3\xa9", -1, "café"},
        {"caf\xc3\xa9", 20105, "café"}, // no converter on this system
        {QByteArray("a\0b", 3), 1200, "a\xef\xbf\xbd"}, // UTF-16LE: "a" and a lone byte
        {"\x81", 1252, "\xef\xbf\xbd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeCodePage(c.bytes, c.codePage), QString::fromUtf8(c.text)) << c.codePage;
}

} // namespace
