/*
 * Checks that a browser's version is found from what lies around its executable: an
 * application.ini, a version file or a folder named after the number. Each test lays out such
 * files in a temporary directory around a stub program and compares the answer, which is empty
 * where nothing usable is found.
 */
#include "TempProgramDirectory.h"

#include "platform/ExecutableVersion.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

class ExecutableVersionTest : public TempProgramDirectory
{
protected:
    // The stub holds just the four ELF magic bytes, so no version can come from running it. The
    // literal is split because the E would otherwise be read as part of the hex escape.
    QString program(const QString& name)
    {
        writeFile(name, "\x7f"
                        "ELF");
        return path(name);
    }
};

TEST_F(ExecutableVersionTest, ProgramVersionComesFromTheBuild)
{
    EXPECT_EQ(ExecutableVersion::ProgramVersion(), PINVAULT_VERSION);
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+").match(ExecutableVersion::ProgramVersion()).hasMatch());
}

TEST_F(ExecutableVersionTest, FirefoxApplicationIniBesideTheRealExecutable)
{
    const QString real = program("lib/firefox-esr/firefox-esr");
    writeFile("lib/firefox-esr/application.ini",
              "[App]\nVendor=x\nName=Firefox\nVersion=115.6.0esr\nBuildID=1\n");
    // The folder must exist before the link can be made in it.
    QDir().mkpath(path("bin"));
    ASSERT_TRUE(QFile::link(real, path("bin/firefox-esr")));
    EXPECT_EQ(ExecutableVersion::BrowserVersion(real), "115.6.0esr");
    // The link in another folder leads to the same answer.
    EXPECT_EQ(ExecutableVersion::BrowserVersion(path("bin/firefox-esr")), "115.6.0esr");
}

TEST_F(ExecutableVersionTest, VersionFileAndNumberedFolders)
{
    const QString chromium = program("chromium/chromium");
    // The second line of the file must not reach the answer.
    writeFile("chromium/version", "120.0.6099.224\nsomething else\n");
    EXPECT_EQ(ExecutableVersion::BrowserVersion(chromium), "120.0.6099.224");

    const QString chrome = program("chrome/chrome");
    // The parts compare as numbers: 120 beats 99 and 71 beats 9, where text order would choose the
    // wrong folder. "locales", "2024" and "1.x" are passed over.
    for (const char* d : {"99.0.4844.51", "120.0.6099.71", "120.0.6099.9", "locales", "2024", "1.x"})
        QDir().mkpath(path(QString("chrome/") + d));
    EXPECT_EQ(ExecutableVersion::BrowserVersion(chrome), "120.0.6099.71");
}

TEST_F(ExecutableVersionTest, EmptyWhereNothingRecordsAVersion)
{
    const QString bare = program("bare/browser");
    writeFile("prose/version", "this is not a version\n");
    const QString prose = program("prose/browser");
    // A Version outside the [App] section does not count.
    writeFile("noapp/application.ini", "[General]\nVersion=1.0\n");
    const QString noApp = program("noapp/browser");
    for (const QString& p : {bare, prose, noApp, path("missing/browser"), QString()})
        EXPECT_EQ(ExecutableVersion::BrowserVersion(p), "") << p.toStdString();
    // A folder is no executable.
    QDir().mkpath(path("dir/120.0.1.2"));
    EXPECT_EQ(ExecutableVersion::BrowserVersion(path("dir")), "");
}
