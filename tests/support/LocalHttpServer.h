#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// What the test server answers on one path.
struct TestHttpResponse
{
    int status = 200;
    // Whole header lines, "Name: value". Content-Length is added from the body unless one is
    // given here (so a test may lie) or the body is endless; "Connection: close" always is.
    QList<QByteArray> headers;
    QByteArray body;
    // Waited before the status line is sent.
    int delayMs = 0;
    // When set, the body is `body` (or "x") repeated to this many bytes.
    qint64 bodySize = -1;
    // The body never ends (no length): it goes on until the client hangs up.
    bool endless = false;
    // Waited between pieces of the body: a slow body.
    int pieceDelayMs = 0;
};

// One request the server received, logged as it arrives.
struct TestHttpRequest
{
    QByteArray method;
    QByteArray target; // as sent: the path with its query
    QList<QByteArray> headers;
    // Filled once the answer is over: body bytes that went out, and whether the client hung
    // up before the body was complete.
    qint64 bodyBytesSent = 0;
    bool clientLeftEarly = false;

    // The value of the first header of that name (any case), or a null array.
    QByteArray header(const QByteArray& name) const;
};

// A real HTTP/1.1 server on 127.0.0.1 at a port the system picks, answering every connection on
// a thread of its own, side by side, from responses the test sets per path (with query).
// Unknown paths get a bare 404. Every connection is closed after its answer.
class LocalHttpServer
{
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    quint16 port() const { return fPort; }
    // "http://127.0.0.1:<port>" followed by path.
    QString url(const QString& path) const;

    void route(const QByteArray& path, const TestHttpResponse& response);

    QList<TestHttpRequest> requests() const;
    // Waits until no connection is being answered (at most timeoutMs); true when idle.
    bool waitUntilIdle(int timeoutMs) const;
    // The most connections that were being answered at one moment.
    int peakConnections() const;

private:
    void serve();
    void answer(int connection);
    // Joins the answering threads that are done (all of them: every one).
    void reapConnections(bool all);
    bool pause(int milliseconds) const;
    TestHttpResponse responseFor(const TestHttpRequest& request) const;

    int fListener = -1;
    quint16 fPort = 0;
    std::atomic<bool> fStop{false};
    mutable std::mutex fMutex;
    mutable std::condition_variable fIdleChanged;
    int fAnswering = 0;
    int fPeak = 0;
    struct TConnection
    {
        std::thread Thread;
        std::shared_ptr<std::atomic<bool>> Done;
    };
    std::vector<TConnection> fConnections; // kept by the accepting thread only
    QMap<QByteArray, TestHttpResponse> fRoutes;
    QList<TestHttpRequest> fRequests;
    std::thread fThread;
};

// `bytes` packed as a gzip stream (RFC 1952).
QByteArray GzipBytes(const QByteArray& bytes);
