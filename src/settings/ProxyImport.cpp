/*
 * Turns the text of a system proxy setting into the enabled flag, host and port that the options
 * dialog imports. GetProxyData fetches the text and hands the parsed fields to its caller.
 */
#include "settings/ProxyImport.h"

#include "platform/SystemProxy.h"

ProxyData ProxyDataFromSetting(const QString& setting)
{
    QString rest = setting.trimmed();
    const QString entry = QStringLiteral("http=");
    // "https=b:2;http=a:1;ftp=c:3" is cut down to "a:1". The entry "https=" does not match,
    // because an "s" stands before its equals sign.
    if (const qsizetype at = rest.indexOf(entry); at >= 0) {
        rest = rest.mid(at + entry.size());
        rest = rest.left(rest.indexOf(QLatin1Char(';'))); // all of it when there is no ';'
    }
    ProxyData data;
    if (const auto proxy = SystemProxy::Parse(rest)) {
        data.Enabled = true;
        data.Server = proxy->host;
        data.Port = proxy->port;
    }
    return data;
}

void GetProxyData(bool& enabled, QString& server, int& port)
{
    const ProxyData data = ProxyDataFromSetting(SystemProxy::HttpProxySetting());
    enabled = data.Enabled;
    server = data.Server;
    port = data.Port;
}
