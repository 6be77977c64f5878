/*
 * Reads the HTTP proxy from the environment and splits it into user, password, host and port.
 * Parse cuts the text from the left, each step leaving the remainder for the next; only a missing
 * host or an unclosed bracket makes it fail.
 */
#include "platform/SystemProxy.h"

#include <QUrl>

namespace {

QString decoded(const QString& part)
{
    return QUrl::fromPercentEncoding(part.toUtf8());
}

int portNumber(const QString& text)
{
    // Anything but 1 to 65535 becomes 0, so "70000" and "abc" both do.
    bool ok = false;
    const int port = text.toInt(&ok);
    return ok && port > 0 && port <= 65535 ? port : 0;
}

} // namespace

QString SystemProxy::HttpProxySetting()
{
    // The lower-case name is the older convention and the one most tools read first.
    for (const char* name : {"http_proxy", "HTTP_PROXY"}) {
        const QString value = qEnvironmentVariable(name).trimmed();
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

std::optional<SystemProxy::Proxy> SystemProxy::HttpProxy()
{
    const QString setting = HttpProxySetting();
    return setting.isEmpty() ? std::nullopt : Parse(setting);
}

std::optional<SystemProxy::Proxy> SystemProxy::Parse(const QString& setting)
{
    QString rest = setting.trimmed();
    const qsizetype scheme = rest.indexOf(QStringLiteral("://"));
    if (scheme >= 0)
        rest = rest.mid(scheme + 3);

    Proxy proxy;
    // The password may itself hold '@' or '/' when it was not encoded: the last '@' ends it.
    const qsizetype at = rest.lastIndexOf('@');
    // "bob:p@ss@proxy:3128" gives user "bob", password "p@ss" and the remainder "proxy:3128".
    // Decoding comes after the split, so an encoded colon or '@' is not taken for a separator.
    if (at >= 0) {
        const QString userInfo = rest.left(at);
        rest = rest.mid(at + 1);
        const qsizetype colon = userInfo.indexOf(':');
        proxy.user = decoded(colon >= 0 ? userInfo.left(colon) : userInfo);
        if (colon >= 0)
            proxy.password = decoded(userInfo.mid(colon + 1));
    }

    // Cut only now, since a '/' in the password would have ended the text too early.
    rest = rest.section('/', 0, 0);
    // An IPv6 address holds colons itself: "[::1]:8080" gives host "::1" and port 8080.
    if (rest.startsWith('[')) {
        const qsizetype close = rest.indexOf(']');
        if (close < 0)
            return std::nullopt;
        proxy.host = rest.mid(1, close - 1);
        if (rest.mid(close + 1).startsWith(':'))
            proxy.port = portNumber(rest.mid(close + 2));
    } else {
        const qsizetype colon = rest.indexOf(':');
        proxy.host = colon >= 0 ? rest.left(colon) : rest;
        if (colon >= 0)
            proxy.port = portNumber(rest.mid(colon + 1));
    }
    if (proxy.host.isEmpty())
        return std::nullopt;
    return proxy;
}
