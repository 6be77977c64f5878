/*
 * Works the options dialog through its controls and checks what reaches the ini files, the
 * program-wide settings and the browser objects, and at which moment. withOptions() is the hub: it
 * hooks the window's ExecDialog, so triggering the action runs the test's callback inside the
 * shown dialog and then closes it with Esc. Settings such as proxy, backup and web-info switches
 * are written on closing, so tests read them after withOptions() returns. Language, autostart
 * entry, default browser and browser paths take effect inside the callback and are checked there.
 */
#include "FakeBrowsers.h"
#include "ProxyVariables.h"
#include "ScriptedDialogs.h"
#include "TempProgramDirectory.h"

#include "browsers/BrowserSet.h"
#include "browsers/DefaultBrowser.h"
#include "browsers/FirefoxBrowser.h"
#include "browsers/InternetExplorerBrowser.h"
#include "browsers/OperaBrowser.h"
#include "common/Globals.h"
#include "common/INI.h"
#include "platform/Autostart.h"
#include "settings/LanguageFile.h"
#include "settings/ProxySettings.h"
#include "ui/Main/BrowserCommands.h"
#include "MainWindowParts.h"
#include "ui/Main/WebInfoCommands.h"
#include "ui/Options/OptionsDialog.h"
#include "ui/WebInfo/StatisticsWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <functional>

// The options dialog, opened by the window's "Options..." and worked through its controls.
// Closing is Esc, as the dialog has no OK or Cancel.
class OptionsDialogTest : public TempProgramDirectory
{
protected:
    void SetUp() override
    {
        TempProgramDirectory::SetUp();
        machine = std::make_unique<FakeBrowsers>(dir.path() + "/machine");
        firefox = machine->AddBrowser("firefox");
    }
    void TearDown() override
    {
        machine.reset();
        // These settings are global and outlive the window, so a value changed by one test would
        // otherwise be the starting state of the next.
        CLOSETOTRAY = false;
        UseBackup = false;
        MaxBackup = "5";
        TempProgramDirectory::TearDown();
    }

    // Opens the dialog through the window's action, lets `act` work in it, then closes it
    // with Esc. Returns the page the dialog opened on.
    int withOptions(MainWindow& w, const std::function<void(OptionsDialog&)>& act, QAction* opener = nullptr)
    {
        // Stays -1 when no options dialog was opened, which matches no page.
        int page = -1;
        w.Modal().ExecDialog = [&](QDialog* dialog) {
            auto* options = qobject_cast<OptionsDialog*>(dialog);
            // Another dialog arriving here is reported by its class name and rejected, so the test
            // fails with a reason instead of using a null pointer.
            EXPECT_NE(options, nullptr) << dialog->metaObject()->className();
            if (!options)
                return int(QDialog::Rejected);
            // Read before the callback runs, since the callback may switch to another page.
            page = options->CurrentPage();
            // The dialog is shown but not executed, so no nested event loop waits for a user and
            // the callback drives it directly.
            options->show();
            act(*options);
            // Esc sets off the writing of the settings, so whatever is checked after withOptions()
            // depends on this key having closed the dialog.
            QTest::keyClick(options, Qt::Key_Escape);
            EXPECT_FALSE(options->isVisible());
            return options->result();
        };
        (opener ? opener : w.action(Command::Options))->trigger();
        return page;
    }

    static void click(QAbstractButton* button)
    {
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        // Clicks near the left edge, at half the height. A check box or radio button reacts only
        // on its indicator and label, and the middle of a wide one may lie beyond both.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    }

    // A new IniFile is made on each call, so a check reads the file as it is at that moment and
    // not as it was when the test began.
    IniFile settings() const { return IniFile(ProgramOptions); }
    IniFile webInfo() const { return IniFile(path("WebPageInfo.ini")); }

    ScriptedDialogs dialogs;
    std::unique_ptr<FakeBrowsers> machine;
    QString firefox;
    ProxyVariables proxyVariables;
};

TEST_F(OptionsDialogTest, OpensOnGeneralWithEveryPageAndControlNamed)
{
    MainWindow w;
    EXPECT_TRUE(w.action(Command::Options)->isEnabled());
    const int page = withOptions(w, [](OptionsDialog& o) {
        EXPECT_EQ(o.windowTitle(), "Options");
        QStringList pages;
        for (int i = 0; i < o.tvOption->topLevelItemCount(); ++i)
            pages << o.tvOption->topLevelItem(i)->text(0);
        EXPECT_EQ(pages, QStringList({"General", "Backup", "Browsers", "Web-info", "Proxy"}));
        const struct
        {
            const char* name;
            const char* caption;
        } controls[] = {
            {"cbAutoStart", "Start Pinvault when Windows starts"},
            {"cbMinimizeOnStart", "Hide Pinvault to the system tray at startup"},
            {"cbMinimizeToTrayWhenClose", "Minimize Pinvault to the system tray when closed"},
            {"rbAbsolutePath", "Absolute path"},
            {"rbRelativePath", "Relative path"},
            {"cbEnableBackup", "Enable backup"},
            {"lbMaxBackupFiles", "Maximum of backup files:"},
            {"cbFirefoxBackup", "Backup Firefox bookmarks"},
            {"cbOperaBackup", "Backup Opera bookmarks"},
            {"cbChromeBackup", "Backup Chrome bookmarks"},
            {"btFindPortableBrowsers", "Find portable browsers and bookmarks automatically"},
            {"cbThumbnail", "Get Screenshot"},
            {"cbTitle", "Get Title"},
            {"cbDescription", "Get Description"},
            {"cbKeywords", "Get Keywords"},
            {"cbFavicon", "Get Favicon"},
            {"cbCheck", "Check"},
            {"lbGetAllHotkey", "HotKey"},
            {"cbStartInfoStatistic", "Show when start getting webpage info"},
            {"cbEndInfoStatistic", "Show end result"},
            {"cbUseProxy", "Use proxy"},
            {"lbProxyHost", "Host:"},
            {"lbProxyPort", "Port:"},
            {"lbProxyUser", "User:"},
            {"lbProxyPass", "Password:"},
            {"btImportIEProxy", "Import proxy from Internet Explorer"},
        };
        for (const auto& c : controls) {
            // Looking for a plain QObject and reading its "text" property lets one loop handle
            // check boxes, radio buttons, labels and push buttons alike.
            QObject* control = o.findChild<QObject*>(c.name);
            ASSERT_NE(control, nullptr) << c.name;
            EXPECT_EQ(control->property("text").toString(), c.caption) << c.name;
        }
        // Four choices, so index 3 is the last one, "20".
        EXPECT_EQ(o.cbbMaxBackup->count(), 4);
        EXPECT_EQ(o.cbbMaxBackup->itemText(3), "20");
        EXPECT_EQ(o.edPass->echoMode(), QLineEdit::Password);
        QStringList columns;
        for (int i = 0; i < o.vBrowser->columnCount(); ++i)
            columns << o.vBrowser->headerItem()->text(i);
        EXPECT_EQ(columns, QStringList({"Default browser", "Parameter", "Browser path", "Bookmarks path"}));
        o.tvOption->setCurrentItem(o.tvOption->topLevelItem(OptionsDialog::pgProxy));
        EXPECT_EQ(o.CurrentPage(), OptionsDialog::pgProxy);
    });
    // The callback left the dialog on the proxy page, yet the result is the general page, because
    // the page is taken before the callback runs.
    EXPECT_EQ(page, OptionsDialog::pgGeneral);
}

TEST_F(OptionsDialogTest, EverySettingIsWrittenOnCloseAndShownAgain)
{
    MainWindow w;
    withOptions(w, [&](OptionsDialog& o) {
        click(o.cbMinimizeOnStart);
        click(o.cbMinimizeToTrayWhenClose);
        click(o.rbRelativePath);
        // Row 1 is the second folder in the list. It differs from the row taken when no choice is
        // made, so the reopened dialog can show that the choice was kept.
        o.DirectoryListBox1->setCurrentRow(1);
        EXPECT_EQ(FullPathToRelativePathParent, o.DirectoryListBox1->item(1)->text()); // at once
        click(o.cbEnableBackup);
        o.cbbMaxBackup->setCurrentIndex(o.cbbMaxBackup->findText("15"));
        // These four boxes start checked, so a click turns each one off. The other four web-info
        // boxes are left alone and must be written as on.
        for (QCheckBox* box : {o.cbThumbnail, o.cbKeywords, o.cbCheck, o.cbEndInfoStatistic})
            click(box);
        o.hkGetAll->setFocus();
        QTest::keyClick(o.hkGetAll, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
        click(o.cbUseProxy);
        QTest::keyClicks(o.edHost, "proxy.example");
        QTest::keyClicks(o.edPort, "3128");
        QTest::keyClicks(o.edUser, "ann");
        QTest::keyClicks(o.edPass, "s3cret");
        // Nothing of these reaches a file before the dialog closes.
        EXPECT_FALSE(settings().ValueExists("OPTIONS", "MINIMIZE"));
        // Asks whether the key exists and not for its value, since a value equal to the default
        // would not tell a written key from an absent one.
        EXPECT_FALSE(IniFile(path("Proxy.ini")).ValueExists("OPTIONS", "Host"));
        EXPECT_FALSE(webInfo().ValueExists("OPTIONS", "THUMBNAIL"));
        // The chosen parent folder is already in its global by now, but the switch that makes use
        // of it changes only on closing.
        EXPECT_FALSE(UseRelativePath);
        EXPECT_FALSE(CLOSETOTRAY);
    });
    EXPECT_EQ(settings().ReadString("OPTIONS", "MINIMIZE", ""), "1");
    EXPECT_EQ(settings().ReadString("OPTIONS", "CLOSETOTRAY", ""), "1");
    EXPECT_EQ(settings().ReadString("OPTIONS", "USEBACKUP", ""), "1");
    EXPECT_EQ(settings().ReadString("OPTIONS", "BACKUP", ""), "15");
    EXPECT_EQ(settings().ReadString("HOTKEY", "GETALLINFO", ""), "Ctrl+Alt+K");
    EXPECT_EQ(w.action(Command::GetAllInfo)->shortcut(), QKeySequence("Ctrl+Alt+K"));
    EXPECT_TRUE(CLOSETOTRAY);
    EXPECT_TRUE(UseBackup);
    EXPECT_EQ(MaxBackup, "15");
    EXPECT_TRUE(UseRelativePath);
    // Expected values by ini key: "0" for the four boxes clicked above, "1" for the untouched
    // ones. The keys are not the control names; cbKeywords, for example, is stored as KEYWORD and
    // cbEndInfoStatistic as SHOWENDRESULT.
    const struct
    {
        const char* key;
        const char* value;
    } switches[] = {{"THUMBNAIL", "0"}, {"TITLE", "1"},         {"DESCRIPTION", "1"},   {"KEYWORD", "0"},
                    {"FAVICON", "1"},   {"CHECK", "0"},         {"SHOWONSTARTUP", "1"}, {"SHOWENDRESULT", "0"}};
    for (const auto& s : switches)
        EXPECT_EQ(webInfo().ReadString("OPTIONS", s.key, ""), s.value) << s.key;
    const ProxySettings proxy(path("Proxy.ini"));
    EXPECT_TRUE(proxy.GetUseProxy());
    EXPECT_EQ(proxy.GetHost(), "proxy.example");
    EXPECT_EQ(proxy.GetPort(), "3128");
    EXPECT_EQ(proxy.GetUser(), "ann");
    EXPECT_EQ(proxy.GetPass(), "s3cret");
    // The password must not appear in the file as typed, while GetPass() above still returns it in
    // full.
    EXPECT_FALSE(IniFile(path("Proxy.ini")).ReadString("OPTIONS", "Pass", "").contains("s3cret"));

    // Opened again, the dialog shows what it wrote.
    withOptions(w, [&](OptionsDialog& o) {
        EXPECT_TRUE(o.cbMinimizeOnStart->isChecked());
        EXPECT_TRUE(o.cbMinimizeToTrayWhenClose->isChecked());
        EXPECT_TRUE(o.rbRelativePath->isChecked());
        EXPECT_EQ(o.DirectoryListBox1->currentRow(), 1);
        EXPECT_TRUE(o.cbEnableBackup->isChecked());
        EXPECT_EQ(o.cbbMaxBackup->currentText(), "15");
        EXPECT_FALSE(o.cbThumbnail->isChecked());
        EXPECT_TRUE(o.cbTitle->isChecked());
        EXPECT_FALSE(o.cbKeywords->isChecked());
        EXPECT_FALSE(o.cbCheck->isChecked());
        EXPECT_TRUE(o.cbStartInfoStatistic->isChecked());
        EXPECT_FALSE(o.cbEndInfoStatistic->isChecked());
        EXPECT_EQ(o.hkGetAll->keySequence(), QKeySequence("Ctrl+Alt+K"));
        EXPECT_EQ(o.hkGetAll->toolTip(), "Ctrl+Alt+K");
        EXPECT_TRUE(o.cbUseProxy->isChecked());
        EXPECT_EQ(o.edHost->text(), "proxy.example");
        EXPECT_EQ(o.edPort->text(), "3128");
        EXPECT_EQ(o.edUser->text(), "ann");
        EXPECT_EQ(o.edPass->text(), "s3cret");
    });
}

TEST_F(OptionsDialogTest, ClosingWithoutChangesRewritesTheSameValues)
{
    // The values are chosen to differ from what a new program directory shows, such as 10 backups
    // instead of 5, so a dialog that wrote its defaults back would be caught.
    settings().WriteString("OPTIONS", "MINIMIZE", "1");
    settings().WriteString("OPTIONS", "BACKUP", "10");
    settings().WriteString("OPTIONS", "USEBACKUP", "1");
    settings().WriteString("OPTIONS", "CLOSETOTRAY", "1");
    settings().WriteString("HOTKEY", "GETALLINFO", "Ctrl+Alt+K");
    webInfo().WriteString("OPTIONS", "TITLE", "0");
    webInfo().WriteString("OPTIONS", "SHOWONSTARTUP", "0");
    {
        ProxySettings proxy(path("Proxy.ini"));
        proxy.SetUseProxy(true);
        proxy.SetHost("cache.example");
        proxy.SetPort("8080");
        proxy.SetUser("bob");
        ASSERT_TRUE(proxy.SetPass("pw"));
    }
    // The whole file is compared byte by byte, so closing may neither add a key nor change the
    // order of the existing ones.
    const QByteArray settingsBefore = readFile("settings.ini");
    const char* const switches[] = {"THUMBNAIL", "TITLE",   "DESCRIPTION",   "KEYWORD",
                                    "FAVICON",   "CHECK",   "SHOWONSTARTUP", "SHOWENDRESULT"};
    // Reads each switch with "1" as the default, so an absent key and a written "1" count as
    // equal. The file itself cannot be compared as bytes here, as only two of the eight keys exist
    // beforehand and closing may add the rest.
    auto switchValues = [&]() {
        QStringList values;
        for (const char* key : switches)
            values << webInfo().ReadString("OPTIONS", key, "1");
        return values;
    };
    const QStringList webInfoBefore = switchValues();
    MainWindow w;
    // The empty callback leaves opening and closing as the only things that happen.
    withOptions(w, [](OptionsDialog&) {});
    EXPECT_EQ(readFile("settings.ini"), settingsBefore);
    EXPECT_EQ(switchValues(), webInfoBefore);
    EXPECT_EQ(webInfo().ReadString("OPTIONS", "TITLE", ""), "0");
    const ProxySettings proxy(path("Proxy.ini"));
    EXPECT_TRUE(proxy.GetUseProxy());
    EXPECT_EQ(proxy.GetHost(), "cache.example");
    EXPECT_EQ(proxy.GetPort(), "8080");
    EXPECT_EQ(proxy.GetUser(), "bob");
    EXPECT_EQ(proxy.GetPass(), "pw");
    EXPECT_EQ(w.action(Command::GetAllInfo)->shortcut(), QKeySequence("Ctrl+Alt+K"));
    EXPECT_TRUE(UseBackup);
    EXPECT_TRUE(CLOSETOTRAY);
}

TEST_F(OptionsDialogTest, BackupSwitchesAndTheirControls)
{
    MainWindow w;
    ASSERT_NE(w.Browsers().Firefox(), nullptr);
    // The rest of the test needs Firefox's backup to be on at the start, because a single click is
    // meant to turn it off.
    ASSERT_TRUE(w.Browsers().Firefox()->BackupEnable());
    withOptions(w, [&](OptionsDialog& o) {
        // These controls depend on the main backup switch and must follow it both ways.
        QWidget* const controls[] = {o.cbbMaxBackup, o.cbFirefoxBackup, o.cbOperaBackup, o.cbChromeBackup};
        EXPECT_FALSE(o.cbEnableBackup->isChecked());
        for (QWidget* c : controls)
            EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
        click(o.cbEnableBackup);
        for (QWidget* c : controls)
            EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
        EXPECT_TRUE(o.cbFirefoxBackup->isChecked());
        click(o.cbFirefoxBackup);
        EXPECT_FALSE(w.Browsers().Firefox()->BackupEnable()); // at once
        // Each browser keeps its own switch, so turning Firefox off leaves Opera on.
        EXPECT_TRUE(w.Browsers().Opera()->BackupEnable());
        // Turning the main switch off again only disables the controls. Firefox's own choice
        // survives it, as the last check of the test shows.
        click(o.cbEnableBackup);
        for (QWidget* c : controls)
            EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    });
    EXPECT_FALSE(UseBackup);
    EXPECT_FALSE(w.Browsers().Firefox()->BackupEnable());
}

TEST_F(OptionsDialogTest, AutostartEntryIsWrittenAndRemovedAtOnce)
{
    MainWindow w;
    const QString entry = Autostart::EntryFileName();
    // Stops the test unless the entry lies below the configuration folder in XDG_CONFIG_HOME,
    // because the steps below write and delete that file.
    ASSERT_TRUE(entry.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
    withOptions(w, [&](OptionsDialog& o) {
        EXPECT_FALSE(o.cbAutoStart->isChecked());
        click(o.cbAutoStart);
        EXPECT_TRUE(o.cbAutoStart->isChecked());
        EXPECT_TRUE(QFileInfo::exists(entry));
        EXPECT_TRUE(Autostart::IsEnabled());
        EXPECT_EQ(Autostart::Program(), ProgramFileName);
        click(o.cbAutoStart);
        EXPECT_FALSE(o.cbAutoStart->isChecked());
        EXPECT_FALSE(QFileInfo::exists(entry));
    });
    // An entry the desktop hides does not count as starting the program.
    FakeBrowsers::Write(entry, "[Desktop Entry]\nType=Application\nExec=/x/Pinvault\nHidden=true\n");
    // The entry was changed outside the dialog, so the box has to take its state from the file
    // each time the dialog opens.
    withOptions(w, [&](OptionsDialog& o) { EXPECT_FALSE(o.cbAutoStart->isChecked()); });
    QFile::remove(entry);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(OptionsDialogTest, AFailedAutostartWriteIsShownAndTheBoxKeepsTheRealState)
{
    MainWindow w;
    // A folder where the entry should be: the entry cannot be written.
    ASSERT_TRUE(QDir().mkpath(Autostart::EntryFileName()));
    withOptions(w, [&](OptionsDialog& o) {
        // The click itself would check the box. Since the write fails, the box has to return to
        // the state the entry really has.
        click(o.cbAutoStart);
        EXPECT_FALSE(o.cbAutoStart->isChecked());
    });
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].startsWith("The autostart entry could not be written"));
    // A folder with the entry's name exists at that path, but it does not count as an autostart
    // entry.
    EXPECT_FALSE(Autostart::IsEnabled());
}

namespace {

// Makes the entries of a folder impossible to remove, for root too, while it lives.
class ImmutableFolder
{
public:
    // A read-only descriptor of the folder is enough for the flag calls. If the open fails, fd is
    // negative and neither the flag nor the close is tried.
    explicit ImmutableFolder(const QString& folder) : fd(open(folder.toLocal8Bit().constData(), O_RDONLY))
    {
        // Becomes true only if both the open and the flag change worked. Setting the flag needs a
        // special privilege and a file system that supports it, so a caller has to look at `on`
        // first.
        on = fd >= 0 && setFlag(true);
    }
    // The flag has to be taken off again, or the temporary folder could not be deleted afterwards.
    // It is cleared only if this object set it, and before the descriptor is closed, because the
    // call needs it.
    ~ImmutableFolder()
    {
        if (on)
            setFlag(false);
        if (fd >= 0)
            close(fd);
    }
    bool on = false;

private:
    // Reads the current flags, changes one bit and writes them back, so the folder's other flags
    // stay as they are. Returns false if either call fails.
    bool setFlag(bool immutable) const
    {
        int flags = 0;
        if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
            return false;
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        return ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    int fd;
};

} // namespace

TEST_F(OptionsDialogTest, AFailedAutostartRemovalIsShownAndTheBoxStaysChecked)
{
    MainWindow w;
    // The entry is created before the folder is locked, because an immutable folder refuses new
    // entries as well as removals.
    ASSERT_TRUE(Autostart::SetEnabled(true, ProgramFileName));
    {
        // The lock lasts to the end of this block. The final removal at the end of the test comes
        // after it and succeeds.
        ImmutableFolder folder(QFileInfo(Autostart::EntryFileName()).path());
        if (!folder.on)
            GTEST_SKIP() << "the file system cannot make a folder immutable here";
        withOptions(w, [&](OptionsDialog& o) {
            ASSERT_TRUE(o.cbAutoStart->isChecked());
            click(o.cbAutoStart);
            // The click would uncheck the box, but the entry is still there, so the box goes back
            // to checked.
            EXPECT_TRUE(o.cbAutoStart->isChecked());
        });
    }
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].startsWith("The autostart entry could not be removed"));
    EXPECT_TRUE(Autostart::IsEnabled());
    EXPECT_TRUE(Autostart::SetEnabled(false));
}

TEST_F(OptionsDialogTest, ChoosingALanguageRelabelsTheDialogAndTheMainWindowAtOnce)
{
    // The section carries the language's name and each line maps an English phrase to its
    // translation. The file must be there before the window is made, so that the dialog can offer
    // the language.
    writeFile("language/Deutsch.lng", "[Deutsch]\r\n"
                                      "Options=Optionen\r\n"
                                      "General=Allgemein\r\n"
                                      "Enable backup=Sicherung\r\n"
                                      "Default browser=Standardbrowser\r\n"
                                      "Port=Anschluss\r\n"
                                      "File=Datei\r\n");
    {
        MainWindow w;
        withOptions(w, [&](OptionsDialog& o) {
            EXPECT_EQ(o.cbLanguage->currentText(), "English");
            // English is at index 0 and Deutsch at 1, so a single Down key on the closed box
            // selects it.
            ASSERT_EQ(o.cbLanguage->findText("Deutsch"), 1);
            o.cbLanguage->setFocus();
            QTest::keyClick(o.cbLanguage, Qt::Key_Down);
            EXPECT_EQ(oLanguage->name(), "Deutsch");
            EXPECT_EQ(o.windowTitle(), "Optionen");
            EXPECT_EQ(o.tvOption->topLevelItem(0)->text(0), "Allgemein");
            EXPECT_EQ(o.cbEnableBackup->text(), "Sicherung");
            // The file translates "Port" without a colon, yet the label reads "Anschluss:". The
            // colon is therefore added after the lookup and is not part of the phrase.
            EXPECT_EQ(o.lbProxyPort->text(), "Anschluss:");
            EXPECT_EQ(o.vBrowser->headerItem()->text(0), "Standardbrowser");
            // Checked while the dialog is still open: the main window has to change its texts
            // together with the dialog and not on closing.
            EXPECT_EQ(w.action(Command::Options)->text(), "Optionen");
            EXPECT_EQ(w.Menu("mnFile")->title(), "Datei");
        });
    }
    // The choice is kept for the next start.
    EXPECT_EQ(IniFile(path("Pinvault.ini")).ReadString("PROGRAM", "Language", ""), "Deutsch");
    // A second window stands for the next start and must come up in the saved language without a
    // choice being made.
    MainWindow w;
    EXPECT_EQ(w.action(Command::Options)->text(), "Optionen");
    withOptions(w, [&](OptionsDialog& o) {
        EXPECT_EQ(o.cbLanguage->currentText(), "Deutsch");
        EXPECT_EQ(o.tvOption->topLevelItem(0)->text(0), "Allgemein");
        o.cbLanguage->setFocus();
        // One step up returns to English. The texts must come back in English too, so a relabel
        // has to start from the original phrase and not from the label shown now. It also leaves
        // the global language in English.
        QTest::keyClick(o.cbLanguage, Qt::Key_Up);
        EXPECT_EQ(o.tvOption->topLevelItem(0)->text(0), "General");
        EXPECT_EQ(w.action(Command::Options)->text(), "Options");
    });
}

TEST_F(OptionsDialogTest, ProxyImportTakesTheSystemsHttpProxy)
{
    MainWindow w;
    withOptions(w, [&](OptionsDialog& o) {
        // The import is available only while the proxy is in use, so the box has to be clicked
        // first.
        EXPECT_FALSE(o.btImportIEProxy->isEnabled());
        click(o.cbUseProxy);
        // Three forms of the setting. A list by protocol gives its http part, here web.example and
        // 8080, and not the https one; a bare host:port is taken as it is; an empty setting clears
        // both fields.
        const struct
        {
            const char* setting;
            const char* host;
            const char* port;
        } cases[] = {
            {"http=web.example:8080;https=secure.example:8443", "web.example", "8080"},
            {"cache.example:3128", "cache.example", "3128"},
            {"", "", ""},
        };
        for (const auto& c : cases) {
            // The fields get other values before each case, so the empty case proves that they
            // were cleared and not just left alone.
            o.edHost->setText("before");
            o.edPort->setText("1");
            // The variable changes while the dialog is open, so the import has to read it at the
            // click.
            qputenv("http_proxy", c.setting);
            click(o.btImportIEProxy);
            EXPECT_EQ(o.edHost->text(), c.host) << c.setting;
            EXPECT_EQ(o.edPort->text(), c.port) << c.setting;
        }
        click(o.cbUseProxy);
        for (QWidget* field : std::initializer_list<QWidget*>{o.edHost, o.edPort, o.edUser, o.edPass})
            EXPECT_FALSE(field->isEnabled());
    });
}

TEST_F(OptionsDialogTest, PortFieldTakesOnlyAPortNumber)
{
    IniFile(path("Proxy.ini")).WriteString("OPTIONS", "Port", "0");
    MainWindow w;
    withOptions(w, [&](OptionsDialog& o) {
        // The stored "0" is shown as an empty field, so a bad value in the file does not come back
        // as a port.
        EXPECT_EQ(o.edPort->text(), ""); // a stored value no port can have
        click(o.cbUseProxy);
        // Characters are judged one at a time as they are typed, and a refused one is simply
        // dropped. For "65536" the field holds 6553 when the last 6 would make it larger than
        // 65535, so 6553 stays. For "012" the leading 0 is refused and 12 remains. Letters, signs,
        // commas and blanks never get in, so "8a0-8.0," ends as 8080.
        const struct
        {
            const char* typed;
            const char* kept;
        } cases[] = {
            {"8a0-8.0,", "8080"}, {"-80", "80"},      {"65535", "65535"}, {"65536", "6553"},
            {"70000", "7000"},    {"0", ""},          {"012", "12"},      {"123456", "12345"},
            {"1,5", "15"},        {" 81 ", "81"},
        };
        for (const auto& c : cases) {
            // Each case starts from an empty field, since the outcome of a key depends on the
            // digits already there.
            o.edPort->clear();
            QTest::keyClicks(o.edPort, c.typed);
            EXPECT_EQ(o.edPort->text(), c.kept) << c.typed;
        }
    });
    // The last case, " 81 ", leaves 81 in the field and closing stores it. A case added to the end
    // of the table changes this value.
    EXPECT_EQ(ProxySettings(path("Proxy.ini")).GetPort(), "81");
}

TEST_F(OptionsDialogTest, CheckingABrowserRowChoosesTheBrowserThatOpensLinks)
{
    {
        MainWindow w;
        ASSERT_NE(w.Browsers().Default(), nullptr);
        // The desktop's browser has to be the choice at the start, or the row checked further down
        // would already be another one.
        ASSERT_TRUE(w.Browsers().Default()->UseDefault());
        withOptions(w, [&](OptionsDialog& o) {
            o.tvOption->setCurrentItem(o.tvOption->topLevelItem(OptionsDialog::pgBrowsers));
            // Rows are found by browser id and side. Id 0 is the system browser, which has a
            // single row, and the result is null where a browser has no such row.
            QTreeWidgetItem* system = o.BrowserRow(0, false);
            QTreeWidgetItem* installed = o.BrowserRow(BrowserRegistry::Firefox(), false);
            QTreeWidgetItem* portable = o.BrowserRow(BrowserRegistry::Opera(), true);
            ASSERT_TRUE(system && installed && portable);
            EXPECT_EQ(o.BrowserRow(BrowserRegistry::Opera(), false), nullptr); // not installed here
            // Each side of a browser is a child of that browser's own row. The system browser
            // comes first, so Firefox is at 1 and Opera at 2.
            EXPECT_EQ(installed->parent(), o.vBrowser->topLevelItem(1));
            EXPECT_EQ(portable->parent(), o.vBrowser->topLevelItem(2));
            EXPECT_TRUE(installed->parent()->isExpanded());
            EXPECT_EQ(installed->text(2), firefox);
            EXPECT_EQ(portable->text(2), "..."); // no such program
            EXPECT_EQ(system->checkState(0), Qt::Checked);

            // Setting the state from code makes the tree report a change, just as a click on the
            // box does, and the dialog acts on that report.
            installed->setCheckState(0, Qt::Checked);
            EXPECT_FALSE(w.Browsers().Default()->UseDefault());
            EXPECT_EQ(w.Browsers().Default()->ID(), BrowserRegistry::Firefox());
            EXPECT_FALSE(w.Browsers().Default()->UsePortable());
            EXPECT_EQ(w.Browsers().Default()->browser().Name(), "Firefox");
            EXPECT_EQ(w.Browsers().Default()->browser().Installed().Path(), firefox);
            // The rows act as one group across all browsers: checking one has to uncheck the row
            // chosen before it, even under another parent.
            EXPECT_EQ(system->checkState(0), Qt::Unchecked);
            EXPECT_EQ(portable->checkState(0), Qt::Unchecked);

            portable->setCheckState(0, Qt::Checked);
            EXPECT_EQ(w.Browsers().Default()->ID(), BrowserRegistry::Opera());
            EXPECT_TRUE(w.Browsers().Default()->UsePortable());
            EXPECT_EQ(installed->checkState(0), Qt::Unchecked);
            // A radio row stays checked when clicked again.
            portable->setCheckState(0, Qt::Unchecked);
            EXPECT_EQ(portable->checkState(0), Qt::Checked);
            EXPECT_EQ(w.Browsers().Default()->ID(), BrowserRegistry::Opera());

            // Goes back to Firefox as the last choice, which is the one the ini file and the
            // second window are expected to hold.
            installed->setCheckState(0, Qt::Checked);
        });
    }
    // Kept by the default browser's own file for the next start.
    const IniFile ini(path("DefaultBrowser.ini"));
    EXPECT_EQ(ini.ReadString("BROWSER", "USEDEFAULT", ""), "0");
    EXPECT_EQ(ini.ReadString("BROWSER", "NAME", ""), "Firefox");
    MainWindow w;
    withOptions(w, [&](OptionsDialog& o) {
        EXPECT_EQ(o.BrowserRow(BrowserRegistry::Firefox(), false)->checkState(0), Qt::Checked);
        // Choosing the system row turns the default on again and takes the check mark from
        // Firefox.
        o.BrowserRow(0, false)->setCheckState(0, Qt::Checked);
        EXPECT_TRUE(w.Browsers().Default()->UseDefault());
        EXPECT_EQ(o.BrowserRow(BrowserRegistry::Firefox(), false)->checkState(0), Qt::Unchecked);
    });
}

TEST_F(OptionsDialogTest, BrowserPathsAndParametersOfTheTable)
{
    const QString notAProgram = path("notes.txt");
    writeFile("notes.txt", "text");
    const QString portableFirefox = machine->AddBrowser("firefox-portable");
    const QString store = path("profile/places.sqlite");
    writeFile("profile/places.sqlite", "SQLite format 3");
    MainWindow w;
    withOptions(w, [&](OptionsDialog& o) {
        o.tvOption->setCurrentItem(o.tvOption->topLevelItem(OptionsDialog::pgBrowsers));
        const int id = BrowserRegistry::Firefox();
        // The button is looked up by name for every click, because the table is rebuilt after a
        // path changes and an earlier pointer would be to a button that is gone.
        auto button = [&](const QString& name) { return o.vBrowser->findChild<QToolButton*>(name); };
        // The names are made of the column, the browser's id and a P for the portable side, so
        // this is the program button of portable Firefox.
        ASSERT_NE(button("btBrowserPath2P"), nullptr);
        EXPECT_EQ(button("btBrowserPath0"), nullptr); // the system browser has none

        dialogs.pickFile(notAProgram);
        click(button("btBrowserPath2P"));
        // A text file that cannot be run is refused with an error that names it, and the path
        // keeps its old, empty value.
        ASSERT_EQ(dialogs.errors.size(), 1);
        EXPECT_TRUE(dialogs.errors[0].contains(notAProgram));
        EXPECT_EQ(w.Browsers().Firefox()->browser().Portable().Path(), "");

        dialogs.pickFile(portableFirefox);
        click(button("btBrowserPath2P"));
        EXPECT_EQ(w.Browsers().Firefox()->browser().Portable().Path(), portableFirefox);
        // The table is filled anew once the click is over.
        EXPECT_TRUE(QTest::qWaitFor([&]() { return o.BrowserRow(id, true)->text(2) == portableFirefox; }));
        // Lets events that are still queued run before the next button is looked up in the new
        // table.
        QTest::qWait(0);

        dialogs.pickFile(store);
        click(button("btBookmarkPath2P"));
        EXPECT_EQ(w.Browsers().Firefox()->Bookmarks().Portable().Path(), store);
        EXPECT_TRUE(QTest::qWaitFor([&]() { return o.BrowserRow(id, true)->text(3) == store; }));
        QTest::qWait(0);

        // The parameter is edited in its cell.
        auto* editor = o.vBrowser->findChild<QLineEdit*>("edParameter2P");
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(o.vBrowser->findChild<QLineEdit*>("edParameter0"), nullptr);
        editor->setFocus();
        QTest::keyClicks(editor, "--private-window");
        QTest::keyClick(editor, Qt::Key_Return); // stores it, and presses no button
        EXPECT_EQ(w.Browsers().Firefox()->browser().Portable().Parameter(), "--private-window");
        // Return in an edit field can press a dialog's default button. The dialog must still be
        // open after the parameter is stored.
        EXPECT_TRUE(o.isVisible());
        // The parameter belongs to the portable side alone; the installed one stays empty.
        EXPECT_EQ(w.Browsers().Firefox()->browser().Installed().Parameter(), "");
    });
    // Every file dialog names only what that browser keeps its bookmarks in.
    EXPECT_EQ(dialogs.fileDialogs,
              QStringList({"Browser path|All files (*)", "Browser path|All files (*)",
                           "Bookmarks path|Firefox bookmarks (*.sqlite)"}));
}

TEST_F(OptionsDialogTest, BookmarkStoreChoosersPerBrowser)
{
    const QString favorites = path("Favorites");
    QDir().mkpath(favorites);
    MainWindow w;
    withOptions(w, [&](OptionsDialog& o) {
        auto button = [&](const char* name) { return o.vBrowser->findChild<QToolButton*>(name); };
        // For this browser the store is a folder and not a file, so the chooser asks for a
        // directory and the path is stored with a slash at the end.
        dialogs.pickFolder(favorites);
        click(button("btBookmarkPath1P"));
        EXPECT_EQ(w.Browsers().IExplorer()->Bookmarks().Portable().Path(), favorites + "/");
        for (const char* name : {"btBookmarkPath3P", "btBookmarkPath4P"}) {
            // An empty answer is what a cancelled file dialog gives. Only the title and filter
            // that the dialog was opened with matter here.
            dialogs.pickFile(QString());
            click(button(name));
        }
    });
    // Each entry is the title and the file filter. The last browser's dialog has no filter, so
    // nothing follows its bar.
    EXPECT_EQ(dialogs.fileDialogs, QStringList({"Please choose directory", "Bookmarks path|Opera bookmarks (Bookmarks *.adr)",
                                                "Bookmarks path|"}));
}

TEST_F(OptionsDialogTest, RelativePathFolderListOffersOnlyFoldersAboveTheProgram)
{
    MainWindow w;
    withOptions(w, [&](OptionsDialog& o) {
        EXPECT_TRUE(o.rbAbsolutePath->isChecked());
        EXPECT_FALSE(o.DirectoryListBox1->isEnabled());
        ASSERT_GT(o.DirectoryListBox1->count(), 0);
        // Walks up from the program's folder in step with the list: row 0 is the parent, row 1 the
        // grandparent and so on. For a program in /a/b/c the rows would be /a/b/ and /a/.
        QDir up(ProgramDirectory);
        for (int i = 0; i < o.DirectoryListBox1->count(); ++i) {
            ASSERT_TRUE(up.cdUp());
            EXPECT_EQ(o.DirectoryListBox1->item(i)->text(), up.absolutePath() + "/");
        }
        // The root is left out, although it is above every folder.
        EXPECT_TRUE(o.DirectoryListBox1->findItems("/", Qt::MatchExactly).isEmpty());
        click(o.rbRelativePath);
        EXPECT_TRUE(o.DirectoryListBox1->isEnabled());
        // The nearest common parent is taken until another is chosen.
        EXPECT_EQ(FullPathToRelativePathParent, o.DirectoryListBox1->item(0)->text());
        click(o.rbAbsolutePath);
        EXPECT_FALSE(o.DirectoryListBox1->isEnabled());
    });
    // Going back to the absolute path wins, even though a parent folder was already taken while
    // the relative one was selected.
    EXPECT_FALSE(UseRelativePath);
}

TEST_F(OptionsDialogTest, GetAllShortcutIsOneChord)
{
    MainWindow w;
    withOptions(w, [&](OptionsDialog& o) {
        EXPECT_EQ(o.hkGetAll->keySequence(), QKeySequence("Ctrl+Shift+G"));
        EXPECT_EQ(o.hkGetAll->toolTip(), "Ctrl+Shift+G");
        o.hkGetAll->setFocus();
        QTest::keyClick(o.hkGetAll, Qt::Key_J, Qt::ControlModifier);
        // A key sequence field can collect several chords in a row. Here the second one must be
        // ignored, so Ctrl+J stays and does not become "Ctrl+J, Ctrl+L".
        QTest::keyClick(o.hkGetAll, Qt::Key_L, Qt::ControlModifier);
        EXPECT_EQ(o.hkGetAll->keySequence(), QKeySequence("Ctrl+J"));
    });
    EXPECT_EQ(w.action(Command::GetAllInfo)->shortcut(), QKeySequence("Ctrl+J"));
    EXPECT_EQ(settings().ReadString("HOTKEY", "GETALLINFO", ""), "Ctrl+J");
}

TEST_F(OptionsDialogTest, StatisticsWindowLinkOpensTheWebInfoPage)
{
    MainWindow w;
    w.WebInfo().ShowStatisticsWindow();
    ASSERT_NE(w.WebInfo().StatisticInfo(), nullptr);
    QPushButton* link = w.WebInfo().StatisticInfo()->OptionsLink();
    int page = -1;
    // A hook of its own instead of withOptions(): only the opening page matters, so the dialog is
    // rejected without being shown or worked in.
    w.Modal().ExecDialog = [&](QDialog* dialog) {
        if (auto* options = qobject_cast<OptionsDialog*>(dialog))
            page = options->CurrentPage();
        return int(QDialog::Rejected);
    };
    click(link);
    // The link leads straight to the web-info page, unlike the menu action, which opens on the
    // general one.
    EXPECT_EQ(page, OptionsDialog::pgWebInfo);
    w.WebInfo().StatisticInfo()->close();
}

TEST_F(OptionsDialogTest, InstalledStoreMenuChangesPathsThroughTheSameChoosers)
{
    const QString notAProgram = path("notes.txt");
    writeFile("notes.txt", "text");
    const QString nightly = machine->AddBrowser("firefox-nightly");
    const QString store = path("profile/places.sqlite");
    writeFile("profile/places.sqlite", "SQLite format 3");
    MainWindow w;
    QMenu menu;
    ASSERT_TRUE(w.Browsing().FillStoreMenu(w.Browsers().Firefox()->InstallNode(), &menu));
    QList<QAction*> changes;
    // Both entries have the same caption and can only be told apart by their order, which the
    // indexes below rely on.
    for (QAction* action : menu.actions())
        if (action->text() == "Change...")
            changes << action;
    ASSERT_EQ(changes.size(), 2); // the store's, then the program's

    dialogs.pickFile(notAProgram);
    changes[1]->trigger();
    ASSERT_EQ(dialogs.errors.size(), 1);
    // The refused file leaves the earlier program in place, so a failed choice does not clear a
    // working path.
    EXPECT_EQ(w.Browsers().Firefox()->browser().Installed().Path(), firefox);
    dialogs.pickFile(nightly);
    changes[1]->trigger();
    EXPECT_EQ(w.Browsers().Firefox()->browser().Installed().Path(), nightly);

    dialogs.pickFile(store);
    changes[0]->trigger();
    // The store goes to the installed side, because the menu was filled for the installed node.
    EXPECT_EQ(w.Browsers().Firefox()->Bookmarks().Installed().Path(), store);
    EXPECT_EQ(dialogs.fileDialogs.last(), "Bookmarks path|Firefox bookmarks (*.sqlite)");
}
