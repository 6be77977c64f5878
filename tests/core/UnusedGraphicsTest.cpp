/*
 * Runs DeleteUnusedGraphics on real files in a temporary program directory and checks which of
 * them survive. The first two tests build a tree of folders and bookmarks, create small files
 * below the favicon or thumbnail folder, delete by a name pattern, and compare both the returned
 * count and the files left. The last test passes no folder name and expects nothing to be deleted.
 */
#include "webinfo/UnusedGraphics.h"
#include "common/Globals.h"
#include "model/BookmarkRecord.h"
#include "model/TreeHelpers.h"
#include "model/CategoryTree.h"

#include "TempProgramDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class UnusedGraphicsTest : public TempProgramDirectory
{
protected:
    // The returned node can be the parent of the next call, so nested calls build a chain of
    // folders.
    TreeNode* Folder(TreeNode* parent, const QString& name)
    {
        auto* record = new BookmarkRecord;
        record->SetFolder(true);
        record->SetName(name);
        return AddNodeToVT(&tree, parent, record);
    }
    void Bookmark(TreeNode* parent, const QString& link)
    {
        auto* record = new BookmarkRecord;
        record->SetName(link);
        record->SetLink(link);
        AddNodeToVT(&tree, parent, record);
    }
    // Creates each of `names` below `folder`, sub-folders included.
    static void Touch(const QString& folder, const QStringList& names)
    {
        // Names are appended to the folder as they stand, so the folder must end in a slash.
        // Opening a file creates no directories, hence the mkpath for names such as
        // sub/more/gone.ico.
        for (const QString& name : names) {
            QDir().mkpath(QFileInfo(folder + name).path());
            QFile file(folder + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
    }
    static QStringList Remaining(const QString& folder, const QStringList& names)
    {
        QStringList left;
        // The result keeps the order of `names`, so an expected list must follow the order of the
        // test's file list.
        for (const QString& name : names)
            if (QFileInfo::exists(folder + name))
                left << name;
        return left;
    }

    CategoryTree tree;
};

TEST_F(UnusedGraphicsTest, FaviconsOfNoBookmarkGoAtAnyDepthAndCapitalsKeepTheirIcon)
{
    TreeNode* top = Folder(nullptr, QStringLiteral("Top"));
    Bookmark(top, QStringLiteral("http://WWW.Example.COM/page"));
    TreeNode* deep =
        Folder(Folder(Folder(top, QStringLiteral("a")), QStringLiteral("b")), QStringLiteral("c"));
    Bookmark(deep, QStringLiteral("https://deep.net/x"));
    Bookmark(nullptr, QStringLiteral("http://used.org/"));
    // A folder's name is no link: its like-named icon is unused.
    Folder(top, QStringLiteral("folder.com"));

    const QStringList files{QStringLiteral("example.com.ico"),   QStringLiteral("Used.Org.ICO"),
                            QStringLiteral("sub/deep.net.ico"),  QStringLiteral("orphan.ico"),
                            QStringLiteral("sub/more/gone.ico"), QStringLiteral("folder.com.ico"),
                            QStringLiteral("orphan.txt"),        QStringLiteral("example.com_page.jpg")};
    Touch(FaviconFolder, files);

    // The three are orphan.ico, sub/more/gone.ico and folder.com.ico; the .txt and .jpg files do
    // not match the pattern and stay.
    EXPECT_EQ(DeleteUnusedGraphics(&tree, FaviconFolder, QStringLiteral("*.ico")), 3);
    EXPECT_EQ(Remaining(FaviconFolder, files),
              (QStringList{QStringLiteral("example.com.ico"), QStringLiteral("Used.Org.ICO"),
                           QStringLiteral("sub/deep.net.ico"), QStringLiteral("orphan.txt"),
                           QStringLiteral("example.com_page.jpg")}));
}

TEST_F(UnusedGraphicsTest, ThumbnailsAreMatchedByTheNameOfTheLinkNotOfItsDomain)
{
    TreeNode* top = Folder(nullptr, QStringLiteral("Top"));
    Bookmark(top, QStringLiteral("https://www.site.com/a/b"));
    Bookmark(Folder(top, QStringLiteral("inner")), QStringLiteral("http://example.com/page"));

    const QStringList files{QStringLiteral("site.com_a_b.jpg"),     QStringLiteral("x/SITE.COM_A_B.JPG"),
                            QStringLiteral("example.com_page.jpg"), QStringLiteral("example.com.jpg"),
                            QStringLiteral("other.com.jpg"),        QStringLiteral("site.com_a_b.ico")};
    Touch(ThumbnailFolder, files);

    // The two are example.com.jpg, which matches a bookmark's domain but not its full name
    // example.com_page, and other.com.jpg.
    EXPECT_EQ(DeleteUnusedGraphics(&tree, ThumbnailFolder, QStringLiteral("*.jpg")), 2);
    EXPECT_EQ(Remaining(ThumbnailFolder, files),
              (QStringList{QStringLiteral("site.com_a_b.jpg"), QStringLiteral("x/SITE.COM_A_B.JPG"),
                           QStringLiteral("example.com_page.jpg"), QStringLiteral("site.com_a_b.ico")}));
}

TEST_F(UnusedGraphicsTest, NoFolderNameTouchesNothing)
{
    Touch(ProgramDirectory, {QStringLiteral("stray.ico")});
    const QString previous = QDir::currentPath();
    // If an empty folder name were taken as a relative path, it would now lead straight to
    // stray.ico.
    ASSERT_TRUE(QDir::setCurrent(ProgramDirectory));
    EXPECT_EQ(DeleteUnusedGraphics(&tree, QString(), QStringLiteral("*.ico")), 0);
    QDir::setCurrent(previous);
    EXPECT_TRUE(QFileInfo::exists(ProgramDirectory + QStringLiteral("stray.ico")));
}

} // namespace
