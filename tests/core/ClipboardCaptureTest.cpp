// Links copied to the clipboard: which text holds which link, and the Clipboard folder
// that keeps each link once, however many it holds.
#include "TreePersistenceFixture.h"

#include "browsers/ClipboardCapture.h"
#include "common/DateTime.h"
#include "model/TreeHelpers.h"

#include <QImage>
#include <QMimeData>

using namespace TreeFixture;

TEST(ClipboardLinkTest, TheLinkIsTheWordThatStartsWithTheSchemeOrWithWww)
{
    const QString longLink = "http://a.example/" + QString(ClipboardCapture::MaxLinkLength - 17, 'x');
    const struct
    {
        QString text;
        QString link;
    } cases[] = {
        {"See www.example.com for the details", "http://www.example.com"},
        {"Read https://a.example/x?y=1 today", "https://a.example/x?y=1"},
        {"https://a.example/ ", "https://a.example/"},
        {"first\thttp://a.example/\tsecond", "http://a.example/"},
        {"line\nhttp://a.example/path\nnext line", "http://a.example/path"},
        {"http://a.example/\r\n", "http://a.example/"},
        {QString("http://a.example/") + QChar(0x2003) + "em space", "http://a.example/"},
        {QString("http://a.example/") + QChar(1) + "control", "http://a.example/"},
        {"www.first.example then http://second.example/", "http://second.example/"},
        {"http://b.example/ and https://a.example/", "http://b.example/"},
        {"HTTP://CAPITALS.EXAMPLE/", ""},
        {"WWW.CAPITALS.EXAMPLE", ""},
        {"edit httpd.conf and restart", ""},
        {"http:/almost.example", ""},
        {"no link at all", ""},
        {"http:// alone", ""},
        {"www. alone", ""},
        {longLink, longLink},
        {longLink + "y", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClipboardCapture::FindLink(c.text), c.link) << c.text.left(60).toStdString();
}

TEST(ClipboardLinkTest, OnlyDataMarkedSecretIsSecret)
{
    QMimeData plain;
    plain.setText("http://a.example/");
    QMimeData secret;
    secret.setText("http://a.example/");
    secret.setData("x-kde-passwordManagerHint", "secret");
    EXPECT_FALSE(ClipboardCapture::IsSecret(&plain));
    EXPECT_TRUE(ClipboardCapture::IsSecret(&secret));
    EXPECT_FALSE(ClipboardCapture::IsSecret(nullptr));
}

namespace {

class ClipboardCaptureTest : public TreePersistenceTest
{
protected:
    void SetUp() override
    {
        TreePersistenceTest::SetUp();
        capture = std::make_unique<ClipboardCapture>(tree.get());
        folder = pv->clipboardCapture();
        SetNowSource([] { return EncodeDateTime(2026, 12, 15, 10, 30); });
    }
    void TearDown() override
    {
        SetNowSource({});
        capture.reset();
        TreePersistenceTest::TearDown();
    }

    TreeNode* copy(const QString& text, bool secret = false)
    {
        QMimeData data;
        data.setText(text);
        if (secret)
            data.setData("x-kde-passwordManagerHint", "secret");
        return capture->Capture(&data, folder, 100);
    }

    QStringList links() const
    {
        QStringList out;
        for (const TreeNode* n : folder->ChildList())
            out << NodeRecord(n)->Link();
        return out;
    }

    std::unique_ptr<ClipboardCapture> capture;
    TreeNode* folder = nullptr;
};

} // namespace

TEST_F(ClipboardCaptureTest, ACapturedLinkIsAHiddenBookmarkAtTheFrontAddedNow)
{
    copy("first http://a.example/");
    TreeNode* node = copy("then http://b.example/ please");

    ASSERT_NE(node, nullptr);
    EXPECT_EQ(links(), QStringList({"http://b.example/", "http://a.example/"}));
    const BookmarkRecord* record = NodeRecord(node);
    EXPECT_FALSE(node->Visible);
    EXPECT_FALSE(record->Folder());
    EXPECT_EQ(record->BrowserID(), 100);
    EXPECT_EQ(record->DateAdded(), EncodeDateTime(2026, 12, 15, 10, 30));
    EXPECT_EQ(record->Name(), "");
}

TEST_F(ClipboardCaptureTest, ALinkIsKeptOnceWhateverItsLetterCase)
{
    EXPECT_NE(copy("http://a.example/Page"), nullptr);
    EXPECT_EQ(copy("http://a.example/Page"), nullptr);
    EXPECT_EQ(copy("again: http://A.EXAMPLE/page"), nullptr);
    EXPECT_EQ(links(), QStringList({"http://a.example/Page"}));
}

TEST_F(ClipboardCaptureTest, SecretsTextsWithoutLinksAndDataWithoutTextAreNotCaptured)
{
    EXPECT_EQ(copy("http://secret.example/", true), nullptr);
    EXPECT_EQ(copy("HTTP://CAPITALS.EXAMPLE/"), nullptr);
    EXPECT_EQ(copy("httpd.conf"), nullptr);
    QMimeData picture;
    picture.setImageData(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_EQ(capture->Capture(&picture, folder, 100), nullptr);
    EXPECT_TRUE(links().isEmpty());
}

TEST_F(ClipboardCaptureTest, TheKeptLinksFollowDeletionsEditsAndBookmarksAddedByOthers)
{
    TreeNode* a = copy("http://a.example/");
    copy("http://b.example/");
    // Deleted: the link may come again.
    tree->DeleteNode(a);
    EXPECT_NE(copy("http://a.example/"), nullptr);
    // Edited: the old link may come again, the new one is there.
    TreeNode* b = folder->ChildList().back();
    NodeRecord(b)->SetLink("http://edited.example/");
    tree->InvalidateNode(b);
    EXPECT_NE(copy("http://b.example/"), nullptr);
    EXPECT_EQ(copy("http://EDITED.example/"), nullptr);
    // Added by someone else (a file read at start, a drop).
    tree->InsertNode(folder, AttachMode::amAddChildLast, NewRecord("", false, "http://c.example/"),
                     false);
    EXPECT_EQ(copy("http://c.example/"), nullptr);
    // Replaced by someone else, with the count unchanged.
    tree->DeleteNode(folder->ChildList().back());
    tree->InsertNode(folder, AttachMode::amAddChildLast, NewRecord("", false, "http://d.example/"),
                     false);
    EXPECT_EQ(copy("http://d.example/"), nullptr);
    EXPECT_NE(copy("http://c.example/"), nullptr);
}

TEST_F(ClipboardCaptureTest, ManyCapturedLinksStillKeepEachOnce)
{
    {
        TreeUpdate update(tree.get());
        for (int i = 0; i < 20000; ++i)
            tree->AddChild(folder, NewRecord("", false, QString("http://site%1.example/").arg(i)), false);
    }
    EXPECT_EQ(copy("http://site19999.example/"), nullptr);
    EXPECT_EQ(copy("http://SITE7.example/"), nullptr);
    EXPECT_NE(copy("http://site20000.example/"), nullptr);
    EXPECT_EQ(folder->ChildCount(), 20001);
}
