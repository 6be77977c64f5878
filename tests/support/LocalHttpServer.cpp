/*
 * Answers HTTP requests from a table of prepared responses, with a thread for each connection. The
 * serving thread accepts, counts the connection and starts its thread; answer then reads the
 * request, logs it, waits if asked, and sends the head and body. Routes, log and counters are
 * shared with the test's thread under fMutex. A test sets its routes before the request arrives,
 * and calls waitUntilIdle before reading how much of a body was sent.
 */
#include "LocalHttpServer.h"

#include "LoopbackSocket.h"

#include <unistd.h>
#include <zlib.h>

#include <chrono>

namespace {

constexpr qsizetype kPiece = 64 * 1024;

bool hasHeader(const QList<QByteArray>& lines, const QByteArray& name)
{
    for (const QByteArray& line : lines)
        if (line.toLower().startsWith(name.toLower() + ':'))
            return true;
    return false;
}

} // namespace

// Names are compared without regard to case and the first match wins; a missing header gives a
// null array.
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
    fListener = LoopbackSocket::Listen(fPort);
    fThread = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer()
{
    // serve joins the connection threads before it returns, so after this join none of them uses
    // the object any more.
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
    // A second response for the same path replaces the first.
    fRoutes.insert(path, response);
}

QList<TestHttpRequest> LocalHttpServer::requests() const
{
    std::lock_guard lock(fMutex);
    return fRequests;
}

bool LocalHttpServer::waitUntilIdle(int timeoutMs) const
{
    std::unique_lock lock(fMutex);
    // True if no connection is being answered, false if the time runs out first. A connection not
    // yet accepted is not counted, so this is also true before the first one.
    return fIdleChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [this] { return fAnswering == 0; });
}

int LocalHttpServer::peakConnections() const
{
    std::lock_guard lock(fMutex);
    return fPeak;
}

void LocalHttpServer::serve()
{
    while (!fStop) {
        const int connection = LoopbackSocket::Accept(fListener);
        if (connection < 0)
            continue;
        {
            std::lock_guard lock(fMutex);
            // Counted here and not in the new thread, so that no moment exists in which a
            // connection is accepted but waitUntilIdle sees none.
            fPeak = std::max(fPeak, ++fAnswering);
        }
        reapConnections(false);
        // Shared by the thread and its list entry, so the flag stays in place when entries move
        // within the list.
        auto done = std::make_shared<std::atomic<bool>>(false);
        fConnections.push_back({std::thread([this, connection, done] {
                                    answer(connection);
                                    ::close(connection);
                                    {
                                        // Comes after the answer is logged and the socket closed,
                                        // so a test woken by the count reaching 0 finds the log
                                        // complete.
                                        std::lock_guard lock(fMutex);
                                        --fAnswering;
                                    }
                                    fIdleChanged.notify_all();
                                    *done = true;
                                }),
                                done});
    }
    // Waits for the remaining threads; they notice fStop by themselves.
    reapConnections(true);
}

void LocalHttpServer::reapConnections(bool all)
{
    std::erase_if(fConnections, [all](TConnection& c) {
        // While serving, only finished threads are joined, so a slow answer does not hold up the
        // next accept.
        if (!all && !c.Done->load())
            return false;
        // A std::thread destroyed before being joined ends the program, so this must precede the
        // erasing.
        c.Thread.join();
        return true;
    });
}

bool LocalHttpServer::pause(int milliseconds) const
{
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
    // Short naps that end at the deadline, so a delay is kept to the millisecond and a
    // stopping server still hangs up soon.
    for (auto now = Clock::now(); !fStop && now < until; now = Clock::now())
        std::this_thread::sleep_for(std::min<Clock::duration>(until - now, std::chrono::milliseconds(5)));
    return !fStop;
}

TestHttpResponse LocalHttpServer::responseFor(const TestHttpRequest& request) const
{
    std::lock_guard lock(fMutex);
    // The whole target must match, query included: a route for "/a" does not answer "/a?b=1". The
    // result is a copy, so changing a route leaves a running answer alone.
    const auto found = fRoutes.constFind(request.target);
    if (found != fRoutes.cend())
        return *found;
    TestHttpResponse missing;
    missing.status = 404;
    return missing;
}

void LocalHttpServer::answer(int connection)
{
    const std::optional<QByteArray> head = LoopbackSocket::ReadHead(connection, fStop);
    if (!head)
        return;
    QList<QByteArray> lines = head->left(head->indexOf("\r\n\r\n")).split('\n');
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
        // An index and not a reference, because requests from other threads may make the list grow
        // and move. Entries are only appended, so the index stays right.
        logIndex = fRequests.size() - 1;
    }

    const TestHttpResponse response = responseFor(request);
    if (!pause(response.delayMs))
        return;
    // A repeated body goes out in large pieces, a slow one piece by piece as given.
    const QByteArray unit = response.body.isEmpty() ? QByteArray("x") : response.body;
    // A body of 1000 bytes is repeated 65 times into a piece of 65000 bytes; one larger than
    // kPiece goes out as it is. The "x" for an empty body avoids a division by zero and gives
    // filler when bodySize asks for bytes.
    const QByteArray piece =
        response.pieceDelayMs > 0 ? unit : unit.repeated(qMax<qsizetype>(1, kPiece / unit.size()));
    // -1 means without end. Otherwise bodySize decides over the body's own length: a 10-byte body
    // with bodySize 25 and a piece delay goes out as 10, 10 and 5 bytes.
    const qint64 total = response.endless         ? -1
                         : response.bodySize >= 0 ? response.bodySize
                                                  : response.body.size();
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " Test\r\n";
    for (const QByteArray& line : response.headers)
        out += line + "\r\n";
    // An endless body has no length to announce. A Content-Length set by the route is kept, even
    // if it differs from what is sent.
    if (total >= 0 && !hasHeader(response.headers, "Content-Length"))
        out += "Content-Length: " + QByteArray::number(total) + "\r\n";
    out += "Connection: close\r\n\r\n";
    bool delivered = LoopbackSocket::SendAll(connection, out.constData(), out.size(), fStop);

    qint64 sent = 0;
    if (request.method != "HEAD") {
        while (delivered && (total < 0 || sent < total) && !fStop) {
            const qsizetype size =
                total < 0 ? piece.size() : qsizetype(qMin<qint64>(piece.size(), total - sent));
            delivered = LoopbackSocket::SendAll(connection, piece.constData(), size, fStop);
            // Counts only pieces sent in full; one that broke off midway adds nothing.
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
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest size the output can reach, so the single deflate call with
    // Z_FINISH has room for everything.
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
