#include "TempProgramDirectory.h"

#include "platform/BrowserPlaces.h"

#include <QDir>
#include <QFile>

class BrowserPlacesTest : public TempProgramDirectory
{
protected:
    void SetUp() override
    {
        TempProgramDirectory::SetUp();
        home = QDir::homePath();
        savedPath = qgetenv("PATH");
    }
    void TearDown() override
    {
        qputenv("PATH", savedPath);
        TempProgramDirectory::TearDown();
    }

    QString home;
    QByteArray savedPath;

    void makeExecutable(const QString& file)
    {
        writeFile(file, "#!/bin/true\n");
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

TEST_F(BrowserPlacesTest, ProfilesIniPrefersTheOldPlace)
{
    EXPECT_EQ(BrowserPlaces::FirefoxProfilesIni(), "");
    const QString newer = home + "/.config/mozilla/firefox/profiles.ini";
    writeFile(newer, "[Profile0]\nPath=x\n");
    EXPECT_EQ(BrowserPlaces::FirefoxProfilesIni(), newer);
    const QString older = home + "/.mozilla/firefox/profiles.ini";
    writeFile(older, "[Profile0]\nPath=x\n");
    EXPECT_EQ(BrowserPlaces::FirefoxProfilesIni(), older);
}

TEST_F(BrowserPlacesTest, ProfileInUseFollowsInstallThenDefaultThenProfile0)
{
    const QString ff = home + "/.mozilla/firefox";
    const QString absolute = path("elsewhere/abs.profile");
    QDir().mkpath(absolute);
    for (const char* p : {"aaa.default", "bbb.default-release", "Profiles/ccc.other"})
        QDir().mkpath(ff + '/' + p);
    const struct
    {
        QByteArray ini;
        QString folder;
    } cases[] = {
        {"[Profile1]\nName=r\nIsRelative=1\nPath=bbb.default-release\n"
         "[Profile0]\nName=d\nIsRelative=1\nPath=aaa.default\nDefault=1\n"
         "[Install4F96D1932A9F858E]\nDefault=bbb.default-release\nLocked=1\n",
         ff + "/bbb.default-release"},
        {"[Profile1]\nIsRelative=1\nPath=Profiles/"
         "ccc.other\nDefault=1\n[Profile0]\nIsRelative=1\nPath=aaa.default\n",
         ff + "/Profiles/ccc.other"},
        {"[General]\nStartWithLastProfile=1\n[Profile1]\nPath=bbb.default-release\n[Profile0]\nPath=aaa."
         "default\n",
         ff + "/aaa.default"},
        {"[Profile0]\nIsRelative=0\nPath=" + absolute.toUtf8() + "\n", absolute},
        {"[Install1]\nDefault=" + absolute.toUtf8() + "\n[Profile0]\nPath=aaa.default\nDefault=1\n",
         absolute},
        {"[Profile0]\nIsRelative=1\nPath=missing.default\n", ""},
        {"[General]\nVersion=2\n", ""},
    };
    for (const auto& c : cases) {
        writeFile(ff + "/profiles.ini", c.ini);
        EXPECT_EQ(BrowserPlaces::FirefoxProfileFolder(), c.folder) << c.ini.toStdString();
    }
    EXPECT_EQ(BrowserPlaces::FirefoxProfileFolder(path("no-such.ini")), "");
}

TEST_F(BrowserPlacesTest, BookmarkFilesOfChromeChromiumAndOpera)
{
    EXPECT_EQ(BrowserPlaces::ChromeBookmarks(), "");
    EXPECT_EQ(BrowserPlaces::OperaBookmarks(), "");
    const QString chromium = home + "/.config/chromium/Default/Bookmarks";
    writeFile(chromium, "{}");
    EXPECT_EQ(BrowserPlaces::ChromeBookmarks(), chromium);
    const QString chrome = home + "/.config/google-chrome/Default/Bookmarks";
    writeFile(chrome, "{}");
    EXPECT_EQ(BrowserPlaces::ChromeBookmarks(), chrome);
    writeFile(home + "/.config/opera/Bookmarks", "{}");
    EXPECT_EQ(BrowserPlaces::OperaBookmarks(), home + "/.config/opera/Bookmarks");
    EXPECT_EQ(BrowserPlaces::InternetExplorerFavorites(), "");
}

TEST_F(BrowserPlacesTest, ProfilesIniOfSnapAndFlatpakComeAfterTheUsualPlaces)
{
    const QString places[] = {home + "/.var/app/org.mozilla.firefox/.mozilla/firefox/profiles.ini",
                              home + "/snap/firefox/common/.mozilla/firefox/profiles.ini",
                              home + "/.config/mozilla/firefox/profiles.ini"};
    for (const QString& ini : places) {
        writeFile(ini, "[Profile0]\nPath=x\n");
        EXPECT_EQ(BrowserPlaces::FirefoxProfilesIni(), ini);
    }
}

TEST_F(BrowserPlacesTest, ChromiumFamilyTakesTheProfileLastUsed)
{
    const QString chrome = home + "/.config/google-chrome";
    writeFile(chrome + "/Profile 2/Bookmarks", "{}");
    writeFile(chrome + "/Default/Bookmarks", "{}");
    const struct
    {
        QByteArray localState;
        QString bookmarks;
    } cases[] = {
        {R"({"profile":{"last_used":"Profile 2","info_cache":{}}})", chrome + "/Profile 2/Bookmarks"},
        {R"({"profile":{"info_cache":{}}})", chrome + "/Default/Bookmarks"},
        {R"({"profile":{"last_used":"../../.."}})", chrome + "/Default/Bookmarks"},
        {R"({"profile":{"last_used":".."}})", chrome + "/Default/Bookmarks"},
        {"not json at all", chrome + "/Default/Bookmarks"},
        {R"({"profile":{"last_used":"Profile 9"}})", ""},
    };
    for (const auto& c : cases) {
        writeFile(chrome + "/Local State", c.localState);
        EXPECT_EQ(BrowserPlaces::ChromeBookmarks(), c.bookmarks) << c.localState.toStdString();
    }
}

TEST_F(BrowserPlacesTest, ChromiumFamilyPackagesInOrder)
{
    const QString places[] = {home + "/.var/app/com.google.Chrome/config/google-chrome/Default/Bookmarks",
                              home + "/.var/app/org.chromium.Chromium/config/chromium/Default/Bookmarks",
                              home + "/snap/chromium/common/chromium/Default/Bookmarks",
                              home + "/.config/chromium/Default/Bookmarks",
                              home + "/.config/google-chrome/Default/Bookmarks"};
    for (const QString& file : places) {
        writeFile(file, "{}");
        EXPECT_EQ(BrowserPlaces::ChromeBookmarks(), file);
    }
    const QString operas[] = {home + "/.var/app/com.opera.Opera/config/opera/Bookmarks",
                              home + "/snap/opera/current/.config/opera/Bookmarks",
                              home + "/.config/opera/Bookmarks"};
    for (const QString& file : operas) {
        writeFile(file, "{}");
        EXPECT_EQ(BrowserPlaces::OperaBookmarks(), file);
    }
}

TEST_F(BrowserPlacesTest, ChromeVersionIsTheLastVersionBesideItsBookmarks)
{
    EXPECT_EQ(BrowserPlaces::ChromeVersion(), "");
    writeFile(home + "/.config/google-chrome/Last Version", "121.0.6167.85");
    EXPECT_EQ(BrowserPlaces::ChromeVersion(), "") << "no profile of that browser is in use";
    writeFile(home + "/.config/chromium/Profile 1/Bookmarks", "{}");
    writeFile(home + "/.config/chromium/Local State", R"({"profile":{"last_used":"Profile 1"}})");
    writeFile(home + "/.config/chromium/Last Version", "120.0.6099.224\n");
    EXPECT_EQ(BrowserPlaces::ChromeVersion(), "120.0.6099.224");
    writeFile(home + "/.config/chromium/Last Version", "garbage <b>here</b>");
    EXPECT_EQ(BrowserPlaces::ChromeVersion(), "");
}

TEST_F(BrowserPlacesTest, ExecutablesAreFoundOnPathInOrder)
{
    const QString bin1 = path("bin1"), bin2 = path("bin2");
    QDir().mkpath(bin1);
    QDir().mkpath(bin2);
    qputenv("PATH", (bin1 + ':' + bin2).toUtf8());
    EXPECT_EQ(BrowserPlaces::FirefoxExecutable(), "");
    EXPECT_EQ(BrowserPlaces::ChromeExecutable(), "");
    EXPECT_EQ(BrowserPlaces::OperaExecutable(), "");
    EXPECT_EQ(BrowserPlaces::InternetExplorerExecutable(), "");

    makeExecutable(bin1 + "/firefox-esr");
    makeExecutable(bin2 + "/chromium");
    makeExecutable(bin2 + "/opera");
    writeFile(bin1 + "/google-chrome", "not executable");
    EXPECT_EQ(BrowserPlaces::FirefoxExecutable(), bin1 + "/firefox-esr");
    EXPECT_EQ(BrowserPlaces::ChromeExecutable(), bin2 + "/chromium");
    EXPECT_EQ(BrowserPlaces::OperaExecutable(), bin2 + "/opera");
    makeExecutable(bin2 + "/firefox");
    EXPECT_EQ(BrowserPlaces::FirefoxExecutable(), bin2 + "/firefox");
}
