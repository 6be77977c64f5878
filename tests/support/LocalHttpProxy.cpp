/*
 * Accepts connections on one thread and deals with each to its end before taking the next. carry
 * reads and logs the request and checks the login, forward connects to the target and sends the
 * first bytes, and relay then copies both directions until one side closes. The test's thread
 * shares only the log and the credentials with it, both under fMutex, and stops it through fStop.
 */
#include "LocalHttpProxy.h"

#include "LoopbackSocket.h"

#include <QUrl>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The port of a target on 127.0.0.1, or 0 for any other or a malformed target.
quint16 loopbackPort(const TestProxyRequest& request)
{
    // A CONNECT target is just "host:port"; the leading slashes make QUrl read it as a host and
    // port rather than as a scheme or path.
    const QUrl url = request.method == "CONNECT" ? QUrl("//" + QString::fromLatin1(request.target))
                                                 : QUrl(QString::fromLatin1(request.target));
    if (url.host() != QLatin1String("127.0.0.1"))
        return 0;
    // A target without a port gets its scheme's default, 443 for https and 80 otherwise.
    return quint16(url.port(url.scheme() == QLatin1String("https") ? 443 : 80));
}

// The request as the origin server wants it: the path form, without the proxy's own headers.
QByteArray originRequest(const TestProxyRequest& request, const QList<QByteArray>& headerLines)
{
    // A target with the path /a and the query b=1 becomes "GET /a?b=1 HTTP/1.1"; one without a
    // path asks for "/".
    const QUrl url(QString::fromLatin1(request.target));
    QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    if (path.isEmpty())
        path = "/";
    if (url.hasQuery())
        path += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray out = request.method + ' ' + path + " HTTP/1.1\r\n";
    for (const QByteArray& line : headerLines)
        if (!line.toLower().startsWith("proxy-"))
            out += line + "\r\n";
    return out + "\r\n";
}

} // namespace

LocalHttpProxy::LocalHttpProxy()
{
    // Listening comes before the thread starts, so the port is known and open once the constructor
    // returns.
    fListener = LoopbackSocket::Listen(fPort);
    fThread = std::thread([this] { serve(); });
}

LocalHttpProxy::~LocalHttpProxy()
{
    // The thread uses the listener until it sees fStop, so the socket is closed only after the
    // join.
    fStop = true;
    fThread.join();
    ::close(fListener);
}

void LocalHttpProxy::RequireLogin(const QByteArray& user, const QByteArray& pass)
{
    std::lock_guard lock(fMutex);
    // Kept in the form of the header's value, so that carry can compare the bytes directly. While
    // it is empty no login is asked for.
    fCredentials = "Basic " + (user + ':' + pass).toBase64();
}

QList<TestProxyRequest> LocalHttpProxy::requests() const
{
    std::lock_guard lock(fMutex);
    return fRequests;
}

void LocalHttpProxy::serve()
{
    while (!fStop) {
        const int client = LoopbackSocket::Accept(fListener);
        if (client < 0)
            continue;
        carry(client);
        ::close(client);
    }
}

void LocalHttpProxy::carry(int client)
{
    const std::optional<QByteArray> head = LoopbackSocket::ReadHead(client, fStop);
    if (!head)
        return;
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes.
    // After takeFirst only header lines remain.
    QList<QByteArray> lines = head->left(head->indexOf("\r\n\r\n")).split('\n');
    for (QByteArray& line : lines)
        line = line.trimmed();
    const QList<QByteArray> requestLine = lines.takeFirst().split(' ');
    TestProxyRequest request;
    // value() gives an empty array for a missing word, so a short request line is still logged.
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (const QByteArray& line : lines)
        if (line.toLower().startsWith("proxy-authorization:"))
            request.proxyAuthorization = line.mid(line.indexOf(':') + 1).trimmed();
    QByteArray credentials;
    {
        // Copies the credentials and lets go of the lock before forwarding; otherwise requests()
        // would block as long as a tunnel is open.
        std::lock_guard lock(fMutex);
        fRequests.append(request);
        credentials = fCredentials;
    }
    QByteArray refusal;
    if (!credentials.isEmpty() && request.proxyAuthorization != credentials)
        refusal = "HTTP/1.1 407 Login\r\nProxy-Authenticate: Basic realm=\"test\"\r\n";
    else if (!forward(client, request, lines))
        refusal = "HTTP/1.1 502 Unreachable\r\n";
    if (!refusal.isEmpty()) {
        refusal += "Content-Length: 0\r\nConnection: close\r\n\r\n";
        LoopbackSocket::SendAll(client, refusal.constData(), refusal.size(), fStop);
    }
}

bool LocalHttpProxy::forward(int client, const TestProxyRequest& request, const QList<QByteArray>& headerLines)
{
    const quint16 port = loopbackPort(request);
    const int server = port ? LoopbackSocket::Connect(port) : -1;
    if (server < 0)
        return false;
    const QByteArray opening = request.method == "CONNECT" ? QByteArray("HTTP/1.1 200 Tunnel open\r\n\r\n")
                                                           : originRequest(request, headerLines);
    // The client of a CONNECT must hear that the tunnel is open before it sends anything through
    // it, while a plain request goes on to the server.
    const int to = request.method == "CONNECT" ? client : server;
    if (LoopbackSocket::SendAll(to, opening.constData(), opening.size(), fStop))
        relay(client, server);
    ::close(server);
    // True even if sending failed: once connected, the client may have received bytes, and a 502
    // must not follow them.
    return true;
}

// Carries bytes both ways until either side hangs up.
void LocalHttpProxy::relay(int client, int server)
{
    pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    char buffer[65536];
    while (!fStop) {
        if (::poll(ends, 2, LoopbackSocket::kPollMs) <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            // A hang-up is read like data, so bytes still waiting are passed on before recv
            // returns 0.
            if (!(ends[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t got = ::recv(ends[i].fd, buffer, sizeof buffer, 0);
            if (got <= 0 || !LoopbackSocket::SendAll(ends[1 - i].fd, buffer, got, fStop))
                return;
        }
    }
}
