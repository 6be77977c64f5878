#include "TempProgramDirectory.h"

#include "common/Globals.h"
#include "store/RelativePathChoices.h"

#include <QDir>

class RelativePathChoicesTest : public TempProgramDirectory
{
};

TEST_F(RelativePathChoicesTest, FoldersAboveTheProgramNearestFirstWithoutTheRoot)
{
    const QString program = dir.path() + "/stick/Apps/Pinvault";
    QDir().mkpath(program);
    InitProgramFolders(program);
    const QStringList folders = RelativePathParentChoices();
    ASSERT_GE(folders.size(), 3);
    EXPECT_EQ(folders[0], dir.path() + "/stick/Apps/");
    EXPECT_EQ(folders[1], dir.path() + "/stick/");
    EXPECT_EQ(folders[2], dir.path() + "/");
    EXPECT_FALSE(folders.contains("/"));
    EXPECT_FALSE(folders.contains(ProgramDirectory));
    for (const QString& folder : folders)
        EXPECT_TRUE(ProgramDirectory.startsWith(folder)) << folder.toStdString();
    // The last one is a folder right below the root.
    EXPECT_EQ(folders.last().count('/'), 2);
}

TEST_F(RelativePathChoicesTest, AProgramRightBelowTheRootOffersNothing)
{
    const QString saved = ProgramDirectory;
    ProgramDirectory = "/opt/";
    EXPECT_TRUE(RelativePathParentChoices().isEmpty());
    ProgramDirectory = saved;
}
