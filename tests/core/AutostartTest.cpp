#include "TempProgramDirectory.h"

#include "platform/Autostart.h"
#include "platform/DesktopEntry.h"

#include <QDir>
#include <QFileInfo>

class AutostartTest : public TempProgramDirectory
{
};

TEST_F(AutostartTest, EntryLivesInTheConfigFolder)
{
    EXPECT_EQ(Autostart::EntryFileName(),
              qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart/Pinvault.desktop");
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", path("cfg").toUtf8());
    EXPECT_EQ(Autostart::EntryFileName(), path("cfg") + "/autostart/Pinvault.desktop");
    qputenv("XDG_CONFIG_HOME", "relative/is/ignored");
    EXPECT_EQ(Autostart::EntryFileName(), QDir::homePath() + "/.config/autostart/Pinvault.desktop");
    qputenv("XDG_CONFIG_HOME", saved);
}

TEST_F(AutostartTest, EnablingWritesAnEntryAndDisablingRemovesIt)
{
    EXPECT_FALSE(Autostart::IsEnabled());
    EXPECT_TRUE(Autostart::SetEnabled(false)); // nothing to remove is no failure
    EXPECT_FALSE(Autostart::SetEnabled(true, ""));
    EXPECT_FALSE(QFileInfo::exists(Autostart::EntryFileName()));

    const QString program = "/media/ann/MY STICK/Apps/Pinvault $1 \"100%\"\\x/Pinvault";
    ASSERT_TRUE(Autostart::SetEnabled(true, program));
    EXPECT_TRUE(Autostart::IsEnabled());
    EXPECT_EQ(Autostart::Program(), program);
    const DesktopEntry entry(Autostart::EntryFileName());
    EXPECT_EQ(entry.Value("Type"), "Application");
    EXPECT_EQ(entry.Value("Name"), "Pinvault");
    QByteArray execLine;
    for (const QByteArray& line : readFile(Autostart::EntryFileName()).split('\n'))
        if (line.startsWith("Exec="))
            execLine = line;
    EXPECT_EQ(execLine,
              "Exec=\"/media/ann/MY STICK/Apps/Pinvault \\\\$1 \\\\\"100%%\\\\\"\\\\\\\\x/Pinvault\"");

    ASSERT_TRUE(Autostart::SetEnabled(false));
    EXPECT_FALSE(Autostart::IsEnabled());
    EXPECT_FALSE(QFileInfo::exists(Autostart::EntryFileName()));
    EXPECT_EQ(Autostart::Program(), "");
}

TEST_F(AutostartTest, AnEntrySwitchedOffByTheDesktopCountsAsOff)
{
    for (const QByteArray extra : {"Hidden=true\n", "X-GNOME-Autostart-enabled=false\n"}) {
        writeFile(Autostart::EntryFileName(), "[Desktop Entry]\nType=Application\nExec=/x\n" + extra);
        EXPECT_FALSE(Autostart::IsEnabled()) << extra.toStdString();
    }
    writeFile(Autostart::EntryFileName(), "[Desktop Entry]\nType=Application\nExec=/x\nHidden=false\n");
    EXPECT_TRUE(Autostart::IsEnabled());
}

TEST_F(AutostartTest, UnwritableFolderReportsFailure)
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    writeFile("not-a-folder", "x");
    qputenv("XDG_CONFIG_HOME", path("not-a-folder").toUtf8());
    EXPECT_FALSE(Autostart::SetEnabled(true, "/opt/Pinvault"));
    qputenv("XDG_CONFIG_HOME", saved);
}
