#pragma once

#include <QString>
#include <optional>

// The proxy the system sets for plain HTTP. On Linux that is the http_proxy (or
// HTTP_PROXY) environment variable; the desktop's own proxy settings would need
// QtNetwork, which the program does not link.
class SystemProxy
{
public:
    struct Proxy
    {
        QString host; // without the brackets of an IPv6 address
        int port = 0; // 0 when the setting gives none or no valid one
        QString user;
        QString password;
    };

    // The system's HTTP proxy, or nothing when none is set.
    static std::optional<Proxy> HttpProxy();
    // The system's proxy setting as it stands (trimmed); empty when none is set.
    static QString HttpProxySetting();
    // Reads a proxy setting of the forms "host", "host:port" and
    // "scheme://user:password@host:port/"; user and password are percent-decoded.
    // Nothing when it names no host.
    static std::optional<Proxy> Parse(const QString& setting);
};
