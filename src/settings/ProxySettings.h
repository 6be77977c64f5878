#pragma once

#include "common/INI.h"

// The proxy settings in "Proxy.ini", section OPTIONS. Every getter reads its key and every
// setter writes it at once: nothing is cached, and the object holds no state besides its
// file name (fixed at creation), so worker threads may read it while the options dialog
// writes.
//
// The password is stored protected for this user (DataProtection) as Base64 text. A value
// that is no protected password is a clear password from a file written before the
// protection existed: it is used as it stands and goes protected into the file with the
// next SetPass. A value in the protected form that does not open (made by another user or
// on another machine) gives no password: it is never sent as if it were one.
class ProxySettings : public IniFile
{
public:
    explicit ProxySettings(const QString& fileName);

    // Page downloads go through the proxy.
    bool GetUseProxy() const;
    void SetUseProxy(bool value);
    QString GetHost() const;
    void SetHost(const QString& value);
    // Decimal digits; any other stored text reads as empty.
    QString GetPort() const;
    void SetPort(const QString& value);
    QString GetUser() const;
    void SetUser(const QString& value);
    // The clear password.
    QString GetPass() const;
    // Stores `value` protected (empty stays empty). When it cannot be protected the key is
    // emptied, never written in the clear, and false is returned.
    bool SetPass(const QString& value);
};
