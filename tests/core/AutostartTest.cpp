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
    EXPECT_EQ(TAutostart::EntryFileName(),
              qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart/Pinvault.desktop");
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", path("cfg").toUtf8());
    EXPECT_EQ(TAutostart::EntryFileName(), path("cfg") + "/autostart/Pinvault.desktop");
    qputenv("XDG_CONFIG_HOME", "relative/is/ignored");
    EXPECT_EQ(TAutostart::EntryFileName(), QDir::homePath() + "/.config/autostart/Pinvault.desktop");
    qputenv("XDG_CONFIG_HOME", saved);
}

TEST_F(AutostartTest, EnablingWritesAnEntryAndDisablingRemovesIt)
{
    EXPECT_FALSE(TAutostart::IsEnabled());
    EXPECT_TRUE(TAutostart::SetEnabled(false)); // nothing to remove is no failure
    EXPECT_FALSE(TAutostart::SetEnabled(true, ""));
    EXPECT_FALSE(QFileInfo::exists(TAutostart::EntryFileName()));

    const QString program = "/media/ann/MY STICK/Apps/Pinvault $1 \"100%\"\\x/Pinvault";
    ASSERT_TRUE(TAutostart::SetEnabled(true, program));
    EXPECT_TRUE(TAutostart::IsEnabled());
    EXPECT_EQ(TAutostart::Program(), program);
    const TDesktopEntry entry(TAutostart::EntryFileName());
    EXPECT_EQ(entry.Value("Type"), "Application");
    EXPECT_EQ(entry.Value("Name"), "Pinvault");
    QByteArray execLine;
    for (const QByteArray& line : readFile(TAutostart::EntryFileName()).split('\n'))
        if (line.startsWith("Exec="))
            execLine = line;
    EXPECT_EQ(execLine,
              "Exec=\"/media/ann/MY STICK/Apps/Pinvault \\\\$1 \\\\\"100%%\\\\\"\\\\\\\\x/Pinvault\"");

    ASSERT_TRUE(TAutostart::SetEnabled(false));
    EXPECT_FALSE(TAutostart::IsEnabled());
    EXPECT_FALSE(QFileInfo::exists(TAutostart::EntryFileName()));
    EXPECT_EQ(TAutostart::Program(), "");
}

TEST_F(AutostartTest, AnEntrySwitchedOffByTheDesktopCountsAsOff)
{
    for (const QByteArray extra : {"Hidden=true\n", "X-GNOME-Autostart-enabled=false\n"}) {
        writeFile(TAutostart::EntryFileName(), "[Desktop Entry]\nType=Application\nExec=/x\n" + extra);
        EXPECT_FALSE(TAutostart::IsEnabled()) << extra.toStdString();
    }
    writeFile(TAutostart::EntryFileName(), "[Desktop Entry]\nType=Application\nExec=/x\nHidden=false\n");
    EXPECT_TRUE(TAutostart::IsEnabled());
}

TEST_F(AutostartTest, UnwritableFolderReportsFailure)
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    writeFile("not-a-folder", "x");
    qputenv("XDG_CONFIG_HOME", path("not-a-folder").toUtf8());
    EXPECT_FALSE(TAutostart::SetEnabled(true, "/opt/Pinvault"));
    qputenv("XDG_CONFIG_HOME", saved);
}
