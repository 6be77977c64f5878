#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace {

constexpr int kPollMs = 20;
constexpr qsizetype kMaxRequestHead = 64 * 1024;
constexpr qsizetype kPiece = 64 * 1024;

QByteArray pathOf(const QByteArray& target)
{
    if (!target.startsWith("http://") && !target.startsWith("https://"))
        return target;
    const qsizetype slash = target.indexOf('/', target.indexOf("//") + 2);
    return slash < 0 ? QByteArray("/") : target.mid(slash);
}

bool hasHeader(const QList<QByteArray>& lines, const QByteArray& name)
{
    for (const QByteArray& line : lines)
        if (line.toLower().startsWith(name.toLower() + ':'))
            return true;
    return false;
}

} // namespace

QByteArray TestHttpRequest::header(const QByteArray& name) const
{
    for (const QByteArray& line : headers) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return QByteArray();
}

LocalHttpServer::LocalHttpServer()
{
    fListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (fListener < 0 || ::bind(fListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fListener, 16) != 0 ||
        ::getsockname(fListener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fListener >= 0)
            ::close(fListener);
        throw std::runtime_error("the test HTTP server cannot listen on 127.0.0.1");
    }
    fPort = ntohs(address.sin_port);
    fThread = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer()
{
    fStop = true;
    fThread.join();
    ::close(fListener);
}

QString LocalHttpServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(fPort).arg(path);
}

void LocalHttpServer::route(const QByteArray& path, const TestHttpResponse& response)
{
    std::lock_guard lock(fMutex);
    fRoutes.insert(path, response);
}

void LocalHttpServer::RequireProxyLogin(const QByteArray& user, const QByteArray& pass)
{
    std::lock_guard lock(fMutex);
    fProxyCredentials = "Basic " + (user + ':' + pass).toBase64();
}

QList<TestHttpRequest> LocalHttpServer::requests() const
{
    std::lock_guard lock(fMutex);
    return fRequests;
}

bool LocalHttpServer::waitUntilIdle(int timeoutMs) const
{
    std::unique_lock lock(fMutex);
    return fIdleChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !fBusy; });
}

void LocalHttpServer::serve()
{
    while (!fStop) {
        pollfd waiting{fListener, POLLIN, 0};
        if (::poll(&waiting, 1, kPollMs) <= 0)
            continue;
        const int connection = ::accept4(fListener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        {
            std::lock_guard lock(fMutex);
            fBusy = true;
        }
        // A client that stops reading must not hold the server past its stop.
        const timeval sendTimeout{0, kPollMs * 1000};
        ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
        answer(connection);
        ::close(connection);
        {
            std::lock_guard lock(fMutex);
            fBusy = false;
        }
        fIdleChanged.notify_all();
    }
}

bool LocalHttpServer::pause(int milliseconds) const
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!fStop && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(milliseconds, 5)));
    return !fStop;
}

bool LocalHttpServer::sendAll(int connection, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t sent = ::send(connection, data, size_t(size), MSG_NOSIGNAL);
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) && !fStop)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        size -= sent;
    }
    return true;
}

TestHttpResponse LocalHttpServer::responseFor(const TestHttpRequest& request) const
{
    std::lock_guard lock(fMutex);
    if (!fProxyCredentials.isEmpty() && request.header("Proxy-Authorization") != fProxyCredentials) {
        TestHttpResponse refused;
        refused.status = 407;
        refused.headers = {"Proxy-Authenticate: Basic realm=\"test\""};
        return refused;
    }
    const auto found = fRoutes.constFind(pathOf(request.target));
    if (found != fRoutes.cend())
        return *found;
    TestHttpResponse missing;
    missing.status = 404;
    return missing;
}

void LocalHttpServer::answer(int connection)
{
    QByteArray head;
    while (!head.contains("\r\n\r\n")) {
        pollfd readable{connection, POLLIN, 0};
        if (fStop || head.size() > kMaxRequestHead)
            return;
        if (::poll(&readable, 1, kPollMs) <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0)
            return;
        head.append(buffer, got);
    }
    QList<QByteArray> lines = head.left(head.indexOf("\r\n\r\n")).split('\n');
    for (QByteArray& line : lines)
        line = line.trimmed();
    const QList<QByteArray> requestLine = lines.takeFirst().split(' ');
    TestHttpRequest request;
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    request.headers = lines;
    qsizetype logIndex = 0;
    {
        std::lock_guard lock(fMutex);
        fRequests.append(request);
        logIndex = fRequests.size() - 1;
    }

    const TestHttpResponse response = responseFor(request);
    if (!pause(response.delayMs))
        return;
    // A repeated body goes out in large pieces, a slow one piece by piece as given.
    const QByteArray unit = response.body.isEmpty() ? QByteArray("x") : response.body;
    const QByteArray piece =
        response.pieceDelayMs > 0 ? unit : unit.repeated(qMax<qsizetype>(1, kPiece / unit.size()));
    const qint64 total = response.endless ? -1 : response.bodySize >= 0 ? response.bodySize : response.body.size();
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " Test\r\n";
    for (const QByteArray& line : response.headers)
        out += line + "\r\n";
    if (total >= 0 && !hasHeader(response.headers, "Content-Length"))
        out += "Content-Length: " + QByteArray::number(total) + "\r\n";
    out += "Connection: close\r\n\r\n";
    bool delivered = sendAll(connection, out.constData(), out.size());

    qint64 sent = 0;
    if (request.method != "HEAD") {
        while (delivered && (total < 0 || sent < total) && !fStop) {
            const qsizetype size = total < 0 ? piece.size() : qsizetype(qMin<qint64>(piece.size(), total - sent));
            delivered = sendAll(connection, piece.constData(), size);
            if (delivered)
                sent += size;
            if (delivered && response.pieceDelayMs > 0)
                delivered = pause(response.pieceDelayMs);
        }
    }
    std::lock_guard lock(fMutex);
    fRequests[logIndex].bodyBytesSent = sent;
    fRequests[logIndex].clientLeftEarly = total < 0 || sent < total;
}

QByteArray GzipBytes(const QByteArray& bytes)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))) + 32, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}
