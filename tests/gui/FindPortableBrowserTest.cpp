/*
 * Tests the search for portable browsers from the folder chooser to the settings file. SetUp lays
 * out a small drive of placeholder files and keeps their full paths, which are the very strings
 * the dialog's lists and the browser objects must later hold. The helpers queue an answer for a
 * chooser, click the button that asks for it, and turn widgets into string lists that compare in
 * one step. The search goes on after the click that starts it, so results are read only once
 * WaitForSearch has returned.
 */
#include "CategoryTreeFixture.h"
#include "FakeBrowsers.h"
#include "ScriptedDialogs.h"

#include "browsers/BrowserSet.h"
#include "browsers/ChromeBrowser.h"
#include "browsers/FirefoxBrowser.h"
#include "common/INI.h"
#include "settings/FormTranslations.h"
#include "ui/FindPortableBrowser/PortableBrowserDialog.h"
#include "ui/Main/BrowserCommands.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

// The portable browsers dialog on a drive in a temporary folder, driven through its
// buttons while the main window runs it in place of a modal loop.
class FindPortableBrowserTest : public CategoryTreeFixture
{
protected:
    void SetUp() override
    {
        CategoryTreeFixture::SetUp();
        CreateCollection();
        // The fake machine gets a folder beside the drive, not on it, so a search of usb does not
        // walk through it.
        machine = std::make_unique<FakeBrowsers>(dir.path() + "/machine");
        usb = dir.path() + "/usb";
        launcher = put("PortableApps/FirefoxPortable/FirefoxPortable.exe");
        inner = put("PortableApps/FirefoxPortable/App/Firefox/firefox.exe");
        places = put("PortableApps/FirefoxPortable/Data/profile/places.sqlite");
        chromeStore = put("PortableApps/GoogleChromePortable/Data/Default/Bookmarks");
        put("Favorites/a.url");
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp, while the fixture that owns the temporary
        // folder is still up.
        machine.reset();
        CategoryTreeFixture::TearDown();
    }

    // Every file holds the same single letter, so the search can only go by names and places. The
    // full path is returned because the lists show candidates that way.
    QString put(const QString& name) const
    {
        FakeBrowsers::Write(usb + '/' + name, "x");
        return usb + '/' + name;
    }

    void open(MainWindow& w)
    {
        // The answer is queued first because the chooser asks for it while the action is being
        // triggered.
        dialogs.pickFile(fileName);
        w.action(Command::OpenCollection)->trigger();
        w.show();
    }

    // Chooses the drive through the folder chooser and searches it.
    void find(PortableBrowserDialog& f)
    {
        dialogs.pickFolder(usb);
        f.btChooseFolder->click();
        // A failed ASSERT returns from this helper only; the calling test goes on with its next
        // statement.
        ASSERT_EQ(f.SearchFolder(), usb);
        f.Button1->click();
        // Holds only because click() returns before the search is over. The two buttons must swap
        // their enabled state for that time.
        EXPECT_TRUE(f.Searching());
        EXPECT_FALSE(f.Button1->isEnabled());
        EXPECT_TRUE(f.btCancel->isEnabled());
        ASSERT_TRUE(f.WaitForSearch());
    }

    // One string for each row, in list order, with "*" added to a checked one: a checked
    // "/usb/a.exe" becomes "/usb/a.exe*". Path and check state are thus compared together.
    static QStringList rows(const QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text() + (list->item(i)->checkState() == Qt::Checked ? "*" : "");
        return out;
    }

    // The button ids run from 1 to 4, in the order Internet Explorer, Firefox, Opera, Chrome, so
    // the loop includes 4.
    static QStringList captions(const PortableBrowserDialog& f)
    {
        QStringList out;
        for (int id = 1; id <= 4; ++id)
            out << f.ButtonGroup1->button(id)->text();
        return out;
    }

    // A member of the fixture, so it outlives the windows, which are local to the test bodies.
    ScriptedDialogs dialogs;
    std::unique_ptr<FakeBrowsers> machine;
    QString usb, launcher, inner, places, chromeStore;
};

TEST_F(FindPortableBrowserTest, FindListsTheCandidatesAndAPickChangesTheBrowserAtOnce)
{
    {
        // The block destroys the window before Firefox.ini is read at the end, so the file is
        // checked as the next start would find it.
        MainWindow w;
        open(w);
        // Counts the runs of the handler below. If the dialog never opened, none of the
        // expectations inside would run and the test would pass unnoticed.
        int shown = 0;
        w.Modal().ExecDialog = [&](QDialog* dialog) {
            auto* f = qobject_cast<PortableBrowserDialog*>(dialog);
            // The handler returns an int, so an ASSERT, which returns nothing, cannot be used
            // here.
            if (!f) {
                ADD_FAILURE() << "another dialog";
                return int(QDialog::Rejected);
            }
            ++shown;
            EXPECT_EQ(captions(*f), QStringList({"Internet Explorer", "Firefox", "Opera", "Chrome"}));
            find(*f);
            // Firefox counts browsers and stores together: launcher, inner and places make 3.
            // Chrome has its Bookmarks file alone.
            EXPECT_EQ(captions(*f),
                      QStringList({"Internet Explorer: 1", "Firefox: 3", "Opera: 1", "Chrome: 1"}));
            // The drive, Favorites, PortableApps and eight folders below it.
            EXPECT_EQ(f->lbProgress->text(), "Folders searched: 11");
            EXPECT_TRUE(f->Button1->isEnabled());
            EXPECT_FALSE(f->btCancel->isEnabled());
            EXPECT_EQ(f->vBrowserPath->count(), 0); // nothing shown before a browser is chosen

            f->ButtonGroup1->button(2)->click();
            EXPECT_EQ(f->idIndex, 2);
            EXPECT_EQ(rows(f->vBrowserPath), QStringList({launcher, inner}));
            EXPECT_EQ(rows(f->vBookmarkPath), QStringList({places}));

            // The pick reaches the browser object at once, while the dialog is still open and not
            // yet accepted.
            f->vBrowserPath->item(1)->setCheckState(Qt::Checked);
            EXPECT_EQ(w.Browsers().Firefox()->browser().Portable().Path(), inner);
            f->vBrowserPath->item(0)->setCheckState(Qt::Checked);
            EXPECT_EQ(rows(f->vBrowserPath), QStringList({launcher + "*", inner})); // one checked row
            EXPECT_EQ(w.Browsers().Firefox()->browser().Portable().Path(), launcher);
            f->vBrowserPath->item(0)->setCheckState(Qt::Unchecked); // a radio row stays checked
            EXPECT_EQ(rows(f->vBrowserPath), QStringList({launcher + "*", inner}));

            // What the view reports for a double click on the row.
            QListWidget* stores = f->vBookmarkPath;
            Q_EMIT stores->itemDoubleClicked(stores->item(0));
            EXPECT_EQ(rows(stores), QStringList({places + "*"}));
            EXPECT_EQ(w.Browsers().Firefox()->Bookmarks().Portable().Path(), places);
            // The store was read again into the portable node of Firefox's section.
            EXPECT_EQ(NodeRecord(w.Browsers().Firefox()->PortableNode())->Path(), places);
            // A pick for Firefox must leave the other browser's portable node without a path.
            EXPECT_EQ(NodeRecord(w.Browsers().Chrome()->PortableNode())->Path(), "");

            f->ButtonGroup1->button(4)->click();
            EXPECT_TRUE(rows(f->vBrowserPath).isEmpty());
            EXPECT_EQ(rows(f->vBookmarkPath), QStringList({chromeStore})); // nothing checked
            return int(QDialog::Accepted);
        };
        w.action(Command::SearchPortableBrowsers)->trigger();
        EXPECT_EQ(shown, 1);
        // The candidate stays in Chrome's list although it was never picked.
        EXPECT_EQ(w.Browsers().Chrome()->Bookmarks().Portable().BookmarksList(), QStringList({chromeStore}));
    }
    // The candidates and the picks are kept with the browser's settings.
    const IniFile ini(path("Firefox.ini"));
    // Candidates are stored under numbers from 0, in the order of the list.
    EXPECT_EQ(ini.ReadString("Browsers_Paths", "0", ""), launcher);
    EXPECT_EQ(ini.ReadString("Browsers_Paths", "1", ""), inner);
    EXPECT_EQ(ini.ReadString("Bookmarks_Paths", "0", ""), places);
    // The launcher was picked after inner, so the last pick is the one that is stored.
    EXPECT_EQ(ini.ReadString("PATH", "RelativePathExe", ""), launcher);
    EXPECT_EQ(ini.ReadString("PATH", "RelativePathBookmark", ""), places);
}

// "Search in folder..." ends every portable store menu, and the Search menu has it too.
TEST_F(FindPortableBrowserTest, SearchInFolderEndsEachPortableStoreMenu)
{
    MainWindow w;
    open(w);
    QAction* search = w.action(Command::SearchPortableBrowsers);
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->isEnabled());
    QStringList opened;
    // Rejecting at once keeps the test from waiting in a dialog; the class name is enough to tell
    // which one was opened.
    w.Modal().ExecDialog = [&](QDialog* dialog) {
        opened << dialog->metaObject()->className();
        return int(QDialog::Rejected);
    };
    // The casts give both elements one type, which a braced list in a range loop needs.
    for (BrowserObject* browser : {static_cast<BrowserObject*>(w.Browsers().Firefox()),
                                   static_cast<BrowserObject*>(w.Browsers().Chrome())}) {
        QMenu menu;
        ASSERT_TRUE(w.Browsing().FillStoreMenu(browser->PortableNode(), &menu));
        const QList<QAction*> items = menu.actions();
        ASSERT_EQ(items.size(), 4);
        EXPECT_TRUE(items[2]->isSeparator());
        // Compares pointers: the menu must hold the window's own action, not another one with the
        // same caption.
        EXPECT_EQ(items[3], search);
        EXPECT_EQ(items[3]->text(), "Search in folder...");
        items[3]->trigger();
        QMenu installed;
        ASSERT_TRUE(w.Browsing().FillStoreMenu(browser->InstallNode(), &installed));
        // Installed stores have fixed places, so their menu must not offer the search.
        EXPECT_FALSE(installed.actions().contains(search));
    }
    EXPECT_EQ(opened, QStringList({"PortableBrowserDialog", "PortableBrowserDialog"}));
}

// A cancelled search leaves the lists of the one before, and the dialog can search again.
TEST_F(FindPortableBrowserTest, CancelKeepsTheCandidatesOfBefore)
{
    // 500 more folders give the search enough work for the cancel click to come while it runs.
    for (int i = 0; i < 500; ++i)
        QDir().mkpath(usb + QStringLiteral("/many/%1").arg(i));
    MainWindow w;
    open(w);
    // Stands for the result of an earlier search. It is set before the dialog is built.
    w.Browsers().Firefox()->browser().Portable().BrowsersList() = {"/old/firefox.exe"};
    PortableBrowserDialog f(w.Browsers(), &w);
    f.SetSearchFolder(usb);
    f.Button1->click();
    f.btCancel->click();
    ASSERT_TRUE(f.WaitForSearch());
    EXPECT_EQ(w.Browsers().Firefox()->browser().Portable().BrowsersList(), QStringList({"/old/firefox.exe"}));
    // A count after the name would mean that the cancelled search had published its result.
    EXPECT_EQ(f.ButtonGroup1->button(2)->text(), "Firefox");
    EXPECT_TRUE(f.Button1->isEnabled());
    EXPECT_FALSE(f.btCancel->isEnabled());

    f.Button1->click();
    ASSERT_TRUE(f.WaitForSearch());
    // The new result replaces the old list instead of being added to it, so "/old/firefox.exe" is
    // gone.
    EXPECT_EQ(w.Browsers().Firefox()->browser().Portable().BrowsersList(), QStringList({launcher, inner}));
    // The 11 folders of the drive, "many" and its 500 make 512. Folders seen by the cancelled
    // search are not counted in.
    EXPECT_EQ(f.lbProgress->text(), "Folders searched: 512");
}

// A folder that is not there makes "Find" do nothing.
TEST_F(FindPortableBrowserTest, AMissingFolderIsNotSearched)
{
    MainWindow w;
    open(w);
    PortableBrowserDialog f(w.Browsers(), &w);
    f.SetSearchFolder(usb);
    // Removed after it was set as the search folder, so it is the click that has to notice.
    QDir(usb).removeRecursively();
    f.Button1->click();
    EXPECT_FALSE(f.Searching());
    EXPECT_EQ(f.ButtonGroup1->button(2)->text(), "Firefox");
}

TEST_F(FindPortableBrowserTest, TheDialogSpeaksTheLanguageOfTheProgram)
{
    // The language file and the setting that names it must both be there before the window is
    // built.
    writeFile("language/Pirate.lng", "[Pirate]\r\n"
                                     "Portable browsers options=Spyglass\r\n"
                                     "Find=Seek\r\n"
                                     "Browser path=Ship\r\n"
                                     "Cancel=Belay\r\n");
    IniFile(path("Pinvault.ini")).WriteString("PROGRAM", "Language", "Pirate");
    MainWindow w;
    PortableBrowserDialog f(w.Browsers(), &w);
    EXPECT_EQ(f.windowTitle(), "Spyglass");
    EXPECT_EQ(f.Button1->text(), "Seek");
    EXPECT_EQ(f.gbBrowserPath->title(), "Ship");
    // The file has no key for this caption, so the English text stays.
    EXPECT_EQ(f.gbBookmarkPath->title(), "Bookmarks path");
    EXPECT_EQ(f.btCancel->text(), "Belay");
    EXPECT_TRUE(ChangeLanguage(&f).isEmpty()); // every documented control is there
}
