#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class ProxySettings;

// A blocking HTTP client for one worker thread: each worker owns one for its whole life and
// sends one request at a time through it. It speaks http and https only (also when a caller
// follows a redirect: nothing else is ever opened), verifies TLS certificates, follows no
// redirect and unpacks no body by itself, sends no cookie, User-Agent or Accept-Encoding of
// its own and carries no cookie from one request to the next.
//
// The body is kept up to a limit; a response that goes on beyond it is cut there and the
// request still counts as done, so a link to a huge file costs no more than the limit.
class HttpClient
{
public:
    static constexpr qsizetype kDefaultBodyLimit = 2 * 1024 * 1024;
    static constexpr int kDefaultTimeoutMs = 15000;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Connecting and the whole exchange each have this much time.
    void SetTimeout(int milliseconds);
    // Requests go through this HTTP proxy; an empty host means a direct connection (the
    // environment's proxy variables are never used).
    void SetProxy(const QString& host, const QString& port, const QString& user, const QString& pass);
    // Takes the proxy from the settings when they say to use one, else connects directly.
    // The settings are read here, once.
    void UseProxySettings(const ProxySettings& settings);
    // The most body bytes kept; stays until changed.
    void SetBodyLimit(qsizetype bytes);
    // When on, a GET ends as soon as the response headers are in: no body byte is read.
    void SetHeadersOnly(bool value);

    // Sends "GET" or "HEAD" for url. True when a response arrived (whatever its status); false
    // when there was none: bad or non-http(s) URL, no connection, timeout, TLS failure.
    bool HTTPMethod(const QString& method, const QString& url);
    // Forgets the last response.
    void Clear();

    // The status code of the last response, or -1.
    int ResultCode() const { return fResultCode; }
    // The header lines of the last response (the status line and the blank end line are not
    // among them), without CR LF. Header lines of earlier responses on the way (100 Continue,
    // a proxy's tunnel reply) are not kept.
    const QStringList& Headers() const { return fHeaders; }
    // The body bytes, at most the body limit.
    const QByteArray& Document() const { return fDocument; }
    // True when the body went on beyond the limit (or beyond the headers in headers-only mode)
    // and was cut.
    bool BodyCut() const { return fBodyCut; }

private:
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    static size_t onBody(char* data, size_t size, size_t count, void* self);
    void applyProxy();

    void* fCurl = nullptr;
    QByteArray fProxyHost;
    QByteArray fProxyUser;
    QByteArray fProxyPass;
    long fProxyPort = 0;
    qsizetype fBodyLimit = kDefaultBodyLimit;
    bool fHeadersOnly = false;

    int fResultCode = -1;
    QStringList fHeaders;
    QByteArray fDocument;
    bool fBodyCut = false;
    bool fStoppedOnPurpose = false;
};
