#include "ProxyVariables.h"
#include "TempProgramDirectory.h"

#include "settings/ProxyImport.h"

class ProxyImportTest : public TempProgramDirectory
{
protected:
    ProxyVariables proxyVariables;
};

TEST_F(ProxyImportTest, SettingTextsGiveHostAndPort)
{
    const struct
    {
        const char* setting;
        ProxyData expected;
    } cases[] = {
        // A per-protocol list counts by its http entry, wherever it stands.
        {"http=web.example:8080;https=secure.example:443", {true, "web.example", 8080}},
        {"ftp=files.example:21;http=web.example:3128;https=secure.example:443", {true, "web.example", 3128}},
        {"https=secure.example:443;http=last.example:81", {true, "last.example", 81}},
        {"cache.example:3128", {true, "cache.example", 3128}},
        {"cache.example", {true, "cache.example", 0}},
        {"cache.example:port", {true, "cache.example", 0}},
        {"cache.example:70000", {true, "cache.example", 0}},
        {"http://ann:secret@cache.example:8000/", {true, "cache.example", 8000}},
        {"[::1]:8118", {true, "::1", 8118}},
        {"", {false, "", 0}},
        {"   ", {false, "", 0}},
        {"http=", {false, "", 0}},
        {":8080", {false, "", 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProxyDataFromSetting(QString::fromUtf8(c.setting)), c.expected) << c.setting;
}

TEST_F(ProxyImportTest, ReadsTheEnvironmentOfThisProcess)
{
    bool enabled = true;
    QString server = "stale";
    int port = 1;
    GetProxyData(enabled, server, port);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(server, "");
    EXPECT_EQ(port, 0);

    qputenv("HTTP_PROXY", "http=one.example:8080;https=two.example:8443");
    GetProxyData(enabled, server, port);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(server, "one.example");
    EXPECT_EQ(port, 8080);

    qputenv("http_proxy", "three.example:3128");
    GetProxyData(enabled, server, port);
    EXPECT_EQ(server, "three.example");
    EXPECT_EQ(port, 3128);
}
