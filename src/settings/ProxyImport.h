#pragma once

#include <QString>

// What the options dialog takes from the system's proxy setting: whether it names a
// proxy, and that proxy's host and port (0 when it gives none).
struct ProxyData
{
    bool Enabled = false;
    QString Server;
    int Port = 0;

    bool operator==(const ProxyData&) const = default;
};

// Reads a proxy setting text. A per-protocol list ("http=host:port;https=...") counts by
// its http entry alone; the rest takes the forms of SystemProxy::Parse (a bare host,
// host:port, or a URL with scheme and login). A text that names no host gives no proxy.
ProxyData ProxyDataFromSetting(const QString& setting);

// The system's proxy for the options dialog's import: ProxyDataFromSetting of the setting
// of this user's environment.
void GetProxyData(bool& enabled, QString& server, int& port);
