#pragma once

#include <QByteArray>
#include <QList>

#include <atomic>
#include <mutex>
#include <thread>

// A request the proxy was asked to carry.
struct TestProxyRequest
{
    QByteArray method;
    QByteArray target; // the absolute URL, or "host:port" of a CONNECT
    QByteArray proxyAuthorization;
};

// A small forwarding HTTP proxy on 127.0.0.1 at a port the system picks, on a thread of its
// own, one connection at a time. It carries requests in the absolute form ("GET http://...")
// and CONNECT tunnels, to servers on 127.0.0.1 only (anything else gets 502, as does a target
// that does not answer). With RequireLogin it wants those Basic credentials and answers 407
// without them. Every request is logged before it is answered.
class LocalHttpProxy
{
public:
    LocalHttpProxy();
    ~LocalHttpProxy();
    LocalHttpProxy(const LocalHttpProxy&) = delete;
    LocalHttpProxy& operator=(const LocalHttpProxy&) = delete;

    quint16 port() const { return fPort; }
    void RequireLogin(const QByteArray& user, const QByteArray& pass);
    QList<TestProxyRequest> requests() const;

private:
    void serve();
    void carry(int client);
    bool forward(int client, const TestProxyRequest& request, const QList<QByteArray>& headerLines);
    void relay(int client, int server);

    int fListener = -1;
    quint16 fPort = 0;
    std::atomic<bool> fStop{false};
    mutable std::mutex fMutex;
    QByteArray fCredentials;
    QList<TestProxyRequest> fRequests;
    std::thread fThread;
};
