/*
 * Checks where the program keeps its data: beside the executable, unless that lies in a "bin"
 * folder whose sibling share/applications holds Pinvault.desktop. In that case the data goes to a
 * Pinvault folder under XDG_DATA_HOME.
 */
#include "common/ProgramFolder.h"

#include "TempProgramDirectory.h"

#include <QDir>
#include <QFile>

namespace {

class ProgramFolderTest : public TempProgramDirectory
{
protected:
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    QString make(const QString& folder) const
    {
        const QString full = dir.filePath(folder);
        EXPECT_TRUE(QDir().mkpath(full));
        return full;
    }
    // Opening for writing creates the file but not its folder, so make() has to come first.
    void touch(const QString& file) const
    {
        QFile f(dir.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
};

TEST_F(ProgramFolderTest, APortableCopyKeepsItsFilesBesideItself)
{
    struct Case
    {
        const char* what;
        QString executableFolder;
    };
    make("usb/Pinvault");
    // A "bin" folder without the desktop entry of an installation is still portable.
    make("stick/bin");
    make("stick/share/applications");
    touch("stick/share/applications/Other.desktop");
    for (const Case& c : {Case{"plain folder", dir.filePath("usb/Pinvault")},
                          Case{"bin without entry", dir.filePath("stick/bin")}})
        EXPECT_EQ(ProgramDataFolder(c.executableFolder), c.executableFolder) << c.what;
}

TEST_F(ProgramFolderTest, AnInstalledCopyKeepsEachUsersFilesInTheUsersDataFolder)
{
    const QString bin = make("prefix/bin");
    make("prefix/share/applications");
    touch("prefix/share/applications/Pinvault.desktop");
    EXPECT_EQ(ProgramDataFolder(bin), qEnvironmentVariable("XDG_DATA_HOME") + "/Pinvault");
    // Confirms that XDG_DATA_HOME points into the temporary directory, away from the real user's
    // data.
    EXPECT_TRUE(ProgramDataFolder(bin).startsWith(dir.path()));
}

} // namespace
