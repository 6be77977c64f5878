#include "ProxyVariables.h"
#include "TempProgramDirectory.h"

#include "platform/SystemProxy.h"

class SystemProxyTest : public TempProgramDirectory
{
protected:
    ProxyVariables proxyVariables;
};

TEST_F(SystemProxyTest, NoneWhenTheEnvironmentSetsNone)
{
    EXPECT_FALSE(SystemProxy::HttpProxy().has_value());
    qputenv("http_proxy", "   ");
    EXPECT_FALSE(SystemProxy::HttpProxy().has_value());
}

TEST_F(SystemProxyTest, LowerCaseVariableFirstThenUpperCase)
{
    qputenv("HTTP_PROXY", "upper.example:8080");
    auto p = SystemProxy::HttpProxy();
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->host, "upper.example");
    EXPECT_EQ(p->port, 8080);

    qputenv("http_proxy", "http://ann:s%3Acret%40x@lower.example:3128/");
    p = SystemProxy::HttpProxy();
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->host, "lower.example");
    EXPECT_EQ(p->port, 3128);
    EXPECT_EQ(p->user, "ann");
    EXPECT_EQ(p->password, "s:cret@x");
}

TEST_F(SystemProxyTest, SettingForms)
{
    const struct
    {
        QString setting;
        QString host;
        int port;
        QString user;
        QString password;
    } cases[] = {
        {"proxy", "proxy", 0, "", ""},
        {"proxy:8080", "proxy", 8080, "", ""},
        {"http://10.0.0.1:3128", "10.0.0.1", 3128, "", ""},
        {"socks5://bob@p.example:1080/path", "p.example", 1080, "bob", ""},
        {"http://bob:pa/ss@w@p.example:81", "p.example", 81, "bob", "pa/ss@w"},
        {"http://[::1]:3128/", "::1", 3128, "", ""},
        {"http://[fe80::1]", "fe80::1", 0, "", ""},
        {"proxy:notaport", "proxy", 0, "", ""},
        {"proxy:70000", "proxy", 0, "", ""},
        {"http://u%20x:p%25@h:1", "h", 1, "u x", "p%"},
    };
    for (const auto& c : cases) {
        const auto p = SystemProxy::Parse(c.setting);
        ASSERT_TRUE(p.has_value()) << c.setting.toStdString();
        EXPECT_EQ(p->host, c.host) << c.setting.toStdString();
        EXPECT_EQ(p->port, c.port) << c.setting.toStdString();
        EXPECT_EQ(p->user, c.user) << c.setting.toStdString();
        EXPECT_EQ(p->password, c.password) << c.setting.toStdString();
    }
    for (const QString bad : {"", "http://", "http://user@:80", ":8080", "http://[::1"})
        EXPECT_FALSE(SystemProxy::Parse(bad).has_value()) << bad.toStdString();
}
