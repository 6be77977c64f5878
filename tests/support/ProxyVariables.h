#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

// Clears the environment's proxy variables for the life of a test and puts back whatever
// was there, so that the machine's own proxy never reaches an answer under test.
class ProxyVariables
{
public:
    ProxyVariables()
    {
        for (const char* name : {"http_proxy", "HTTP_PROXY"}) {
            fSaved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qunsetenv(name);
        }
    }
    ~ProxyVariables()
    {
        for (const Saved& s : fSaved)
            s.wasSet ? qputenv(s.name, s.value) : qunsetenv(s.name);
    }
    ProxyVariables(const ProxyVariables&) = delete;
    ProxyVariables& operator=(const ProxyVariables&) = delete;

private:
    struct Saved
    {
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    QList<Saved> fSaved;
};
