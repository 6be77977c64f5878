/*
 * Checks that a BookmarkCollection and the CategoryTree it fills agree, along with the free
 * functions for category paths, portable paths and backup files. Constructing a BookmarkCollection
 * builds the special folders and takes up what Pinvault.ini holds, so a test that needs stored
 * settings puts them there before the constructor runs. State passes from one program start to the
 * next through that ini file, written by WriteIni. UseRelativePath, FullPathToRelativePathParent
 * and MaxBackup are shared variables outside the collection, so a test that plays two starts
 * resets them in between.
 */
#include "ScriptedDialogs.h"
#include "TempProgramDirectory.h"

#include "common/Globals.h"
#include "common/INI.h"
#include "model/CategoryTree.h"
#include "store/BookmarkCollection.h"

#include <QDir>
#include <QFile>
#include <QThread>

class CollectionObjectTest : public TempProgramDirectory
{
protected:
    // Walks the tree with GetFirst and GetNext, so child nodes are listed too, each with one '-'
    // per level: "Clipboard" one level below "Monitoring" comes out as "-Clipboard".
    QStringList topLevel(const CategoryTree& tree)
    {
        QStringList out;
        for (TreeNode* n = tree.GetFirst(); n; n = tree.GetNext(n))
            out << QString(tree.GetNodeLevel(n), '-') + NodeRecord(n)->Name();
        return out;
    }
};

TEST_F(CollectionObjectTest, FirstStartBuildsTheSpecialFoldersInOrder)
{
    CategoryTree tree;
    BookmarkCollection pv(&tree);
    // The last entry is a top-level node with an empty caption after Trash; code that walks the
    // top level has to expect it.
    EXPECT_EQ(topLevel(tree), QStringList({"Bookmarks", "Favorites", "Monitoring", "-Clipboard", "Reports",
                                           "-Most visited", "-Dead links", "Search result", "Trash", ""}));
    EXPECT_TRUE(pv.BookmarkFileName().isEmpty());
    // A lone backslash is also what PathNode returns for a null node, so it stands for no category
    // at all.
    EXPECT_EQ(pv.SelectedCategory(), "\\");
    EXPECT_EQ(pv.RootNode(), tree.GetFirst());
    EXPECT_FALSE(NodeRecord(pv.RootNode())->Editable());
    EXPECT_EQ(NodeRecord(pv.RootNode())->Color(), 0u);
    EXPECT_TRUE(NodeRecord(pv.TrashNode())->Deleted());
    EXPECT_EQ(pv.clipboardCapture()->fCheckType, TreeNode::ctCheckBox);
    EXPECT_EQ(pv.clipboardCapture()->fCheckState, TreeNode::csUncheckedNormal);
    EXPECT_EQ(pv.BrowserClipboardID(), 100);

    // The two predicates split the special folders into groups that do not overlap: these six
    // answer to IsEmptyNodes, the next two to IsSpecialNodes, and the root to neither.
    for (TreeNode* n : {pv.FavoriteNode(), pv.ReportsNode(), pv.DeadLinksNode(), pv.MostVisitedNode(),
                            pv.SearchResultNode(), pv.TrashNode()}) {
        EXPECT_TRUE(pv.IsEmptyNodes(n));
        EXPECT_FALSE(pv.IsSpecialNodes(n));
    }
    for (TreeNode* n : {pv.clipboardCapture(), pv.Monitoring()}) {
        EXPECT_TRUE(pv.IsSpecialNodes(n));
        EXPECT_FALSE(pv.IsEmptyNodes(n));
    }
    EXPECT_FALSE(pv.IsEmptyNodes(pv.RootNode()) || pv.IsSpecialNodes(pv.RootNode()));
}

TEST_F(CollectionObjectTest, IniRoundTripKeepsCaptureSwitchAndFocusedCategory)
{
    {
        // The inner block destroys the first tree and collection, so the second pair below can
        // learn the focus and the check state only from the ini file.
        CategoryTree tree;
        BookmarkCollection pv(&tree);
        TreeNode* folder = CreateFolderForImport(&tree, nullptr, "Work", pv.RootNode(), false, true, false, 0);
        tree.SetCheckState(pv.clipboardCapture(), TreeNode::csCheckedNormal);
        tree.SetFocusedNode(folder);
        EXPECT_TRUE(pv.WriteIni());
    }
    IniFile ini(path("Pinvault.ini"));
    // The focused folder is stored as its full path, root caption first and with a closing
    // backslash, the form PathNode produces.
    EXPECT_EQ(ini.ReadString("PROGRAM", "SELECTED", ""), "Bookmarks\\Work\\");
    EXPECT_EQ(ini.ReadString("CAPTURE", "CLIPBOARD", ""), "1");
    EXPECT_EQ(ini.ReadString("PATH", "USERELATIVE", ""), "0");
    EXPECT_TRUE(ini.ValueExists("BOOKMARK", "FILE"));

    CategoryTree tree;
    BookmarkCollection pv(&tree);
    EXPECT_EQ(pv.SelectedCategory(), "Bookmarks\\Work\\");
    EXPECT_EQ(pv.clipboardCapture()->fCheckState, TreeNode::csCheckedNormal);
}

TEST_F(CollectionObjectTest, AStoredNameThatIsNoCollectionFileStartsUnsaved)
{
    // The file really exists, so the stored name is turned down for what it is and not because
    // nothing is found there.
    writeFile("notes.txt", "x");
    IniFile(path("Pinvault.ini")).WriteString("BOOKMARK", "FILE", path("notes.txt"));
    CategoryTree tree;
    BookmarkCollection pv(&tree);
    EXPECT_TRUE(pv.BookmarkFileName().isEmpty());
    EXPECT_EQ(NodeRecord(pv.RootNode())->Name(), "Bookmarks");
}

TEST_F(CollectionObjectTest, PathNodeAndSetPathNode)
{
    CategoryTree tree;
    BookmarkCollection pv(&tree);
    TreeNode* a = CreateFolderForImport(&tree, nullptr, "A", pv.RootNode(), false, true, false, -1);
    TreeNode* b = CreateFolderForImport(&tree, nullptr, "B", a, false, true, false, -1);
    // A path starts at the top-level ancestor and puts a backslash after each caption, the last
    // included.
    EXPECT_EQ(PathNode(&tree, b), "Bookmarks\\A\\B\\");
    EXPECT_EQ(PathNode(&tree, nullptr), "\\");
    EXPECT_EQ(PathNode(&tree, pv.clipboardCapture()), "Monitoring\\Clipboard\\");

    // SetPathNode reverses PathNode. With the third argument true the node it finds also ends up
    // selected; a path with no exact match yields null.
    EXPECT_EQ(SetPathNode(&tree, "Bookmarks\\A\\B\\", true, false), b);
    EXPECT_TRUE(b->Selected);
    EXPECT_EQ(SetPathNode(&tree, "Bookmarks\\a\\B\\", false, false), nullptr); // case counts
    EXPECT_EQ(SetPathNode(&tree, "Bookmarks\\Gone\\", false, false), nullptr);
    EXPECT_EQ(SetPathNode(&tree, "Trash\\", false, false), pv.TrashNode());
}

TEST_F(CollectionObjectTest, CreateFolderForImportReturnsAnExistingChildOfTheSameCaption)
{
    CategoryTree tree;
    BookmarkCollection pv(&tree);
    auto* record = new BookmarkRecord;
    record->SetName("News");
    TreeNode* bookmark = tree.AddChild(pv.RootNode(), record);

    // The caption match ignores case, unlike SetPathNode, and does not ask whether the child is a
    // folder: "news" finds the plain record "News". Callers can therefore get back a node that is
    // no folder.
    EXPECT_EQ(CreateFolderForImport(&tree, nullptr, "news", pv.RootNode(), true, true, false, 0), bookmark);
    // A null parent means the root node. The false flag between the two true ones makes the folder
    // not editable; the true ones make it bold and deleted.
    TreeNode* made = CreateFolderForImport(&tree, nullptr, "Other", nullptr, true, false, true, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Parent, pv.RootNode());
    EXPECT_TRUE(NodeRecord(made)->Folder() && NodeRecord(made)->Bold() && NodeRecord(made)->Deleted());
    EXPECT_FALSE(NodeRecord(made)->Editable());
    // An empty caption never matches.
    TreeNode* e1 = CreateFolderForImport(&tree, nullptr, "", pv.RootNode(), false, true, false, -1);
    TreeNode* e2 = CreateFolderForImport(&tree, nullptr, "", pv.RootNode(), false, true, false, -1);
    EXPECT_NE(e1, e2);
}

TEST_F(CollectionObjectTest, RelativePathFollowsTheProgramToAnotherMountPoint)
{
    const QString driveA = dir.path() + "/driveA/";
    const QString driveB = dir.path() + "/driveB/";
    QDir().mkpath(driveA + "Portable/App");
    InitProgramFolders(driveA + "Portable/App");
    // The first folder keeps its slash; a path without a slash comes back whole.
    EXPECT_EQ(GetFirstFolderFromPath("Portable/App/"), "Portable/");
    EXPECT_EQ(GetFirstFolderFromPath("Portable"), "Portable");
    {
        CategoryTree tree;
        BookmarkCollection pv(&tree);
        UseRelativePath = true;
        // Stored names begin with the last folder of this path, not below it:
        // driveA/Portable/Data/My.pvdb is written as Portable/Data/My.pvdb.
        FullPathToRelativePathParent = driveA + "Portable/";
        pv.SetBookmarkFileName(driveA + "Portable/Data/My.pvdb");
        ASSERT_TRUE(pv.WriteIni());
    }
    IniFile iniA(driveA + "Portable/App/Pinvault.ini");
    EXPECT_EQ(iniA.ReadString("PATH", "RELATIVEPATH", ""), "Portable/App/");
    EXPECT_EQ(iniA.ReadString("BOOKMARK", "FILE", ""), "Portable/Data/My.pvdb");

    // The same program tree on another mount point finds its collection again.
    QDir().mkpath(driveB + "Portable/App");
    ASSERT_TRUE(QFile::copy(driveA + "Portable/App/Pinvault.ini", driveB + "Portable/App/Pinvault.ini"));
    // Clearing both variables imitates a fresh process; otherwise the second start could pass on
    // values left by the first.
    UseRelativePath = false;
    FullPathToRelativePathParent.clear();
    InitProgramFolders(driveB + "Portable/App");
    // The stored path is matched against the current program folder, and the result ends with its
    // first folder. A path that does not fit, or an empty one, gives an empty string.
    EXPECT_EQ(GetPathToRelativePathParent("Portable/App/"), driveB + "Portable/");
    EXPECT_EQ(GetPathToRelativePathParent("Elsewhere/App/"), "");
    EXPECT_EQ(GetPathToRelativePathParent(""), "");
    CategoryTree tree;
    BookmarkCollection pv(&tree);
    EXPECT_TRUE(UseRelativePath);
    EXPECT_EQ(FullPathToRelativePathParent, driveB + "Portable/");
    // Only the ini was copied to driveB, so the name is resolved without a collection file being
    // there.
    EXPECT_EQ(pv.BookmarkFileName(), driveB + "Portable/Data/My.pvdb");
}

TEST_F(CollectionObjectTest, BackupRotationKeepsTheNewestUpToTheLimit)
{
    MaxBackup = "5";
    const QString folder = BackupFolder + "rot/";
    QDir().mkpath(folder);
    for (int i = 0; i < 7; ++i) {
        writeFile(folder + QString("c%1.pvdb").arg(i), "x");
        QThread::msleep(15); // distinct creation times
    }
    writeFile(folder + "other.txt", "x");
    EXPECT_EQ(CountFiles(folder, "pvdb"), 7);
    // Seven files against a limit of five: the two oldest, c0 and c1, go. other.txt has another
    // extension and is neither counted nor deleted.
    DeleteBackup("pvdb", folder + "c6.pvdb");
    EXPECT_EQ(CountFiles(folder, "pvdb"), 5);
    EXPECT_FALSE(QFile::exists(folder + "c0.pvdb"));
    EXPECT_FALSE(QFile::exists(folder + "c1.pvdb"));
    EXPECT_TRUE(QFile::exists(folder + "c2.pvdb"));
    EXPECT_TRUE(QFile::exists(folder + "other.txt"));

    // Only the last extension is cut, so "My.Coll" keeps its dot. The colon check skips the folder
    // part, which may hold a drive letter.
    const QString name = BackupFilePath("pvdb", "/some/where/My.Coll.pvdb", "");
    EXPECT_TRUE(name.startsWith(BackupFolder + "My.Coll-")) << name.toStdString();
    EXPECT_TRUE(name.endsWith(".pvdb"));
    EXPECT_FALSE(name.mid(BackupFolder.size()).contains(':'));
    // A third argument that is not empty becomes a subfolder of the backup folder.
    EXPECT_TRUE(BackupFilePath("html", "a.html", "Firefox").startsWith(BackupFolder + "Firefox/a-"));
}

TEST_F(CollectionObjectTest, SaveQuestionOnlyForAnUnsavedNonEmptyCollection)
{
    CategoryTree tree;
    BookmarkCollection pv(&tree);
    {
        ScriptedDialogs dialogs; // an empty collection closes without a question
        EXPECT_TRUE(pv.SaveBookmarksQuestion(&tree));
        EXPECT_TRUE(dialogs.questions.isEmpty());
    }
    // One folder is enough to make the collection count as not empty.
    CreateFolderForImport(&tree, nullptr, "x", pv.RootNode(), false, true, false, 0);
    ScriptedDialogs dialogs;
    // False tells the caller to stay open. Cancel gives false, while No gives true, as closing may
    // go on without saving.
    dialogs.answer(UserPrompt::Cancel);
    EXPECT_FALSE(pv.SaveBookmarksQuestion(&tree));
    dialogs.answer(UserPrompt::No);
    EXPECT_TRUE(pv.SaveBookmarksQuestion(&tree));
    EXPECT_EQ(dialogs.questions.first(), "Do you want to save the changes?");
}
