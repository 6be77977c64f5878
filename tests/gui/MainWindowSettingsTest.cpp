/*
 * Tests what the main window takes from its settings and language files at start and what it
 * writes back when it closes. Most tests put values into an ini file first and then build a
 * window, since the window reads them while it is constructed. Some settings end up in global
 * variables, which live longer than a window and are therefore put back after each test.
 */
#include "ScriptedDialogs.h"
#include "TempProgramDirectory.h"

#include "common/Globals.h"
#include "common/INI.h"
#include "settings/LanguageFile.h"
#include "ui/Main/BookmarkListModel.h"
#include "ui/Main/CategoryTreeModel.h"
#include "ui/Main/CollectionWidget.h"
#include "MainWindowParts.h"

#include <QAction>
#include <QDockWidget>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <QTreeView>

class MainWindowSettingsTest : public TempProgramDirectory
{
protected:
    void TearDown() override
    {
        // These globals are shared by the whole test program. Left as a window set them, they
        // would change the defaults that a later test expects.
        FONT_SIZE = 8;
        CLOSETOTRAY = false;
        UseBackup = false;
        MaxBackup = "5";
        SkinName = "Pinvault";
        TempProgramDirectory::TearDown();
    }
    // A new IniFile for each call, so a read after a window has closed sees what that window wrote
    // and not an older copy.
    IniFile settings() const { return IniFile(ProgramOptions); }
};

TEST_F(MainWindowSettingsTest, FirstStartHasEveryDefault)
{
    MainWindow w;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Two thirds of the usable screen, centred: on 1920 x 1080 at the origin that gives 1280 x 720
    // at 320, 180. The divisions drop fractions, so the expectation must divide in the same order
    // as the window does.
    const QSize size(screen.width() * 2 / 3, screen.height() * 2 / 3);
    EXPECT_EQ(w.geometry(),
              QRect(screen.left() + (screen.width() - size.width()) / 2,
                    screen.top() + (screen.height() - size.height()) / 2, size.width(), size.height()));
    EXPECT_EQ(w.Centre().CategoryWidth(), 200);
    w.show();
    // The splitter has its real sizes only after the window was shown; before that just the wanted
    // width can be asked for.
    EXPECT_EQ(w.Centre().sizes().value(0), 200);
    EXPECT_EQ(w.ToolbarSize(), 3);
    EXPECT_EQ(w.tbMain->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // Asks whether the bar would be seen if the window were, so the answer does not depend on the
    // window being on screen.
    EXPECT_FALSE(w.tbSearchText->isVisibleTo(&w));
    EXPECT_FALSE(w.action(Command::ShowThumbnails)->isChecked());
    EXPECT_EQ(FONT_SIZE, 8);
    EXPECT_TRUE(w.action(Command::ZoomSmall)->isChecked());
    EXPECT_EQ(w.action(Command::GetAllInfo)->shortcut(), QKeySequence("Ctrl+Shift+G"));
    EXPECT_FALSE(w.StartInTray());
}

TEST_F(MainWindowSettingsTest, ChangedSettingsComeBackAndDialogOnlyKeysSurvive)
{
    // These three are set in the file alone and never touched through the window, which must carry
    // them through its close unchanged.
    settings().WriteString("OPTIONS", "MINIMIZE", "0");
    settings().WriteString("OPTIONS", "BACKUP", "15");
    settings().WriteString("HOTKEY", "GETALLINFO", "Ctrl+Alt+K");
    {
        // The first window has to close and go before the second one starts, as with two runs of
        // the program.
        MainWindow w;
        EXPECT_EQ(w.action(Command::GetAllInfo)->shortcut(), QKeySequence("Ctrl+Alt+K"));
        w.setGeometry(120, 130, 700, 600);
        w.show();
        w.Centre().setSizes({250, 450});
        w.action(Command::MediumToolbar)->trigger();
        // The action switches the captions over, so from the default of icons only a single
        // trigger turns them on.
        w.action(Command::ShowToolbarCaptions)->trigger();
        w.action(Command::ShowThumbnails)->setChecked(true);
        w.action(Command::TagText)->setChecked(true);
        w.tbSearchText->setVisible(true);
        w.ListPanel().View()->header()->resizeSection(1, 321);
        w.ListPanel().View()->header()->setSectionHidden(2, true);
        // moveSection takes visual positions. Nothing has been moved yet, so position 3 is still
        // section 3, and later logicalIndex(0) must be 3.
        w.ListPanel().View()->header()->moveSection(3, 0);
        EXPECT_TRUE(w.close());
    }
    EXPECT_EQ(settings().ReadString("OPTIONS", "MINIMIZE", ""), "0");
    EXPECT_EQ(settings().ReadString("OPTIONS", "BACKUP", ""), "15");
    EXPECT_EQ(settings().ReadString("HOTKEY", "GETALLINFO", ""), "Ctrl+Alt+K");
    EXPECT_TRUE(QFile::exists(path("Options.ini")));

    MainWindow w;
    EXPECT_EQ(w.geometry(), QRect(120, 130, 700, 600));
    w.show();
    EXPECT_EQ(w.Centre().sizes().value(0), 250);
    EXPECT_EQ(w.ToolbarSize(), 2);
    EXPECT_EQ(w.tbMain->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_TRUE(w.action(Command::ShowThumbnails)->isChecked());
    EXPECT_TRUE(w.action(Command::TagText)->isChecked());
    EXPECT_TRUE(w.tbSearchText->isVisibleTo(&w));
    EXPECT_EQ(w.ListPanel().View()->header()->sectionSize(1), 321);
    EXPECT_TRUE(w.ListPanel().View()->header()->isSectionHidden(2));
    EXPECT_EQ(w.ListPanel().View()->header()->logicalIndex(0), 3);
    // The backup count of the file arrives in the global as text.
    EXPECT_EQ(MaxBackup, "15");
}

TEST_F(MainWindowSettingsTest, OddValuesKeepTheDesign)
{
    // 9 matches none of the four zoom steps. It is used as it is and leaves all of them unchecked,
    // not rounded to the nearest one.
    settings().WriteString("FONT", "SIZE", "9");
    settings().WriteString("TOOLBAR", "SHOW", "7");
    MainWindow w;
    EXPECT_EQ(FONT_SIZE, 9);
    EXPECT_EQ(w.ListPanel().View()->font().pointSize(), 9);
    for (const char* zoom : {"actZoomSmall", "actZoomMedium", "actZoomLarge", "aZoomExtraLarge"})
        EXPECT_FALSE(w.Commands().Named(QString::fromLatin1(zoom))->isChecked()) << zoom;
    // 7 is no toolbar size, so the default of 3 applies and the bar stays visible.
    EXPECT_EQ(w.ToolbarSize(), 3);
    EXPECT_TRUE(w.tbMain->isVisibleTo(&w));
}

TEST_F(MainWindowSettingsTest, StartInTrayFromTheOptions)
{
    settings().WriteString("OPTIONS", "MINIMIZE", "1");
    MainWindow w;
    EXPECT_TRUE(w.StartInTray());
}

TEST_F(MainWindowSettingsTest, ALanguageFileRelabelsTheWindow)
{
    // The file starts with a UTF-8 byte order mark, which must not hide the section name behind
    // it.
    writeFile("language/Pirate.lng", "\xEF\xBB\xBF[Pirate]\r\n"
                                     "file=Chest\r\n"
                                     "Open...=Plunder\r\n"
                                     "Name=Moniker\r\n"
                                     "Find=\r\n"
                                     "Open an existing Pinvault file=Find yer map\r\n"
                                     "Statistics=Tally\r\n"
                                     "Bookmarks=Treasures\r\n"
                                     "Link=Chart\r\n");
    IniFile(path("Pinvault.ini")).WriteString("PROGRAM", "Language", "Pirate");
    MainWindow w;
    EXPECT_EQ(w.Menu("mnFile")->title(), "Chest");   // key matched regardless of case
    EXPECT_EQ(w.action(Command::OpenCollection)->text(), "Plunder"); // the lookup of "Open..." itself
    EXPECT_EQ(w.action(Command::OpenCollection)->toolTip(), "Find yer map");
    EXPECT_EQ(w.action(Command::WebInfoStatistics)->text(), "Tally..."); // suffix after the lookup
    EXPECT_EQ(w.action(Command::Find)->text(), "");                  // a key with an empty value
    EXPECT_EQ(w.ListPanel().Model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Moniker");
    EXPECT_EQ(w.TreePane().Model()->index(0, 0).data().toString(), "Treasures");
    EXPECT_EQ(w.action(Command::SaveCollectionAs)->text(), "Save As..."); // no key: English
    // The lookup is done with "Link" and the colon is added afterwards, so translators write the
    // word alone. "Tag" has no key and gets its colon the same way.
    EXPECT_EQ(w.pnEdit->findChild<QLabel*>("lbLink")->text(), "Chart:");
    EXPECT_EQ(w.pnEdit->findChild<QLabel*>("lbTag")->text(), "Tag:");
}

TEST_F(MainWindowSettingsTest, EveryDocumentedControlOfTheWindowIsTranslated)
{
    MainWindow w;
    // Returns the names of the documented controls that the window does not have.
    QStringList missing = w.TranslateWindow();
    // Controls of features still to come: browser path menus and tag panels.
    missing.removeIf([](const QString& name) {
        return name.startsWith("pmiIE") || name.startsWith("pmiFf") || name.startsWith("pmiOpera") ||
               name.startsWith("pmiChrom") || name.startsWith("Bookmarks") || name.startsWith("Browsers") ||
               name.startsWith("btAdd") || name.startsWith("btDelete");
    });
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
}
