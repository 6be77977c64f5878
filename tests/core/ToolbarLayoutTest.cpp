/*
 * Writes toolbar layouts to Options.ini and reads them back, comparing whole layouts by value. The
 * tests go through SaveToolbarLayout and LoadToolbarLayout, and some put a prepared text in the
 * file first to see what is dropped, kept or replaced by a default. Loading returns an optional,
 * which is empty when there is no file.
 */
#include "TempProgramDirectory.h"

#include "common/Globals.h"
#include "settings/ToolbarLayout.h"

#include <QFile>

namespace {

class ToolbarLayoutTest : public TempProgramDirectory
{
};

// Covers a separator item, a hidden toolbar, a toolbar without items and shortcuts with several
// modifiers. Each call builds an equal layout, so the saved and the expected one share nothing.
ToolbarLayout sample()
{
    ToolbarLayout layout;
    layout.Toolbars << ToolbarState{"tbMain", true, "top",
                                     0,        0,    {"aOpen", "aSaveAs", "-", "aEdit", "tbGetInfo"}}
                    << ToolbarState{"tbTextSearch", false, "top", 1, 2, {"cbSearchText", "btSearchText"}}
                    << ToolbarState{"tbEmpty", true, "left", 0, 0, {}};
    layout.Shortcuts = {
        {"aOpen", "Ctrl+O"}, {"aRunFavorite", "Ctrl+Alt+F"}, {"aZoomExtraLarge", "Ctrl+Shift+3"}};
    return layout;
}

TEST_F(ToolbarLayoutTest, LayoutComesBackAsSaved)
{
    EXPECT_EQ(ToolbarLayoutFileName(), ProgramDirectory + "Options.ini");
    ASSERT_TRUE(SaveToolbarLayout(ToolbarLayoutFileName(), sample()));
    const auto loaded = LoadToolbarLayout(ToolbarLayoutFileName());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, sample());
}

TEST_F(ToolbarLayoutTest, EachSaveStartsAFreshFile)
{
    // The old file has a toolbar number and a section that the new layout does not use; merging
    // into it would keep both.
    writeFile("Options.ini", "[Toolbar9]\r\nName=tbGone\r\n[Customizer]\r\nOld=1\r\n");
    ToolbarLayout layout;
    layout.Toolbars << ToolbarState{"tbMain", true, "top", 0, 0, {"aOpen"}};
    ASSERT_TRUE(SaveToolbarLayout(ToolbarLayoutFileName(), layout));
    const QByteArray text = readFile("Options.ini");
    EXPECT_FALSE(text.contains("tbGone"));
    EXPECT_FALSE(text.contains("Customizer"));
    EXPECT_EQ(LoadToolbarLayout(ToolbarLayoutFileName())->Toolbars.size(), 1);
}

TEST_F(ToolbarLayoutTest, NoFileGivesNoLayoutAndNamesThatWouldBreakTheFileAreLeftOut)
{
    EXPECT_FALSE(LoadToolbarLayout(ToolbarLayoutFileName()).has_value());

    ToolbarLayout layout;
    // A line break in a toolbar's name drops the whole toolbar, while a bad item drops only itself
    // and its neighbours close up.
    layout.Toolbars << ToolbarState{"tb\nEvil", true, "top", 0, 0, {"a"}}
                    << ToolbarState{"tbMain", true, "top", 0, 0, {"aOpen", "bad\r\n[Toolbar1]", "aEdit"}};
    // An equals sign would end the key early and a leading bracket would look like a section
    // header, so just the third shortcut survives.
    layout.Shortcuts = {{"a=b", "Ctrl+A"}, {"[x]", "Ctrl+B"}, {"aOpen", "Ctrl+O"}};
    ASSERT_TRUE(SaveToolbarLayout(ToolbarLayoutFileName(), layout));
    const auto loaded = LoadToolbarLayout(ToolbarLayoutFileName());
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->Toolbars.size(), 1);
    EXPECT_EQ(loaded->Toolbars[0].Items, QStringList({"aOpen", "aEdit"}));
    EXPECT_EQ(loaded->Shortcuts, (QList<QPair<QString, QString>>{{"aOpen", "Ctrl+O"}}));
}

TEST_F(ToolbarLayoutTest, DamagedFileGivesWhatItHolds)
{
    // Section and key names are matched without regard to case. For Toolbar1 "visible=x" falls
    // back to true, "row=r" to 0, and the second item it announces is absent, so one remains.
    // Toolbar2 has no name and is dropped; the empty Item1 of Toolbar3 gives no item.
    writeFile("Options.ini",
              "[layout]\nTOOLBARS=3\n[toolbar1]\nname=tbMain\nvisible=x\nrow=r\nitems=2\nitem1=aOpen\n"
              "[Toolbar2]\nVisible=0\n[Toolbar3]\nName=tbTags\nVisible=0\nItems=1\nItem1=\n");
    const auto loaded = LoadToolbarLayout(ToolbarLayoutFileName());
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->Toolbars.size(), 2);
    EXPECT_EQ(loaded->Toolbars[0], (ToolbarState{"tbMain", true, "", 0, 0, {"aOpen"}}));
    EXPECT_EQ(loaded->Toolbars[1], (ToolbarState{"tbTags", false, "", 0, 0, {}}));
}

TEST_F(ToolbarLayoutTest, UnwritableFolderIsReported)
{
    // The folder does not exist, and saving reports that by returning false.
    EXPECT_FALSE(SaveToolbarLayout(path("missing/Options.ini"), sample()));
}

} // namespace
