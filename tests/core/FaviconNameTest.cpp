// The favicon file name a record reads and the fetcher writes.
#include "model/BookmarkRecord.h"

#include <gtest/gtest.h>

TEST(FaviconNameTest, CaseSchemeAndWwwDoNotChangeTheName)
{
    const QString expected = QStringLiteral("example.com");
    for (const char* link : {"http://www.Example.COM/a", "https://example.com",
                             "HTTP://WWW.EXAMPLE.COM:8080/x", "example.com/path"})
        EXPECT_EQ(FaviconName(QString::fromLatin1(link)), expected) << link;

    BookmarkRecord record;
    record.SetLink(QStringLiteral("https://WWW.Example.com/page"));
    EXPECT_EQ(record.Favicon(), expected);
}

TEST(FaviconNameTest, ALongHostIsCutOnACharacterBoundaryAndStaysInItsFolder)
{
    const QString host = QString(100, QChar(0x00E9)) + QString::fromUtf8("\xF0\x9F\x98\x80").repeated(60);
    const QString name = FaviconName(QStringLiteral("http://[") + host + QStringLiteral("/..\\x]/"));
    const QByteArray bytes = (name + QStringLiteral(".ico")).toUtf8();
    EXPECT_LE(bytes.size(), 255);
    EXPECT_GT(bytes.size(), 240);
    EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes);
    EXPECT_FALSE(name.back().isHighSurrogate());
    EXPECT_FALSE(name.contains(QLatin1Char('/')));
}

// Every load names the favicon of every link: a host of hundreds of thousands of
// characters must be cut in one pass, to the same name a character-wise cut gives.
TEST(FaviconNameTest, AHugeHostIsCutToTheLongestFittingPrefix)
{
    for (const QString& unit : {QStringLiteral("a"), QString(QChar(0x00E9)), QString(QChar(0x4E2D)),
                                QString::fromUtf8("\xF0\x9F\x98\x80")}) {
        const QString host = unit.repeated(300'000 / unit.size());
        const QString name = FaviconName(QStringLiteral("http://") + host + QStringLiteral("/"));
        const qsizetype unitBytes = unit.toUtf8().size();
        EXPECT_EQ(name, unit.repeated(251 / unitBytes)) << unitBytes << " bytes a character";
    }
}
