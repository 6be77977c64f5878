/*
 * Finds out whether a link still answers, from response headers alone, and maps the status to a
 * check code; a 301 is reported as it stands, and only a 404 with a Location header leads to
 * another request.
 */
#include "webinfo/LinkCheck.h"

#include "webinfo/HttpClient.h"
#include "webinfo/PageDownload.h"
#include "webinfo/WebInfoWork.h"

namespace {
constexpr int kMostRequests = 8;
}

int GetResponseCode(HttpClient& client, const QString& url)
{
    QString target = url;
    client.SetHeadersOnly(true);
    for (int request = 0; request < kMostRequests; ++request) {
        client.Clear();
        const qsizetype fragment = target.indexOf(QLatin1Char('#'));
        if (fragment >= 0)
            target.truncate(fragment);
        // Tested on each pass, since a resolved target may have left http and https.
        if (!IsWebLink(target) || !client.HTTPMethod(QStringLiteral("GET"), target))
            return -1;
        const int status = client.ResultCode();
        if (status != 404)
            return status;
        const QString next = GetRedirectURL(client.Headers());
        if (next.isEmpty())
            return status;
        target = ResolveRedirect(target, next);
    }
    return -1;
}

qint16 CheckCodeOfStatus(int status)
{
    // For example 206 gives 1 and 302 gives 3, while 500 falls through to 2.
    if (status == 404)
        return 0;
    if ((status >= 200 && status <= 207) || status == 226)
        return 1;
    if (status >= 300 && status <= 307)
        return 3;
    return 2;
}
