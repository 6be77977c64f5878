/*
 * Performs one HTTP request at a time on a libcurl handle kept for the object's life, so options
 * persist from one request to the next. HTTPMethod clears the last answer and runs the transfer to
 * its end; meanwhile libcurl calls onHeader and onBody, which fill the headers and the document.
 * Either may end the transfer early by returning 0, with fStoppedOnPurpose set so that HTTPMethod
 * still reports an answer. Redirects are not followed but left to the caller.
 */
#include "webinfo/HttpClient.h"

#include "settings/ProxySettings.h"

#include <QUrl>

#include <curl/curl.h>

#include <mutex>
#include <new>

namespace {

// libcurl's global set-up is not thread-safe and must happen before any handle exists; the
// workers create their clients on their own threads.
void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool isStatusLine(const QByteArray& line)
{
    return line.startsWith("HTTP/");
}

int statusOf(const QByteArray& statusLine)
{
    // "HTTP/1.1 404 Not Found" gives 404 from its second part; a line without a number there gives
    // 0.
    const QList<QByteArray> parts = statusLine.split(' ');
    bool ok = false;
    const int code = parts.size() > 1 ? parts.at(1).toInt(&ok) : 0;
    return ok ? code : 0;
}

} // namespace

HttpClient::HttpClient()
{
    initCurlOnce();
    fCurl = curl_easy_init();
    if (!fCurl)
        throw std::bad_alloc();
    CURL* curl = fCurl;
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // several clients run on threads at once
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // The body is kept as it was sent, so a compressed one reaches the caller still compressed.
    curl_easy_setopt(curl, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // A proxy's answer to CONNECT would otherwise reach onHeader like one from the site.
    curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &HttpClient::onHeader);
    // The handle keeps this pointer, so the object must stay at its address as long as requests
    // are made.
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &HttpClient::onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    SetTimeout(kDefaultTimeoutMs);
    applyProxy();
}

HttpClient::~HttpClient()
{
    curl_easy_cleanup(fCurl);
}

void HttpClient::SetTimeout(int milliseconds)
{
    curl_easy_setopt(fCurl, CURLOPT_CONNECTTIMEOUT_MS, long(milliseconds));
    // This limit covers the whole transfer, connecting included, so the two periods do not add up.
    curl_easy_setopt(fCurl, CURLOPT_TIMEOUT_MS, long(milliseconds));
}

void HttpClient::SetProxy(const QString& host, const QString& port, const QString& user, const QString& pass)
{
    fProxyHost = host.trimmed().toUtf8();
    fProxyPort = port.toLong();
    fProxyUser = user.toUtf8();
    fProxyPass = pass.toUtf8();
    applyProxy();
}

// Passing empty strings when the proxy is switched off also wipes a host and login set earlier.
void HttpClient::UseProxySettings(const ProxySettings& settings)
{
    if (settings.GetUseProxy())
        SetProxy(settings.GetHost(), settings.GetPort(), settings.GetUser(), settings.GetPass());
    else
        SetProxy(QString(), QString(), QString(), QString());
}

void HttpClient::applyProxy()
{
    // Empty strings (not null ones) keep libcurl from taking http_proxy, no_proxy and their
    // kin from the environment: only the settings decide.
    curl_easy_setopt(fCurl, CURLOPT_PROXY, fProxyHost.constData());
    curl_easy_setopt(fCurl, CURLOPT_NOPROXY, "");
    curl_easy_setopt(fCurl, CURLOPT_PROXYPORT, fProxyPort);
    const bool withLogin = !fProxyHost.isEmpty() && !fProxyUser.isEmpty();
    curl_easy_setopt(fCurl, CURLOPT_PROXYUSERNAME, withLogin ? fProxyUser.constData() : nullptr);
    curl_easy_setopt(fCurl, CURLOPT_PROXYPASSWORD, withLogin ? fProxyPass.constData() : nullptr);
}

void HttpClient::SetBodyLimit(qsizetype bytes)
{
    fBodyLimit = bytes;
}

void HttpClient::SetHeadersOnly(bool value)
{
    fHeadersOnly = value;
}

void HttpClient::Clear()
{
    // -1 means that there is no answer. Limits, timeout and proxy are left alone.
    fResultCode = -1;
    fHeaders.clear();
    fDocument.clear();
    fBodyCut = false;
    fStoppedOnPurpose = false;
}

bool HttpClient::HTTPMethod(const QString& method, const QString& url)
{
    // Done before the checks, so that a refused call does not leave the previous answer in place.
    Clear();
    if (method != QLatin1String("GET") && method != QLatin1String("HEAD"))
        return false;
    const QUrl parsed(url.trimmed());
    if (!parsed.isValid() || parsed.isRelative())
        return false;
    const QByteArray encoded = parsed.toEncoded();
    CURL* curl = fCurl;
    curl_easy_setopt(curl, CURLOPT_URL, encoded.constData());
    // The handle remembers a HEAD, so a later GET has to switch the body on again.
    curl_easy_setopt(curl, CURLOPT_NOBODY, method == QLatin1String("HEAD") ? 1L : 0L);
    if (method == QLatin1String("GET"))
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    // Without a cookie file libcurl keeps no cookies; clearing the list is the guarantee
    // that none is carried across requests should that ever change.
    curl_easy_setopt(curl, CURLOPT_COOKIELIST, "ALL");

    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // A callback that returns 0 makes libcurl report CURLE_WRITE_ERROR; the flag tells a wanted
    // stop from running out of memory.
    const bool answered = result == CURLE_OK || (result == CURLE_WRITE_ERROR && fStoppedOnPurpose);
    if (!answered || status <= 0) {
        Clear();
        return false;
    }
    fResultCode = int(status);
    return true;
}

size_t HttpClient::onHeader(char* data, size_t size, size_t count, void* self)
{
    auto* client = static_cast<HttpClient*>(self);
    const size_t length = size * count;
    try {
        // The data has no terminating zero, so the length must be passed along.
        QByteArray line(data, qsizetype(length));
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (isStatusLine(line)) {
            // Each response on the way starts afresh: only the last one's lines count.
            client->fHeaders.clear();
            client->fResultCode = statusOf(line);
        } else if (!line.isEmpty()) {
            client->fHeaders.append(QString::fromLatin1(line));
        } else if (client->fHeadersOnly && client->fResultCode >= 200) {
            // The end of the final response's headers: stop before its body.
            client->fStoppedOnPurpose = true;
            // The blank line after an interim answer such as 100 does not lead here, since its
            // code is below 200.
            client->fBodyCut = true;
            return 0;
        }
    } catch (const std::bad_alloc&) {
        return 0; // never let an exception cross libcurl
    }
    return length;
}

size_t HttpClient::onBody(char* data, size_t size, size_t count, void* self)
{
    auto* client = static_cast<HttpClient*>(self);
    const size_t length = size * count;
    // With a limit of 100 and 90 bytes held, room is 10: of a 20-byte chunk 10 bytes are kept and
    // the transfer stops. A chunk that fits exactly does not count as a cut.
    const qsizetype room = qMax<qsizetype>(0, client->fBodyLimit - client->fDocument.size());
    try {
        client->fDocument.append(data, qMin(room, qsizetype(length)));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (qsizetype(length) > room) {
        client->fStoppedOnPurpose = true;
        client->fBodyCut = true;
        return 0;
    }
    return length;
}
