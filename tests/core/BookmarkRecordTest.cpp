#include "TempProgramDirectory.h"

#include "common/Globals.h"
#include "model/BookmarkRecord.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>

class BookmarkRecordTest : public TempProgramDirectory
{
protected:
    void writeIcon(const QString& host)
    {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(FaviconFolder + host + ".ico", "ICO"));
    }
};

TEST_F(BookmarkRecordTest, NewRecordHasTheDocumentedDefaults)
{
    BookmarkRecord r;
    EXPECT_EQ(r.DateCheck(), -1.0);
    EXPECT_EQ(r.CheckCode(), -1);
    EXPECT_EQ(r.ImageIndex(), -1);
    EXPECT_TRUE(r.Editable());
    EXPECT_EQ(r.Color(), 0xFF000008u);
    EXPECT_EQ(qint32(r.Color()), -16777208);
    EXPECT_TRUE(r.Name().isEmpty() && r.Link().isEmpty() && r.Login().isEmpty());
    EXPECT_EQ(r.DateAdded(), 0.0);
    EXPECT_EQ(r.Hits(), 0);
    EXPECT_FALSE(r.Folder() || r.Bold() || r.Deleted() || r.Favorite() || r.FolderPass());
    EXPECT_EQ(r.BrowserID(), 0);
    EXPECT_EQ(r.IDIndex(), 0);
    EXPECT_EQ(r.Node(), nullptr);
    EXPECT_EQ(r.FaviconImage(), nullptr);
}

TEST(DomainAddress, Table)
{
    const struct
    {
        const char* url;
        const char* host;
    } cases[] = {
        {"http://www.example.com/page", "example.com"},
        {"https://user:secret@host.example.org:8080/path", "host.example.org"},
        {"example.com/page", "example.com"},
        {"http://wwwexample.com/", "wwwexample.com"},
        {"http://sub.www.example.com/", "sub.example.com"},
        {"http://Www.Example.COM/", "Www.Example.COM"},
        {"http://[::1]:8080/x", "::1"},
        {"http://[../../x]/", ".._.._x"},
        {"http://[a\\b\nc]/", "a_b_c"},
        {"http:///path", "localhost"},
        {"https://example.com?q=1", "example.com"},
        {"", ""},
        {"   ", "   "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DomainAddress(c.url), c.host) << c.url;
}

TEST_F(BookmarkRecordTest, SetLinkDerivesFaviconAndDropsTheImageWhenTheFileIsGone)
{
    writeIcon("example.com");
    BookmarkRecord r;
    r.SetLink("http://www.example.com/a");
    EXPECT_EQ(r.Favicon(), "example.com");
    ASSERT_NE(r.FaviconImage(), nullptr);
    EXPECT_FALSE(r.FaviconImage()->isNull());

    r.SetLink("http://other.org/");
    EXPECT_EQ(r.Favicon(), "other.org");
    EXPECT_EQ(r.FaviconImage(), nullptr);
}

TEST_F(BookmarkRecordTest, AnUnreadableFaviconFileIsDeleted)
{
    writeIcon("example.com");
    BookmarkRecord r;
    r.SetLink("http://example.com/");
    ASSERT_NE(r.FaviconImage(), nullptr);
    writeFile(FaviconFolder + "broken.net.ico", "not an icon");
    r.SetLink("http://broken.net/");
    EXPECT_FALSE(QFile::exists(FaviconFolder + "broken.net.ico"));
    // The record keeps the image object it had.
    ASSERT_NE(r.FaviconImage(), nullptr);
}

// A link whose host climbs out of the favicon folder must not reach a file there: an
// unreadable icon file is deleted, so one outside would be lost.
TEST_F(BookmarkRecordTest, ALinkNeverNamesAFileOutsideTheFaviconFolder)
{
    const QString kept = FaviconFolder;
    FaviconFolder = path("a/b/Favicon/");
    QDir().mkpath(FaviconFolder);
    const QString outside = path("a/x.ico");
    writeFile(outside, "not an icon, and not ours");
    BookmarkRecord r;
    r.SetLink("http://[../../x]/");
    FaviconFolder = kept;
    EXPECT_FALSE(r.Favicon().contains('/'));
    EXPECT_TRUE(QFile::exists(outside));
}

TEST_F(BookmarkRecordTest, AssignCopiesTheRecordButKeepsTheCopysSortFields)
{
    BookmarkRecord source;
    source.SetName("n");
    source.SetLink("http://x.org/");
    source.SetComment("c");
    source.SetTag("t");
    source.SetHits(7);
    source.SetBold(true);
    source.SetFolderPass(true);
    source.SetColor(0x00112233);
    source.SetIDIndex(12);
    source.SetLogin("L");
    source.SetPassword("P");
    source.SetSorting(2);
    source.SetSortColumn(3);
    source.SetOtherBookmarks(true);

    BookmarkRecord copy;
    copy.SetSorting(1);
    copy.SetSortColumn(5);
    auto* node = reinterpret_cast<TreeNode*>(0x10);
    copy.Assign(source, node);
    EXPECT_EQ(copy.Name(), "n");
    EXPECT_EQ(copy.Link(), "http://x.org/");
    EXPECT_EQ(copy.Favicon(), "x.org");
    EXPECT_EQ(copy.Comment(), "c");
    EXPECT_EQ(copy.Tag(), "t");
    EXPECT_EQ(copy.Hits(), 7);
    EXPECT_TRUE(copy.Bold());
    EXPECT_TRUE(copy.FolderPass());
    EXPECT_EQ(copy.Color(), 0x00112233u);
    EXPECT_EQ(copy.IDIndex(), 12);
    EXPECT_EQ(copy.Login(), "L");
    EXPECT_EQ(copy.Password(), "P");
    EXPECT_EQ(copy.Node(), node);
    EXPECT_EQ(copy.Sorting(), 1);
    EXPECT_EQ(copy.SortColumn(), 5);
    EXPECT_FALSE(copy.OtherBookmarks());
}

TEST_F(BookmarkRecordTest, NodeStreamRoundTripsAndRejectsAShortStream)
{
    BookmarkRecord r;
    r.SetName("name");
    r.SetLink("http://a.b/");
    r.SetComment("comment");
    r.SetTag("tag");
    r.SetDateAdded(45000.5);
    r.SetDateCheck(-1.0);
    r.SetHits(3);
    r.SetCheckCode(404);
    r.SetFolderPass(true);
    r.SetDeleted(true);
    r.SetColor(0xFF000005);
    r.SetBrowserID(2);
    r.SetIDIndex(99);
    r.SetLogin("enc-login");
    r.SetPassword("enc-pass");

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        SaveNode(out, r);
    }
    QDataStream in(bytes);
    const auto back = LoadNode(in);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Name(), "name");
    EXPECT_EQ(back->Link(), "http://a.b/");
    EXPECT_EQ(back->Favicon(), "a.b");
    EXPECT_EQ(back->DateAdded(), 45000.5);
    EXPECT_EQ(back->CheckCode(), 404);
    EXPECT_TRUE(back->FolderPass());
    EXPECT_TRUE(back->Deleted());
    EXPECT_EQ(back->Color(), 0xFF000005u);
    EXPECT_EQ(back->BrowserID(), 2);
    EXPECT_EQ(back->IDIndex(), 99);
    EXPECT_EQ(back->Password(), "enc-pass");

    for (const int cut : {0, 3, 20, int(bytes.size()) - 1}) {
        QDataStream shortStream(bytes.left(cut));
        EXPECT_EQ(LoadNode(shortStream), nullptr) << cut;
    }
}

TEST_F(BookmarkRecordTest, AFolderSnapshotFindsTheSameFaviconsAsTheFileSystem)
{
    writeIcon("example.com");
    const FaviconFolderSnapshot snapshot;
    BookmarkRecord known;
    known.SetLink("http://example.com/");
    ASSERT_NE(known.FaviconImage(), nullptr);
    EXPECT_FALSE(known.FaviconImage()->isNull());
    BookmarkRecord unknown;
    unknown.SetLink("http://other.org/");
    EXPECT_EQ(unknown.FaviconImage(), nullptr);
}
