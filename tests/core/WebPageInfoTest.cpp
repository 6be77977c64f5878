/*
 * Checks the page information options against an INI file in the fixture's directory: defaults,
 * key names, malformed values, the show flag and concurrent access. A table pairs keys with
 * accessors, so one loop covers the on/off options. Writes are verified through a separate IniFile
 * on the same path, which shows that a setter has reached the file before it returns.
 */
#include "TempProgramDirectory.h"

#include "common/Globals.h"
#include "settings/WebPageInfo.h"

#include <QFile>

#include <atomic>
#include <thread>
#include <vector>

namespace {

class WebPageInfoTest : public TempProgramDirectory
{
};

// The member pointers are called as (info.*s.get)(), so a table row is enough to put another
// option through the loops.
struct Switch
{
    const char* key;
    bool (WebPageInfo::*get)() const;
    void (WebPageInfo::*set)(bool);
};

const Switch kSwitches[] = {
    {"THUMBNAIL", &WebPageInfo::GetThumbnail, &WebPageInfo::SetThumbnail},
    {"TITLE", &WebPageInfo::GetTitle, &WebPageInfo::SetTitle},
    {"DESCRIPTION", &WebPageInfo::GetDescription, &WebPageInfo::SetDescription},
    {"KEYWORD", &WebPageInfo::GetKeyword, &WebPageInfo::SetKeyword},
    {"FAVICON", &WebPageInfo::GetFavicon, &WebPageInfo::SetFavicon},
    {"CHECK", &WebPageInfo::GetCheck, &WebPageInfo::SetCheck},
    {"SHOWONSTARTUP", &WebPageInfo::GetShowReportStart, &WebPageInfo::SetShowReportStart},
    {"SHOWENDRESULT", &WebPageInfo::GetShowReportEnd, &WebPageInfo::SetShowReportEnd},
};

TEST_F(WebPageInfoTest, WithoutAFileEverySwitchIsOnAndThumbnailsAre115By109)
{
    const WebPageInfo info(ProgramDirectory + "WebPageInfo.ini");
    EXPECT_TRUE(info.CanShow());
    for (const Switch& s : kSwitches)
        EXPECT_TRUE((info.*s.get)()) << s.key;
    EXPECT_EQ(info.GetScreenWidth(), 115);
    EXPECT_EQ(info.GetScreeHeight(), 109);
    // Reading defaults must not create the file as a side effect.
    EXPECT_FALSE(QFile::exists(ProgramDirectory + "WebPageInfo.ini"));
}

TEST_F(WebPageInfoTest, EachPropertyReadsAndWritesItsOwnKeyAtOnce)
{
    WebPageInfo info(path("WebPageInfo.ini"));
    const IniFile file(path("WebPageInfo.ini"));
    for (const Switch& s : kSwitches) {
        (info.*s.set)(false);
        // The empty default tells a missing key apart from a stored "0".
        EXPECT_EQ(file.ReadString("OPTIONS", s.key, ""), "0") << s.key;
        EXPECT_FALSE((info.*s.get)()) << s.key;
        // Another writer of the file is seen at the next read: nothing is cached.
        IniFile(path("WebPageInfo.ini")).WriteString("options", s.key, "1");
        EXPECT_TRUE((info.*s.get)()) << s.key;
    }
    info.SetScreenWidth(200);
    info.SetScreenHeight(150);
    EXPECT_EQ(file.ReadString("OPTIONS", "SCREENWIDTH", ""), "200");
    EXPECT_EQ(file.ReadString("OPTIONS", "SCREENHEIGHT", ""), "150");
    EXPECT_EQ(info.GetScreenWidth(), 200);
    EXPECT_EQ(info.GetScreeHeight(), 150);
    // Eight switches plus width and height make ten keys; a setter writing a stray key would raise
    // the count.
    EXPECT_EQ(file.ReadSection("OPTIONS").size(), 10);
}

TEST_F(WebPageInfoTest, ValuesOfTheWrongFormGiveTheDefault)
{
    // "off" and "big" are not numbers and a width of 0 is out of range, so those three fall back;
    // TITLE=0 is well formed and must turn the option off.
    writeFile("WebPageInfo.ini", "[OPTIONS]\nTHUMBNAIL=off\nTITLE=0\nSCREENWIDTH=0\nSCREENHEIGHT=big\n");
    WebPageInfo info(path("WebPageInfo.ini"));
    EXPECT_TRUE(info.GetThumbnail());
    EXPECT_FALSE(info.GetTitle());
    EXPECT_EQ(info.GetScreenWidth(), 115);
    EXPECT_EQ(info.GetScreeHeight(), 109);
    writeFile("WebPageInfo.ini", "[OPTIONS]\nSCREENWIDTH=-20\nSCREENHEIGHT=100000\n");
    EXPECT_EQ(info.GetScreenWidth(), 115);
    EXPECT_EQ(info.GetScreeHeight(), 109);
}

TEST_F(WebPageInfoTest, CanShowIsClearedOnlyWhenAsked)
{
    WebPageInfo info(ProgramDirectory + "WebPageInfo.ini");
    info.SetCanShow(false);
    EXPECT_FALSE(info.CanShow());
    // A second object on the same path starts with the flag on, so the flag belongs to the object
    // and not to the file.
    EXPECT_TRUE(WebPageInfo(ProgramDirectory + "WebPageInfo.ini").CanShow());
}

// Workers read the sizes while the options dialog writes them: a reader must see one of
// the written values, never a default that a half-written file would give.
TEST_F(WebPageInfoTest, ReadersOnOtherThreadsNeverSeeAHalfWrittenFile)
{
    WebPageInfo info(path("WebPageInfo.ini"));
    // Must precede the readers: without a stored width they would get 115 and count it as bad.
    info.SetScreenWidth(300);
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t)
        readers.emplace_back([&] {
            while (!stop.load()) {
                const int w = info.GetScreenWidth();
                if (w != 300 && w != 400)
                    ++bad;
            }
        });
    for (int i = 0; i < 200; ++i)
        info.SetScreenWidth(i % 2 ? 300 : 400);
    // Set before joining, since the readers loop until they see it.
    stop = true;
    for (std::thread& r : readers)
        r.join();
    EXPECT_EQ(bad.load(), 0);
}

} // namespace
