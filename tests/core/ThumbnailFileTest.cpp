/*
 * Turns links into thumbnail paths and saves pictures there, checking the names and the files that
 * result. The name tests need no file, as the path is computed from the link alone. The saving
 * test makes the folder first, then writes one picture and tries to overwrite it with an empty
 * one.
 */
#include "common/Globals.h"
#include "webinfo/ThumbnailFile.h"

#include "TempProgramDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace {

class ThumbnailFileTest : public TempProgramDirectory
{
protected:
    static QString NameOf(const QString& link)
    {
        return QFileInfo(ThumbnailFile(link)).fileName();
    }
};

TEST_F(ThumbnailFileTest, SchemeAndLeadingWwwShareOneFileInTheFolder)
{
    const QString file = ThumbnailFile(QStringLiteral("http://www.example.com/a/b"));
    EXPECT_EQ(file, ThumbnailFile(QStringLiteral("https://example.com/a/b")));
    EXPECT_TRUE(file.startsWith(ThumbnailFolder));
    EXPECT_EQ(NameOf(QStringLiteral("https://example.com/a/b")), QStringLiteral("example.com_a_b.jpg"));
}

TEST_F(ThumbnailFileTest, LongNamesAreCutToCharactersAndBytesWithoutSplittingOne)
{
    struct Case {
        QString link;
        // Counted in UTF-16 units, as QString::size does, so a clef counts as two.
        qsizetype stemCharacters;
    };
    const QString euro(QChar(0x20AC));                        // three bytes in UTF-8
    const QString clef = QString::fromUcs4(U"\U0001D11E");    // four bytes, two UTF-16 units
    // A name may take 255 bytes, and ".jpg" leaves 251 for the stem. With "a.com_" using 6, 81
    // euro signs reach 249 bytes and one more would make 252; 61 clefs reach 250 and one more
    // would make 254.
    const Case cases[] = {
        {QStringLiteral("http://a.com/") + QString(400, QLatin1Char('x')), 251},
        {QStringLiteral("http://a.com/") + euro.repeated(200), 6 + 81}, // "a.com_" then 81 x 3 bytes
        {QStringLiteral("http://a.com/") + clef.repeated(100), 6 + 2 * 61},
    };
    for (const Case& c : cases) {
        const QString name = NameOf(c.link);
        const QString stem = name.chopped(4);
        EXPECT_TRUE(name.endsWith(QStringLiteral(".jpg")));
        EXPECT_LE(name.toUtf8().size(), 255);
        EXPECT_LE(stem.size(), 260);
        EXPECT_EQ(stem.size(), c.stemCharacters) << c.link.left(20).toStdString();
        // A cut through the middle of a clef would leave the first half of its surrogate pair at
        // the end.
        EXPECT_FALSE(stem.back().isHighSurrogate());
    }
}

TEST_F(ThumbnailFileTest, SavingReplacesTheFileWholeAndRefusesAnEmptyPicture)
{
    ASSERT_TRUE(QDir().mkpath(ThumbnailFolder));
    const QString file = ThumbnailFile(QStringLiteral("http://example.com"));
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(SaveThumbnail(red, file, 100));
    EXPECT_EQ(QImageReader(file).size(), QSize(20, 10));

    // The refusal must come without harm to the earlier picture, and the count below shows that no
    // half-written file stays beside it.
    EXPECT_FALSE(SaveThumbnail(QImage(), file, 100));
    EXPECT_EQ(QImageReader(file).size(), QSize(20, 10));
    EXPECT_EQ(QDir(ThumbnailFolder).entryList(QDir::Files).size(), 1);
}

} // namespace
