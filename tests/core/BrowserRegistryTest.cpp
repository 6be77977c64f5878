#include "FakeBrowsers.h"
#include "TempProgramDirectory.h"

#include "browsers/BrowserObject.h"
#include "browsers/BrowserSet.h"
#include "browsers/ChromeBrowser.h"
#include "browsers/DefaultBrowser.h"
#include "browsers/FirefoxBrowser.h"
#include "browsers/InternetExplorerBrowser.h"
#include "browsers/OperaBrowser.h"
#include "common/Globals.h"
#include "common/INI.h"
#include "model/BookmarkRecord.h"
#include "model/CategoryTree.h"
#include "tools/pvtool/CollectionTool.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <functional>

class BrowserRegistryTest : public TempProgramDirectory
{
protected:
    void SetUp() override
    {
        TempProgramDirectory::SetUp();
        machine = std::make_unique<FakeBrowsers>(dir.path() + "/machine");
        home = QDir::homePath();
    }
    void TearDown() override
    {
        firefox.reset();
        defaultBrowser.reset();
        browsers.reset();
        machine.reset();
        TempProgramDirectory::TearDown();
    }

    std::unique_ptr<FakeBrowsers> machine;
    QString home;
    CategoryTree tree;
    std::unique_ptr<FirefoxBrowser> firefox;
    std::unique_ptr<DefaultBrowser> defaultBrowser;
    std::unique_ptr<BrowserSet> browsers;
};

TEST_F(BrowserRegistryTest, IdsOfNames)
{
    const struct
    {
        const char* name;
        int id;
    } cases[] = {{"IEXPLORE.EXE", 1}, {"iexplore", 1}, {"  Firefox ", 2}, {"opera.exe", 3},
                 {"chrome", 4},       {"Pinvault", 0}, {"launcher", -1},  {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(BrowserRegistry::GetBrowserIndexByName(c.name), c.id) << c.name;
    EXPECT_EQ(BrowserRegistry::Count(), 5);
    EXPECT_EQ(BrowserRegistry::Opera(), 3);
    EXPECT_EQ(BrowserRegistry::Chrome(), 4);
    EXPECT_EQ(BrowserRegistry::GetBrowserNameByIndex(5), "");
    EXPECT_EQ(BrowserRegistry::GetBrowserNameByIndex(-1), "");
    EXPECT_EQ(BrowserRegistry::GetBrowserNameByIndex(2), "Firefox");
    browsers = std::make_unique<BrowserSet>(&tree);
    EXPECT_EQ(browsers->GetBrowserData(0, false, bdName), "");
}

TEST_F(BrowserRegistryTest, FirefoxFindsItsPlacesAndBuildsItsSection)
{
    const QString exe = machine->AddBrowser("firefox-esr");
    const QString profile = machine->AddFirefoxProfile(home);
    browsers = std::make_unique<BrowserSet>(&tree);
    ASSERT_NE(browsers->Firefox(), nullptr);

    EXPECT_EQ(browsers->GetBrowserPathByIndex(2, false), exe);
    EXPECT_EQ(browsers->GetBookmarksPathByName("firefox.exe", false), profile + "/places.sqlite");
    EXPECT_TRUE(QDir(BackupFolder + "Firefox PC").exists());
    EXPECT_TRUE(QDir(BackupFolder + "Firefox Portable").exists());

    TreeNode* section = browsers->Firefox()->BrowserNode();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->Parent, tree.RootNode());
    EXPECT_EQ(NodeRecord(section)->Name(), "Firefox");
    EXPECT_EQ(NodeRecord(section)->BrowserID(), 2);
    EXPECT_FALSE(NodeRecord(section)->Editable());
    ASSERT_EQ(section->ChildCount(), 2);
    EXPECT_EQ(browsers->Firefox()->InstallNode(), section->FirstChild());
    EXPECT_EQ(NodeRecord(browsers->Firefox()->InstallNode())->Path(), profile + "/places.sqlite");
    EXPECT_EQ(browsers->Firefox()->InstallNode()->fCheckType, TreeNode::ctCheckBox);
    EXPECT_EQ(browsers->Firefox()->PortableNode()->fCheckState, TreeNode::csCheckedNormal);
}

TEST_F(BrowserRegistryTest, SettingsFileRoundTripWithRelativePaths)
{
    // The program runs from <usb>/Apps/Pinvault/; portable things live beside it.
    const QString usb = dir.path() + "/usb";
    DriveName = usb;
    UseRelativePath = true;
    FullPathToRelativePathParent = usb + "/Apps/Pinvault/";
    const QString store = usb + "/Apps/FirefoxPortable/places.sqlite";
    const QString portableExe = usb + "/Apps/FirefoxPortable/firefox";
    FakeBrowsers::Write(store, "x");
    FakeBrowsers::Write(portableExe, "x");
    FakeBrowsers::Write(path("Firefox.ini"), "[PATH]\nRelativePathExe=FirefoxPortable/firefox\n"
                                             "RelativePathBookmark=FirefoxPortable/places.sqlite\n"
                                             "[PARAMETER]\nPORTABLE=-P \"my profile\"\n"
                                             "[Bookmarks_Paths]\n0=/a/places.sqlite\n2=/c/places.sqlite\n"
                                             "[PORTABLE]\nUSE=0\n");
    firefox = std::make_unique<FirefoxBrowser>(&tree);
    EXPECT_EQ(firefox->browser().Portable().Path(), portableExe);
    EXPECT_EQ(firefox->Bookmarks().Portable().Path(), store);
    EXPECT_EQ(firefox->browser().Portable().Parameter(), "-P \"my profile\"");
    EXPECT_EQ(firefox->Bookmarks().Portable().BookmarksList(), QStringList({"/a/places.sqlite", ""}));
    EXPECT_FALSE(firefox->UsePortable());
    EXPECT_EQ(firefox->PortableNode()->fCheckState, TreeNode::csUncheckedNormal);

    firefox->Bookmarks().Portable().SetPath(usb + "/Other/places.sqlite");
    firefox.reset();
    const IniFile ini(path("Firefox.ini"));
    EXPECT_EQ(ini.ReadString("PATH", "RelativePathBookmark", ""), "../Other/places.sqlite");
    EXPECT_EQ(ini.ReadString("PATH", "RelativePathExe", ""), "FirefoxPortable/firefox");
    EXPECT_EQ(ini.ReadString("Bookmarks_Paths", "1", "none"), "");
    EXPECT_EQ(ini.ReadString("PORTABLE", "USE", ""), "0");
    DriveName.clear();
}

TEST_F(BrowserRegistryTest, RelativePathsThatNameNothingLoadEmpty)
{
    const QString usb = dir.path() + "/usb";
    QDir().mkpath(usb + "/Apps/Pinvault");
    DriveName = usb;
    FullPathToRelativePathParent = usb + "/Apps/Pinvault/";
    const struct
    {
        bool relative;
        const char* stored;
        QString loaded;
    } cases[] = {{true, "", ""},     {true, "../", ""},       {true, "..", ""},
                 {true, "gone", ""}, {false, "gone", "gone"}, {false, "", ""}};
    for (const auto& c : cases) {
        UseRelativePath = c.relative;
        FakeBrowsers::Write(path("Opera.ini"), QByteArray("[PATH]\nRelativePathBookmark=") + c.stored + "\n");
        OperaBrowser opera(&tree);
        EXPECT_EQ(opera.Bookmarks().Portable().Path(), c.loaded) << c.stored << c.relative;
    }
    DriveName.clear();
}

TEST_F(BrowserRegistryTest, DesktopDefaultBrowserIsMatchedThroughItsExecutable)
{
    const QString exe = machine->AddBrowser("chromium-browser");
    machine->SetDefaultBrowser(home, "chromium.desktop", "chromium-browser --incognito %U");
    defaultBrowser = std::make_unique<DefaultBrowser>();
    EXPECT_TRUE(defaultBrowser->UseDefault());
    EXPECT_EQ(defaultBrowser->DefaultID(), 4);
    EXPECT_EQ(defaultBrowser->ID(), 4);
    EXPECT_EQ(defaultBrowser->browser().Name(), "Chrome");
    EXPECT_EQ(defaultBrowser->browser().Installed().Path(), exe);
}

TEST_F(BrowserRegistryTest, ABrowserOutsidePathIsFoundAsTheDesktopsDefault)
{
    const QString opt = dir.path() + "/opt/firefox";
    QDir().mkpath(opt);
    FakeBrowsers::Write(opt + "/firefox", "#!/bin/true\n");
    QFile::setPermissions(opt + "/firefox", QFile::ReadOwner | QFile::ExeOwner);
    machine->SetDefaultBrowser(home, "firefox.desktop", (opt + "/firefox %u").toUtf8());
    browsers = std::make_unique<BrowserSet>(&tree);
    ASSERT_NE(browsers->Default(), nullptr);
    ASSERT_EQ(browsers->Default()->DefaultID(), BrowserRegistry::Firefox());
    EXPECT_EQ(browsers->GetBrowserPathByIndex(2, false), opt + "/firefox");
}

TEST_F(BrowserRegistryTest, TheSetHoldsEachBrowserUnderItsIdAndSavesThemAll)
{
    machine->AddBrowser("firefox");
    browsers = std::make_unique<BrowserSet>(&tree);
    ASSERT_NE(browsers->Default(), nullptr);
    ASSERT_NE(browsers->IExplorer(), nullptr);
    ASSERT_NE(browsers->Firefox(), nullptr);
    ASSERT_NE(browsers->Opera(), nullptr);
    ASSERT_NE(browsers->Chrome(), nullptr);
    EXPECT_EQ(browsers->Object(BrowserRegistry::IExplorer()), browsers->IExplorer());
    EXPECT_EQ(browsers->Object(BrowserRegistry::Firefox()), browsers->Firefox());
    EXPECT_EQ(browsers->Object(BrowserRegistry::Opera()), browsers->Opera());
    EXPECT_EQ(browsers->Object(BrowserRegistry::Chrome()), browsers->Chrome());
    for (int id : {-1, 0, 5})
        EXPECT_EQ(browsers->Object(id), nullptr) << id;
    for (int id = 1; id < BrowserRegistry::Count(); ++id)
        EXPECT_EQ(browsers->Object(id)->ID(), id);
    // The sections come in the order of the ids.
    QStringList sections;
    for (const TreeNode* top : tree.RootNode()->ChildList())
        sections << NodeRecord(top)->Name();
    EXPECT_EQ(sections, QStringList({"Internet Explorer", "Firefox", "Opera", "Chrome"}));
    EXPECT_EQ(browsers->GetBrowserData(2, false, bdName), "Firefox");
    EXPECT_EQ(browsers->GetBrowserPathByIndex(2, false), machine->Bin() + "/firefox");
    EXPECT_EQ(browsers->GetBrowserPathByIndex(3, false), "");

    browsers.reset();
    for (const char* name : {"DefaultBrowser", "Internet Explorer", "Firefox", "Opera", "Chrome"})
        EXPECT_TRUE(QFileInfo::exists(path(QString(name) + ".ini"))) << name;
}

TEST_F(BrowserRegistryTest, OnlyTheDesktopsDefaultIsToldWhereTheDesktopStartsIt)
{
    const QString opt = dir.path() + "/opt/chrome";
    QDir().mkpath(opt);
    FakeBrowsers::Write(opt + "/chrome", "#!/bin/true\n");
    QFile::setPermissions(opt + "/chrome", QFile::ReadOwner | QFile::ExeOwner);
    machine->SetDefaultBrowser(home, "google-chrome.desktop", (opt + "/chrome %U").toUtf8());
    browsers = std::make_unique<BrowserSet>(&tree);
    ASSERT_NE(browsers->Default(), nullptr);
    EXPECT_EQ(browsers->Default()->DefaultID(), BrowserRegistry::Chrome());
    EXPECT_EQ(browsers->Chrome()->browser().Installed().Path(), opt + "/chrome");
    for (int id : {1, 2, 3})
        EXPECT_EQ(browsers->Object(id)->browser().Installed().Path(), "") << id;

    // A browser made on its own knows only this system's places.
    ChromeBrowser alone(&tree);
    EXPECT_EQ(alone.browser().Installed().Path(), "");
}

TEST_F(BrowserRegistryTest, LauncherLineGetsTheLinkInPlaceOfItsFieldCode)
{
    machine->AddBrowser("flatpak");
    machine->SetDefaultBrowser(home, "org.mozilla.firefox.desktop",
                               "flatpak run --branch=stable org.mozilla.firefox --url %u --new-tab");
    defaultBrowser = std::make_unique<DefaultBrowser>();
    EXPECT_EQ(defaultBrowser->DefaultID(), 0);
    EXPECT_EQ(defaultBrowser->browser().Installed().Path(), machine->Bin() + "/flatpak");
    EXPECT_EQ(defaultBrowser->LaunchArguments("https://a.example/?q=1 2"),
              QStringList({"run", "--branch=stable", "org.mozilla.firefox", "--url",
                           "https://a.example/?q=1 2", "--new-tab"}));
    EXPECT_FALSE(defaultBrowser->LaunchArguments("--remote-debugging-port=1").has_value());
}

TEST_F(BrowserRegistryTest, ChosenDefaultBrowserComesFromItsFileAndIsSaved)
{
    machine->AddBrowser("firefox");
    machine->SetDefaultBrowser(home, "firefox.desktop", "firefox %u");
    FakeBrowsers::Write(path("DefaultBrowser.ini"),
                        "[BROWSER]\nUSEDEFAULT=0\nPORTABLE=1\nNAME=Opera\nPATH=/opt/opera/opera\n");
    defaultBrowser = std::make_unique<DefaultBrowser>();
    EXPECT_FALSE(defaultBrowser->UseDefault());
    EXPECT_EQ(defaultBrowser->ID(), 3);
    EXPECT_TRUE(defaultBrowser->UsePortable());
    EXPECT_EQ(defaultBrowser->browser().Installed().Path(), "/opt/opera/opera");
    EXPECT_EQ(defaultBrowser->DefaultID(), 2);

    defaultBrowser->SetDefault(true);
    EXPECT_EQ(defaultBrowser->ID(), 2);
    defaultBrowser.reset();
    const IniFile ini(path("DefaultBrowser.ini"));
    EXPECT_TRUE(ini.ReadBool("BROWSER", "USEDEFAULT", false));
    EXPECT_EQ(ini.ReadString("BROWSER", "NAME", ""), "Firefox");
    EXPECT_EQ(ini.ReadString("BROWSER", "PATH", ""), machine->Bin() + "/firefox");
}

TEST_F(BrowserRegistryTest, NoDesktopDefaultMeansNoDefaultBrowser)
{
    defaultBrowser = std::make_unique<DefaultBrowser>();
    EXPECT_TRUE(defaultBrowser->UseDefault());
    EXPECT_EQ(defaultBrowser->ID(), 0);
    EXPECT_EQ(defaultBrowser->browser().Installed().Path(), "");
}

TEST_F(BrowserRegistryTest, LinkIsOneArgumentAndTheParameterIsSplitWithoutAShell)
{
    EXPECT_EQ(BrowserArguments(2, "firefox", "https://x.example/a b;$(rm)", ""),
              QStringList({"https://x.example/a b;$(rm)"}));
    EXPECT_EQ(BrowserArguments(2, "firefox", "https://x.example/", "-P \"my profile\" --new-tab"),
              QStringList({"https://x.example/", "-P", "my profile", "--new-tab"}));
}

// Whoever wrote the collection file, a browser gets a link of an allowed scheme without
// its margins, and never where it would read it as an option; a Chromium-family browser
// gets it after "--" and its own parameters first.
TEST_F(BrowserRegistryTest, BrowsersGetOnlyLinksOfAllowedSchemesAndNeverAsAnOption)
{
    writeFile("settings.ini", "[OPTIONS]\nLINKSCHEMES= Mailto ,-x,java script\n");
    const struct
    {
        const char* link;
        const char* handed; // null: refused
    } cases[] = {
        {" --x", nullptr},
        {"\t--x", nullptr},
        {"\n-x", nullptr},
        {"\f--x", nullptr},
        {"\x01--x", nullptr},
        {"-x", nullptr},
        {"-x:y", nullptr},
        {"javascript:alert(1)", nullptr},
        {"data:text/html,<script>alert(1)</script>", nullptr},
        {"java script:x", nullptr},
        {"a.example/page", nullptr},
        {"http\n://a.example/", nullptr},
        {"", nullptr},
        {"http://a.example/", "http://a.example/"},
        {" https://b.example/ ", "https://b.example/"},
        {"\r\nHTTPS://c.example/x y\v", "HTTPS://c.example/x y"},
        {"file:///tmp/x.html", "file:///tmp/x.html"},
        {"ftp://d.example/f.txt", "ftp://d.example/f.txt"},
        {"mailto:someone@e.example", "mailto:someone@e.example"},
    };
    const QString firefox = machine->AddBrowser("firefox");
    machine->AddBrowser("chromium");
    machine->SetDefaultBrowser(home, "firefox.desktop", "firefox --new-window %u");
    const DefaultBrowser firefoxDefault;
    machine->SetDefaultBrowser(home, "chromium.desktop", "chromium --incognito %U --start-maximized");
    const DefaultBrowser chromiumDefault;
    using TBuild = std::function<std::optional<QStringList>(const QString&)>;
    using TExpected = std::function<QStringList(const QString&)>;
    const struct
    {
        const char* builder;
        TBuild build;
        TExpected expected;
    } builders[] = {
        {"Firefox", [&](const QString& l) { return BrowserArguments(2, firefox, l, "-P \"my p\""); },
         [](const QString& h) {
             return QStringList{h, "-P", "my p"};
         }},
        {"Chrome from any executable",
         [](const QString& l) { return BrowserArguments(4, "/opt/x/launcher", l, "--incognito"); },
         [](const QString& h) {
             return QStringList{"--incognito", "--", h};
         }},
        {"Brave in Firefox's place",
         [](const QString& l) { return BrowserArguments(2, "/usr/bin/brave-browser-stable", l, ""); },
         [](const QString& h) {
             return QStringList{"--", h};
         }},
        {"default Firefox", [&](const QString& l) { return firefoxDefault.LaunchArguments(l); },
         [](const QString& h) {
             return QStringList{"--new-window", h};
         }},
        {"default Chromium", [&](const QString& l) { return chromiumDefault.LaunchArguments(l); },
         [](const QString& h) {
             return QStringList{"--incognito", "--start-maximized", "--", h};
         }},
    };
    for (const auto& b : builders)
        for (const auto& c : cases) {
            const std::optional<QStringList> expected =
                c.handed ? std::optional(b.expected(c.handed)) : std::nullopt;
            EXPECT_EQ(b.build(c.link), expected)
                << b.builder << ": " << QString(c.link).toUtf8().toPercentEncoding().constData();
        }
}

TEST_F(BrowserRegistryTest, ToolListsTheBrowsersFoundHere)
{
    const QString firefox = machine->AddBrowser("firefox-esr");
    FakeBrowsers::Write(machine->Bin() + "/application.ini", "[App]\nVersion=128.3.1\n");
    const QString profile = machine->AddFirefoxProfile(home);
    const QString chromeStore = home + "/.config/google-chrome/Default/Bookmarks";
    FakeBrowsers::Write(chromeStore, "{}");
    machine->SetDefaultBrowser(home, "firefox-esr.desktop", "firefox-esr %u");

    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    EXPECT_EQ(RunCollectionTool({"browsers"}, outStream, errStream, {}), teOk);
    outStream.flush();
    EXPECT_EQ(out, "2\tFirefox\t" + firefox + "\t128.3.1\t" + profile +
                       "/places.sqlite\tdefault\n"
                       "4\tChrome\t\t\t" +
                       chromeStore + "\t-\n");
    EXPECT_EQ(RunCollectionTool({"browsers", "extra"}, outStream, errStream, {}), teUsage);
}
