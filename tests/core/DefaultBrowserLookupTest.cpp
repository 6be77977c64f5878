/*
 * Runs the default browser lookup against a made-up desktop: XDG_DATA_DIRS and PATH point into a
 * temporary directory, where the tests write desktop files and small shell scripts that act as
 * programs. The lookup leads from a tool's answer to a desktop file name, from that name to a file
 * in the application folders, and from its Exec line to a program with arguments. The environment
 * belongs to the whole process, so TearDown puts back what SetUp replaced.
 */
#include "TempProgramDirectory.h"

#include "platform/DefaultBrowserLookup.h"

#include <QDir>
#include <QFile>

class DefaultBrowserLookupTest : public TempProgramDirectory
{
protected:
    void SetUp() override
    {
        TempProgramDirectory::SetUp();
        // TearDown relies on this order: index 0 is PATH, index 1 is XDG_DATA_DIRS.
        saved = {qgetenv("PATH"), qgetenv("XDG_DATA_DIRS")};
        dataHome = QString::fromUtf8(qgetenv("XDG_DATA_HOME"));
        system = path("system-share");
        bin = path("bin");
        QDir().mkpath(bin);
        // No test puts a file into other-share, so a hit in the second folder also shows that the
        // search goes on past one that holds nothing.
        qputenv("XDG_DATA_DIRS", (path("other-share") + ':' + system).toUtf8());
        // With bin as the only entry, browsers and xdg tools installed on the machine cannot be
        // found. The scripts still run because they name /bin/sh in full and use only commands
        // built into the shell.
        qputenv("PATH", bin.toUtf8());
    }
    void TearDown() override
    {
        qputenv("PATH", saved[0]);
        qputenv("XDG_DATA_DIRS", saved[1]);
        TempProgramDirectory::TearDown();
    }

    void makeExecutable(const QString& file, const QByteArray& text = "#!/bin/true\n")
    {
        writeFile(file, text);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The group header is written first, so the keys in body belong to [Desktop Entry]; a test
    // that needs a file without the group calls writeFile itself.
    void desktop(const QString& folder, const QString& name, const QByteArray& body)
    {
        writeFile(folder + "/applications/" + name, "[Desktop Entry]\nType=Application\n" + body);
    }

    QList<QByteArray> saved;
    QString dataHome, system, bin;
};

TEST_F(DefaultBrowserLookupTest, SearchesDataHomeThenDataDirs)
{
    EXPECT_EQ(DefaultBrowserLookup::ApplicationFolders(),
              QStringList({dataHome + "/applications", path("other-share") + "/applications",
                           system + "/applications"}));
    qunsetenv("XDG_DATA_DIRS");
    // The first entry, the data home, is skipped: only the fallback for an unset XDG_DATA_DIRS is
    // of interest here.
    EXPECT_EQ(DefaultBrowserLookup::ApplicationFolders().mid(1),
              QStringList({"/usr/local/share/applications", "/usr/share/applications"}));
}

TEST_F(DefaultBrowserLookupTest, ResolvesExecToTheProgramOnPath)
{
    makeExecutable(bin + "/firefox-esr");
    // This copy names another program, so the result below can only come from the file in the data
    // home, which is searched first.
    desktop(system, "firefox-esr.desktop", "Name=Firefox\nExec=/usr/lib/x %u\n");
    desktop(dataHome, "firefox-esr.desktop", "Name=Firefox\nExec=firefox-esr --new-window %u\n");
    const auto cmd = DefaultBrowserLookup::Resolve("firefox-esr.desktop");
    ASSERT_TRUE(cmd.has_value());
    EXPECT_EQ(cmd->program, bin + "/firefox-esr");
    EXPECT_EQ(cmd->arguments, QStringList{"--new-window"});
    EXPECT_EQ(cmd->desktopFile, dataHome + "/applications/firefox-esr.desktop");
}

TEST_F(DefaultBrowserLookupTest, AbsoluteProgramsQuotesAndSubFolders)
{
    const QString program = path("opt/My Browser/browser");
    makeExecutable(program);
    // The hyphen in "vendor-browser.desktop" stands for the sub-folder "vendor". Of the two Exec
    // lines the first one counts.
    desktop(system, "vendor/browser.desktop",
            "Exec=\"" + program.toUtf8() + "\" --profile \"a b\" %U\nExec=ignored\n");
    const auto cmd = DefaultBrowserLookup::Resolve("vendor-browser.desktop");
    ASSERT_TRUE(cmd.has_value());
    EXPECT_EQ(cmd->program, program);
    EXPECT_EQ(cmd->arguments, QStringList({"--profile", "a b"}));
}

TEST_F(DefaultBrowserLookupTest, NotAvailableCases)
{
    // The program exists, so most names below fail because of their own entry and not for want of
    // something to start.
    makeExecutable(bin + "/browser");
    desktop(system, "hidden.desktop", "Exec=browser\n");
    // Hidden=true in the data home also masks the usable system entry of the same name; the search
    // does not go on to it.
    desktop(dataHome, "hidden.desktop", "Hidden=true\nExec=browser\n");
    desktop(system, "gone.desktop", "Exec=no-such-browser %u\n");
    desktop(system, "noexec.desktop", "Name=x\n");
    desktop(system, "broken.desktop", "Exec=\"browser\n");
    desktop(system, "relative.desktop", "Exec=bin/browser\n");
    writeFile(system + "/applications/nogroup.desktop", "Exec=browser\n");
    // From system-share/applications the name "../../outside.desktop" leads to this complete
    // entry, so an empty result shows that names leading out of the folder are refused.
    writeFile(path("outside.desktop"), "[Desktop Entry]\nExec=browser\n");
    for (const QString name : {"hidden.desktop", "gone.desktop", "noexec.desktop", "broken.desktop",
                               "relative.desktop", "nogroup.desktop", "missing.desktop", "", ".desktop",
                               "browser", "../../outside.desktop", "../outside.desktop"})
        EXPECT_FALSE(DefaultBrowserLookup::Resolve(name).has_value()) << name.toStdString();
}

TEST_F(DefaultBrowserLookupTest, AsksXdgSettingsThenXdgMime)
{
    // Without the tools there is no answer.
    EXPECT_EQ(DefaultBrowserLookup::DefaultBrowserDesktopName(), "");
    EXPECT_FALSE(DefaultBrowserLookup::desktopBrowser().has_value());

    // Stand-ins for the desktop tools; each prints what the real one would.
    makeExecutable(bin + "/xdg-mime", "#!/bin/sh\n[ \"$*\" = 'query default x-scheme-handler/http' ] && "
                                      "echo web.desktop\n");
    EXPECT_EQ(DefaultBrowserLookup::DefaultBrowserDesktopName(), "web.desktop");
    makeExecutable(bin + "/xdg-settings", "#!/bin/sh\n[ \"$*\" = 'get default-web-browser' ] && "
                                          "printf 'chromium.desktop\\n'\n");
    // Both tools answer now, and xdg-settings wins. The line feed it prints is not part of the
    // name.
    EXPECT_EQ(DefaultBrowserLookup::DefaultBrowserDesktopName(), "chromium.desktop");

    makeExecutable(bin + "/chromium");
    desktop(system, "chromium.desktop", "Exec=chromium %U\n");
    const auto cmd = DefaultBrowserLookup::desktopBrowser();
    ASSERT_TRUE(cmd.has_value());
    EXPECT_EQ(cmd->program, bin + "/chromium");
    EXPECT_TRUE(cmd->arguments.isEmpty());

    // A failing or nonsensical answer falls through to xdg-mime.
    makeExecutable(bin + "/xdg-settings", "#!/bin/sh\necho 'not a desktop file'\n");
    // The script exits with success, so it is the text of the answer that is judged, not only the
    // exit status.
    EXPECT_EQ(DefaultBrowserLookup::DefaultBrowserDesktopName(), "web.desktop");
}
