#include "TempProgramDirectory.h"

#include "common/Globals.h"
#include "platform/DataProtection.h"
#include "settings/ProxySettings.h"

#include <QFile>

namespace {

class ProxyTest : public TempProgramDirectory
{
protected:
    QString storedPass() const { return IniFile(path("Proxy.ini")).ReadString("OPTIONS", "Pass", "<none>"); }
};

TEST_F(ProxyTest, WithoutAFileThereIsNoProxy)
{
    const ProxySettings proxy(ProgramDirectory + "Proxy.ini");
    EXPECT_FALSE(proxy.GetUseProxy());
    EXPECT_EQ(proxy.GetHost(), "");
    EXPECT_EQ(proxy.GetPort(), "");
    EXPECT_EQ(proxy.GetUser(), "");
    EXPECT_EQ(proxy.GetPass(), "");
    EXPECT_FALSE(QFile::exists(ProgramDirectory + "Proxy.ini"));
}

TEST_F(ProxyTest, EachPropertyReadsAndWritesItsOwnKeyAtOnce)
{
    ProxySettings proxy(path("Proxy.ini"));
    proxy.SetUseProxy(true);
    proxy.SetHost("proxy.example.org");
    proxy.SetPort("3128");
    proxy.SetUser("anna");
    const IniFile file(path("Proxy.ini"));
    EXPECT_EQ(file.ReadString("OPTIONS", "UseProxy", ""), "1");
    EXPECT_EQ(file.ReadString("OPTIONS", "Host", ""), "proxy.example.org");
    EXPECT_EQ(file.ReadString("OPTIONS", "Port", ""), "3128");
    EXPECT_EQ(file.ReadString("OPTIONS", "User", ""), "anna");
    // Nothing is cached: another writer is seen at the next read.
    IniFile(path("Proxy.ini")).WriteString("options", "host", "10.0.0.1");
    IniFile(path("Proxy.ini")).WriteString("OPTIONS", "UseProxy", "0");
    EXPECT_EQ(proxy.GetHost(), "10.0.0.1");
    EXPECT_FALSE(proxy.GetUseProxy());
    EXPECT_EQ(proxy.GetPort(), "3128");
    EXPECT_EQ(proxy.GetUser(), "anna");
}

TEST_F(ProxyTest, PortOfTheWrongFormReadsAsEmpty)
{
    ProxySettings proxy(path("Proxy.ini"));
    for (const char* port : {"80a", "-1", "8,5", " "}) {
        proxy.SetPort(port);
        EXPECT_EQ(proxy.GetPort(), "") << port;
    }
}

TEST_F(ProxyTest, PasswordIsStoredProtectedAndNeverInTheClear)
{
    ProxySettings proxy(path("Proxy.ini"));
    const QString secret = QStringLiteral("s3cr\u00e9t \u043f\u0430\u0440\u043e\u043b\u044c");
    ASSERT_TRUE(proxy.SetPass(secret));
    EXPECT_EQ(proxy.GetPass(), secret);
    const QString stored = storedPass();
    EXPECT_NE(stored, secret);
    EXPECT_FALSE(readFile("Proxy.ini").contains(secret.toUtf8()));
    EXPECT_FALSE(readFile("Proxy.ini").contains("s3cr"));
    // The key holds Base64 text of a blob that opens to the password.
    const auto blob =
        QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    ASSERT_TRUE(blob);
    EXPECT_EQ(DataProtection::Unprotect(blob.decoded), secret.toUtf8());
    // The same password twice is two different blobs, both opening.
    ASSERT_TRUE(proxy.SetPass(secret));
    EXPECT_NE(storedPass(), stored);
    EXPECT_EQ(proxy.GetPass(), secret);

    ASSERT_TRUE(proxy.SetPass(""));
    EXPECT_EQ(storedPass(), "");
    EXPECT_EQ(proxy.GetPass(), "");
}

TEST_F(ProxyTest, ClearPasswordOfAnOlderFileIsUsedAndStoredProtectedAtTheNextSave)
{
    writeFile("Proxy.ini",
              "[OPTIONS]\r\nUseProxy=1\r\nHost=proxy\r\nPort=8080\r\nUser=bob\r\nPass=hunter2\r\n");
    ProxySettings proxy(path("Proxy.ini"));
    EXPECT_EQ(proxy.GetPass(), "hunter2");
    // What the options dialog does on close: write back what it showed.
    ASSERT_TRUE(proxy.SetPass(proxy.GetPass()));
    EXPECT_FALSE(readFile("Proxy.ini").contains("hunter2"));
    EXPECT_EQ(proxy.GetPass(), "hunter2");
    EXPECT_EQ(proxy.GetUser(), "bob");
}

TEST_F(ProxyTest, ClearPasswordsThatLookLikeBase64AreStillClearPasswords)
{
    ProxySettings proxy(path("Proxy.ini"));
    for (const char* clear : {"abcd", "QUJD", "AQ==", "c2VjcmV0"}) {
        IniFile(path("Proxy.ini")).WriteString("OPTIONS", "Pass", clear);
        EXPECT_EQ(proxy.GetPass(), clear);
    }
}

TEST_F(ProxyTest, ProtectedValueThatDoesNotOpenGivesNoPassword)
{
    ProxySettings proxy(path("Proxy.ini"));
    ASSERT_TRUE(proxy.SetPass("topsecret"));
    QByteArray blob = QByteArray::fromBase64(storedPass().toLatin1());
    blob[blob.size() / 2] = static_cast<char>(blob[blob.size() / 2] ^ 0x01);
    IniFile(path("Proxy.ini")).WriteString("OPTIONS", "Pass", QString::fromLatin1(blob.toBase64()));
    // Made by another user or changed: neither the password nor the Base64 text.
    EXPECT_EQ(proxy.GetPass(), "");
}

TEST_F(ProxyTest, PasswordOfAnotherUserGivesNoPassword)
{
    ProxySettings proxy(path("Proxy.ini"));
    ASSERT_TRUE(proxy.SetPass("topsecret"));
    const QByteArray ownConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + "/other-user/.config"));
    EXPECT_EQ(proxy.GetPass(), "");
    qputenv("XDG_CONFIG_HOME", ownConfig);
    EXPECT_EQ(proxy.GetPass(), "topsecret");
}

TEST_F(ProxyTest, PasswordThatCannotBeProtectedIsNotStoredInTheClear)
{
    writeFile("Proxy.ini", "[OPTIONS]\r\nPass=hunter2\r\n");
    writeFile(dir.path() + "/not-a-folder", "x");
    const QByteArray ownConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + "/not-a-folder/config"));
    ProxySettings proxy(path("Proxy.ini"));
    EXPECT_FALSE(proxy.SetPass("hunter2"));
    qputenv("XDG_CONFIG_HOME", ownConfig);
    EXPECT_FALSE(readFile("Proxy.ini").contains("hunter2"));
    EXPECT_EQ(storedPass(), "");
}

} // namespace
