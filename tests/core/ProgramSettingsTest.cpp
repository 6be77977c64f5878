/*
 * Checks how program settings travel between the settings file, a ProgramSettings object and the
 * program's globals. Most tests write or save a file and read it back through load(), which starts
 * from a fresh object each time. The key names, their order and the defaults are pinned literally,
 * because existing files depend on them. Other tests cover values that don't parse, keys that a
 * save must leave alone, flags that together make one choice, and the order of list columns.
 */
#include "TempProgramDirectory.h"

#include "common/Globals.h"
#include "common/INI.h"
#include "settings/HotKey.h"
#include "settings/ProgramSettings.h"

#include <algorithm>
#include <functional>
#include <numeric>

namespace {

class ProgramSettingsTest : public TempProgramDirectory
{
protected:
    // A new IniFile for each call, so the result comes from what is on disk and not from an object
    // a test still holds.
    ProgramSettings load()
    {
        ProgramSettings s;
        s.Load(IniFile(ProgramOptions));
        return s;
    }

    // "SECTION/KEY" of every key line, in file order.
    QStringList keysInFile()
    {
        // A section line loses its two brackets: "[FONT]" has six characters, and mid(1, 4) leaves
        // "FONT". Keys end at the first '=', so a value may contain more of them. Blank lines
        // match neither branch.
        QStringList keys;
        QString section;
        for (const QString& line :
             QString::fromUtf8(readFile("settings.ini")).split(QStringLiteral("\r\n"))) {
            if (line.startsWith('['))
                section = line.mid(1, line.size() - 2);
            else if (line.contains('='))
                keys << section + '/' + line.left(line.indexOf('='));
        }
        return keys;
    }
};

TEST_F(ProgramSettingsTest, FirstStartWithoutSettingsFileGivesTheDocumentedDefaults)
{
    const ProgramSettings s = load();
    EXPECT_EQ(s.Show, ShowNormal);
    EXPECT_EQ(s.Left, 100);
    EXPECT_EQ(s.Top, 100);
    EXPECT_EQ(s.Width, 650);
    EXPECT_EQ(s.Height, 550);
    EXPECT_EQ(s.Monitor, 0);
    EXPECT_EQ(s.CategoryWidth, 200);
    EXPECT_EQ(s.ToolbarShow, ToolbarLarge);
    EXPECT_FALSE(s.ToolbarCaptions);
    EXPECT_FALSE(s.SearchPanel);
    EXPECT_FALSE(s.Thumbnails);
    EXPECT_EQ(s.linkDisplay(), LinkDisplay::AllBrowsersAndText);
    EXPECT_TRUE(s.CommentNormal);
    EXPECT_EQ(s.tagDisplay(), TagDisplay::IconsAndText);
    EXPECT_EQ(s.hintMode(), HintMode::Details);
    EXPECT_EQ(s.Skin, "Pinvault");
    EXPECT_EQ(s.FontSize, 8);
    EXPECT_FALSE(s.Minimize);
    EXPECT_EQ(s.Backup, "5");
    EXPECT_FALSE(s.UseBackup);
    EXPECT_FALSE(s.CloseToTray);
    EXPECT_EQ(s.GetAllInfo, "Ctrl+Shift+G");
    // A shortcut is one integer, with the modifier bits joined to the code of the key.
    EXPECT_EQ(s.GetAllShortcut(), HotKeyCtrl | HotKeyShift | 'G');
    EXPECT_EQ(s.StatisticLeft, 200);
    EXPECT_EQ(s.StatisticTop, 200);
    ASSERT_EQ(s.BookmarkColumns.size(), 9);
    ASSERT_EQ(s.DomainColumns.size(), 5);
    // The fields are Pos, Width and Visible. All nine columns share position 8, so the order
    // checked next rests on ties being settled by column index.
    for (const ColumnLayout& c : s.BookmarkColumns)
        EXPECT_EQ(c, (ColumnLayout{8, 200, true}));
    EXPECT_EQ(ColumnDisplayOrder(s.BookmarkColumns), QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // A missing file must give the same object as no loading at all.
    EXPECT_EQ(s, ProgramSettings());
    EXPECT_FALSE(QFile::exists(ProgramOptions)) << "reading must not create the file";
}

TEST_F(ProgramSettingsTest, SchemaHoldsEveryDocumentedKeyWithItsDefault)
{
    // Flattens the schema to one text per key, so that a key added, renamed, moved or given
    // another default shows up as a difference in a single comparison.
    QStringList rows;
    for (const SettingKey& k : ProgramSettingsSchema())
        rows << QStringLiteral("%1/%2=%3").arg(k.Section, k.Key, k.DefaultText());
    EXPECT_EQ(rows, QStringList({"PROGRAM/SHOW=0",
                                 "PROGRAM/LEFT=100",
                                 "PROGRAM/TOP=100",
                                 "PROGRAM/WIDTH=650",
                                 "PROGRAM/HEIGHT=550",
                                 "PROGRAM/MONITOR=0",
                                 "PROGRAM/CATEGORYWIDTH=200",
                                 "TOOLBAR/SHOW=3",
                                 "TOOLBAR/CAPTIONS=0",
                                 "VISIBLE/SEARCHPANEL=0",
                                 "VISIBLE/THUMBNAILS=0",
                                 "VISIBLE/LINKNORMAL=1",
                                 "VISIBLE/LINKCHANGED=0",
                                 "VISIBLE/LINKTEXT=0",
                                 "VISIBLE/COMMENTNORMAL=1",
                                 "VISIBLE/TAGNORMAL=0",
                                 "VISIBLE/TAGTEXT=0",
                                 "VISIBLE/TAGICON=1",
                                 "VISIBLE/SKIN=Pinvault",
                                 "HINT/DEAILS=1",
                                 "HINT/TEXT=0",
                                 "HINT/DISABLED=0",
                                 "FONT/SIZE=8",
                                 "OPTIONS/MINIMIZE=0",
                                 "OPTIONS/BACKUP=5",
                                 "OPTIONS/USEBACKUP=0",
                                 "OPTIONS/CLOSETOTRAY=0",
                                 "OPTIONS/LINKSCHEMES=",
                                 "HOTKEY/GETALLINFO=Ctrl+Shift+G",
                                 "STATISTICINFO/LEFT=200",
                                 "STATISTICINFO/TOP=200"}));
    // Sections and keys are found in any letter case.
    ASSERT_NE(FindSettingKey("font", "size"), nullptr);
    EXPECT_EQ(FindSettingKey("font", "size")->Type(), SettingType::Integer);
    EXPECT_EQ(FindSettingKey("VISIBLE", "SKIN")->Type(), SettingType::String);
    EXPECT_EQ(FindSettingKey("HINT", "DEAILS")->Type(), SettingType::Boolean);
    // The key's name is DEAILS, exactly as it stands in the file. A lookup under another spelling
    // returns null, and renaming the key would lose the value users have already saved.
    EXPECT_EQ(FindSettingKey("HINT", "DETAILS"), nullptr);
    EXPECT_EQ(BookmarkListColumns.SectionName(), "elBookmarks_Columns");
    EXPECT_EQ(DomainListColumns.SectionName(), "elvDomains_Columns");
}

TEST_F(ProgramSettingsTest, SaveWritesTheMainWindowKeysInTheDocumentedOrder)
{
    IniFile ini(ProgramOptions);
    ASSERT_TRUE(ProgramSettings().Save(ini));
    // 25 of the 31 keys in the schema. MINIMIZE, BACKUP, LINKSCHEMES, GETALLINFO and the two of
    // STATISTICINFO are missing because this save does not write them.
    QStringList expected = {"PROGRAM/SHOW",          "PROGRAM/LEFT",       "PROGRAM/TOP",
                            "PROGRAM/WIDTH",         "PROGRAM/HEIGHT",     "PROGRAM/MONITOR",
                            "PROGRAM/CATEGORYWIDTH", "TOOLBAR/SHOW",       "TOOLBAR/CAPTIONS",
                            "VISIBLE/SEARCHPANEL",   "VISIBLE/THUMBNAILS", "VISIBLE/LINKNORMAL",
                            "VISIBLE/LINKCHANGED",   "VISIBLE/LINKTEXT",   "VISIBLE/COMMENTNORMAL",
                            "VISIBLE/TAGNORMAL",     "VISIBLE/TAGTEXT",    "VISIBLE/TAGICON",
                            "VISIBLE/SKIN",          "HINT/DEAILS",        "HINT/TEXT",
                            "HINT/DISABLED",         "FONT/SIZE",          "OPTIONS/USEBACKUP",
                            "OPTIONS/CLOSETOTRAY"};
    // Three lines for each column, 27 here and 15 for the domains, which brings the file to 67
    // keys.
    for (int n = 0; n < 9; ++n)
        expected << QStringLiteral("elBookmarks_Columns/Column_%1_Pos").arg(n)
                 << QStringLiteral("elBookmarks_Columns/Column_%1_VISIBLE").arg(n)
                 << QStringLiteral("elBookmarks_Columns/Column_%1_Width").arg(n);
    for (int n = 0; n < 5; ++n)
        expected << QStringLiteral("elvDomains_Columns/Column_%1_Pos").arg(n)
                 << QStringLiteral("elvDomains_Columns/Column_%1_VISIBLE").arg(n)
                 << QStringLiteral("elvDomains_Columns/Column_%1_Width").arg(n);
    EXPECT_EQ(keysInFile(), expected);
    EXPECT_EQ(IniFile(ProgramOptions).ReadString("VISIBLE", "LINKNORMAL", ""), "1");
    EXPECT_EQ(IniFile(ProgramOptions).ReadString("VISIBLE", "LINKTEXT", ""), "0");
}

TEST_F(ProgramSettingsTest, ChangedValuesSurviveSaveAndLoad)
{
    // Only fields that Save writes are changed. Setting Minimize or Backup here would break the
    // final comparison, as their new values would never reach the file.
    ProgramSettings s;
    s.Show = ShowMaximized;
    // Negative positions are valid, since a window can stand to the left of the main monitor.
    s.Left = -1200;
    s.Top = 40;
    s.Width = 1024;
    s.Height = 700;
    s.Monitor = 1;
    s.CategoryWidth = 321;
    s.ToolbarShow = ToolbarSmall;
    s.ToolbarCaptions = true;
    s.SearchPanel = true;
    s.Thumbnails = true;
    s.SetLinkDisplay(LinkDisplay::ChangedBrowsersAndText);
    s.CommentNormal = false;
    s.SetTagDisplay(TagDisplay::Text);
    s.SetHintMode(HintMode::Disabled);
    s.Skin = "Dark";
    s.FontSize = 14;
    s.UseBackup = true;
    s.CloseToTray = true;
    s.BookmarkColumns[0] = {3, 150, true};
    s.BookmarkColumns[3] = {0, 80, false};
    // A width of 0 is kept; only negative widths fall back to the default.
    s.DomainColumns[4] = {1, 0, false};
    IniFile ini(ProgramOptions);
    ASSERT_TRUE(s.Save(ini));
    EXPECT_EQ(load(), s);
}

TEST_F(ProgramSettingsTest, KeysOnlyTheOptionsDialogAndStatisticsWindowWriteSurviveASave)
{
    // Seeds the keys that the main window's save must not touch, along with a section the program
    // doesn't know.
    writeFile("settings.ini", "[OPTIONS]\r\nMINIMIZE=1\r\nBACKUP=15\r\n[HOTKEY]\r\nGETALLINFO=Alt+F5\r\n"
                              "[STATISTICINFO]\r\nLEFT=321\r\nTOP=-4\r\n[OTHER]\r\nX=y\r\n");
    ProgramSettings s = load();
    EXPECT_TRUE(s.Minimize);
    EXPECT_EQ(s.Backup, "15");
    // 0x74 is the virtual-key code of F5.
    EXPECT_EQ(s.GetAllShortcut(), HotKeyAlt | 0x74);
    EXPECT_EQ(s.StatisticLeft, 321);
    EXPECT_EQ(s.StatisticTop, -4);

    // The main window changes its copy; its save must not carry those over.
    s.Minimize = false;
    s.Backup = "20";
    s.GetAllInfo = "Ctrl+Q";
    s.StatisticLeft = 0;
    // The one change that Save is meant to carry over; it shows that the file was really written
    // while the other values stayed.
    s.Width = 800;
    IniFile ini(ProgramOptions);
    ASSERT_TRUE(s.Save(ini));
    const ProgramSettings again = load();
    EXPECT_TRUE(again.Minimize);
    EXPECT_EQ(again.Backup, "15");
    EXPECT_EQ(again.GetAllInfo, "Alt+F5");
    EXPECT_EQ(again.StatisticLeft, 321);
    EXPECT_EQ(again.Width, 800);
    EXPECT_EQ(ini.ReadString("OTHER", "X", ""), "y");
}

// One key written to an otherwise empty file, and the check to run on what is loaded from it.
struct WrongForm
{
    const char* section;
    const char* key;
    const char* value;
    std::function<void(const ProgramSettings&)> check;
};

TEST_F(ProgramSettingsTest, ValuesOfTheWrongFormGiveTheDefault)
{
    // Falling back depends on the key, not just on whether the text is a number. "-5" is refused
    // as a width but "-300" is fine for LEFT, and "0x200" is read as hexadecimal, 512. For
    // booleans 2 counts as true, while "yes" and "true" are not understood and give the default,
    // which happens to be true for TAGICON. Skin names with path parts are refused. The font size
    // 40000 would not fit the 16-bit global. An unknown shortcut gives 0, no shortcut, and not the
    // default one.
    const WrongForm cases[] = {
        {"PROGRAM", "WIDTH", "abc", [](auto& s) { EXPECT_EQ(s.Width, 650); }},
        {"PROGRAM", "WIDTH", "-5", [](auto& s) { EXPECT_EQ(s.Width, 650); }},
        {"PROGRAM", "WIDTH", "0x200", [](auto& s) { EXPECT_EQ(s.Width, 512); }},
        {"PROGRAM", "HEIGHT", "", [](auto& s) { EXPECT_EQ(s.Height, 550); }},
        {"PROGRAM", "LEFT", "-300", [](auto& s) { EXPECT_EQ(s.Left, -300); }},
        {"PROGRAM", "LEFT", "12px", [](auto& s) { EXPECT_EQ(s.Left, 100); }},
        {"PROGRAM", "CATEGORYWIDTH", "-1", [](auto& s) { EXPECT_EQ(s.CategoryWidth, 200); }},
        {"TOOLBAR", "SHOW", "7", [](auto& s) { EXPECT_EQ(s.ToolbarShow, 7); }},
        {"TOOLBAR", "CAPTIONS", "yes", [](auto& s) { EXPECT_FALSE(s.ToolbarCaptions); }},
        {"VISIBLE", "THUMBNAILS", "2", [](auto& s) { EXPECT_TRUE(s.Thumbnails); }},
        {"VISIBLE", "TAGICON", "true", [](auto& s) { EXPECT_TRUE(s.TagIcon); }},
        {"VISIBLE", "SKIN", "../../etc", [](auto& s) { EXPECT_EQ(s.Skin, "Pinvault"); }},
        {"VISIBLE", "SKIN", "..", [](auto& s) { EXPECT_EQ(s.Skin, "Pinvault"); }},
        {"VISIBLE", "SKIN", "", [](auto& s) { EXPECT_EQ(s.Skin, "Pinvault"); }},
        {"VISIBLE", "SKIN", "Office 2007", [](auto& s) { EXPECT_EQ(s.Skin, "Office 2007"); }},
        {"FONT", "SIZE", "9", [](auto& s) { EXPECT_EQ(s.FontSize, 9); }},
        {"FONT", "SIZE", "0", [](auto& s) { EXPECT_EQ(s.FontSize, 8); }},
        {"FONT", "SIZE", "40000", [](auto& s) { EXPECT_EQ(s.FontSize, 8); }},
        {"OPTIONS", "BACKUP", "abc", [](auto& s) { EXPECT_EQ(s.Backup, "5"); }},
        {"OPTIONS", "BACKUP", "-3", [](auto& s) { EXPECT_EQ(s.Backup, "5"); }},
        {"OPTIONS", "BACKUP", "7", [](auto& s) { EXPECT_EQ(s.Backup, "7"); }},
        {"HOTKEY", "GETALLINFO", "Hyper+G", [](auto& s) { EXPECT_EQ(s.GetAllShortcut(), 0); }},
        {"elBookmarks_Columns", "Column_2_Width", "wide",
         [](auto& s) { EXPECT_EQ(s.BookmarkColumns[2].Width, 200); }},
        {"elBookmarks_Columns", "Column_2_Width", "-1",
         [](auto& s) { EXPECT_EQ(s.BookmarkColumns[2].Width, 200); }},
        {"elvDomains_Columns", "Column_4_VISIBLE", "0",
         [](auto& s) { EXPECT_FALSE(s.DomainColumns[4].Visible); }},
        {"elvDomains_Columns", "Column_4_Pos", "x", [](auto& s) { EXPECT_EQ(s.DomainColumns[4].Pos, 4); }},
    };
    for (const WrongForm& c : cases) {
        // The checks sit in lambdas, so a failure alone would not tell which row it belongs to.
        SCOPED_TRACE(QStringLiteral("%1/%2=%3").arg(c.section, c.key, c.value).toStdString());
        // Starts each row without a file; otherwise a bad value from an earlier row would still be
        // there.
        QFile::remove(ProgramOptions);
        IniFile(ProgramOptions).WriteString(c.section, c.key, c.value);
        c.check(load());
    }
}

TEST_F(ProgramSettingsTest, AToolbarSizeNoActionStandsForIsLeftInTheFile)
{
    // 7 matches no toolbar size, yet loading keeps the number and saving writes it back. Only a
    // real choice, such as ToolbarHidden, replaces it.
    writeFile("settings.ini", "[TOOLBAR]\r\nSHOW=7\r\n");
    ProgramSettings s = load();
    IniFile ini(ProgramOptions);
    ASSERT_TRUE(s.Save(ini));
    EXPECT_EQ(ini.ReadString("TOOLBAR", "SHOW", ""), "7");
    s.ToolbarShow = ToolbarHidden;
    ASSERT_TRUE(s.Save(ini));
    EXPECT_EQ(ini.ReadString("TOOLBAR", "SHOW", ""), "0");
}

// The three flags stand in the order of the group's keys, and 0 is the value for none of them set.
struct GroupCase
{
    bool a, b, c;
    int expected; // index into the group's enumeration
};

TEST(ProgramSettingsGroups, TheLastTrueKeyOfAGroupWinsAndNoneLeavesNothingChecked)
{
    const GroupCase cases[] = {{false, false, false, 0}, {true, false, false, 1}, {false, true, false, 2},
                               {false, false, true, 3},  {true, true, false, 2},  {true, false, true, 3},
                               {true, true, true, 3}};
    for (const GroupCase& c : cases) {
        ProgramSettings s;
        // The same flags go into all three groups, since they share one rule: the last true key
        // decides. With a and b true the result is 2, and with a and c it is 3.
        s.LinkNormal = c.a, s.LinkChanged = c.b, s.LinkText = c.c;
        s.TagNormal = c.a, s.TagText = c.b, s.TagIcon = c.c;
        s.HintDetails = c.a, s.HintText = c.b, s.HintDisabled = c.c;
        EXPECT_EQ(static_cast<int>(s.linkDisplay()), c.expected);
        EXPECT_EQ(static_cast<int>(s.tagDisplay()), c.expected);
        EXPECT_EQ(static_cast<int>(s.hintMode()), c.expected);
    }
    ProgramSettings s;
    // TagIcon is true by default, so this also shows that the setter clears the other flags of the
    // group and doesn't merely set its own.
    s.SetTagDisplay(TagDisplay::SymbolAndText);
    EXPECT_TRUE(s.TagNormal);
    EXPECT_FALSE(s.TagText);
    EXPECT_FALSE(s.TagIcon);
    s.SetLinkDisplay(LinkDisplay::None);
    EXPECT_FALSE(s.LinkNormal || s.LinkChanged || s.LinkText);
}

TEST(ColumnDisplayOrderTest, EverySavedOrderOfFiveColumnsComesBack)
{
    // Must start sorted: next_permutation goes upwards and returns false after the last
    // arrangement, so only from here does the loop visit all 120.
    QList<int> display = {0, 1, 2, 3, 4};
    do {
        QList<ColumnLayout> columns(5);
        // `display` lists columns by place, while Pos holds the place of each column, so one is
        // the inverse of the other. For 2,0,1,3,4 column 2 gets Pos 0, column 0 gets 1 and column
        // 1 gets 2.
        for (int place = 0; place < 5; ++place)
            columns[display[place]].Pos = place;
        EXPECT_EQ(ColumnDisplayOrder(columns), display);
    } while (std::next_permutation(display.begin(), display.end()));
}

TEST_F(ProgramSettingsTest, ColumnOrderComesBackThroughTheFile)
{
    // Moving each column to its saved place in turn would give 2,3,0,1 here.
    ProgramSettings s;
    const QList<int> display = {3, 2, 0, 1, 4, 5, 6, 7, 8};
    for (int place = 0; place < display.size(); ++place)
        s.BookmarkColumns[display[place]].Pos = place;
    IniFile ini(ProgramOptions);
    ASSERT_TRUE(s.Save(ini));
    EXPECT_EQ(ColumnDisplayOrder(LoadEasyListViewColumns(ini)), display);
    // The domain list has its own section and its own loader, so the new order of the bookmark
    // columns must not show here.
    EXPECT_EQ(ColumnDisplayOrder(LoadEasyListViewColumns2(ini)), QList<int>({0, 1, 2, 3, 4}));
}

TEST_F(ProgramSettingsTest, OneKeyHelpersUseTheSettingsFile)
{
    // No file exists yet, so each call returns the fallback passed to it.
    EXPECT_EQ(LoadOneOptionInt("STATISTICINFO", "LEFT", 200), 200);
    EXPECT_TRUE(LoadOneOptionBool("OPTIONS", "MINIMIZE", true));
    EXPECT_EQ(LoadOneOptionString("OPTIONS", "BACKUP", "5"), "5");
    ASSERT_TRUE(WriteOneOptionInt("STATISTICINFO", "LEFT", 17));
    ASSERT_TRUE(WriteOneOptionBool("OPTIONS", "MINIMIZE", false));
    ASSERT_TRUE(WriteOneOptionString("OPTIONS", "BACKUP", "10"));
    // Finds the key written in capitals, as lookups ignore letter case.
    EXPECT_EQ(LoadOneOptionInt("statisticinfo", "left", 200), 17);
    EXPECT_FALSE(LoadOneOptionBool("OPTIONS", "MINIMIZE", true));
    EXPECT_EQ(LoadOneOptionString("OPTIONS", "BACKUP", "5"), "10");
    // Sections and keys stand in the order they were first written, BACKUP joins the OPTIONS
    // section already there, and a blank line parts the sections.
    EXPECT_EQ(readFile("settings.ini"),
              "[STATISTICINFO]\r\nLEFT=17\r\n\r\n[OPTIONS]\r\nMINIMIZE=0\r\nBACKUP=10\r\n");
}

TEST_F(ProgramSettingsTest, SaveReportsAFileThatCannotBeWritten)
{
    // Save does not create the missing folder; it reports the failure through its result.
    IniFile ini(path("missing-folder/settings.ini"));
    EXPECT_FALSE(ProgramSettings().Save(ini));
}

TEST_F(ProgramSettingsTest, GlobalsTakeTheLoadedValuesAndGiveThemBack)
{
    // These globals are shared by the whole test process, so their values are kept here and put
    // back at the end.
    const qint16 oldFont = FONT_SIZE;
    const bool oldUse = UseBackup, oldTray = CLOSETOTRAY;
    const QString oldMax = MaxBackup, oldSkin = SkinName;

    ProgramSettings s;
    // Only fields that have a global are changed. All others stay at their defaults in both
    // objects, which is what lets the comparison of `back` with `s` succeed.
    s.FontSize = 12, s.UseBackup = true, s.Backup = "20", s.CloseToTray = true, s.Skin = "Dark";
    s.ApplyToGlobals();
    EXPECT_EQ(FONT_SIZE, 12);
    EXPECT_TRUE(UseBackup);
    // The Backup field and the MaxBackup global hold the same value, as text.
    EXPECT_EQ(MaxBackup, "20");
    EXPECT_TRUE(CLOSETOTRAY);
    EXPECT_EQ(SkinName, "Dark");
    ProgramSettings back;
    back.TakeFromGlobals();
    EXPECT_EQ(back, s);

    // Reached even when a check above fails, because EXPECT, unlike ASSERT, does not leave the
    // test.
    FONT_SIZE = oldFont, UseBackup = oldUse, CLOSETOTRAY = oldTray, MaxBackup = oldMax, SkinName = oldSkin;
}

} // namespace
