#include "TestVectors.h"

#include "store/crypto/EncodeMD5.h"

#include <gtest/gtest.h>

TEST(EncodeMD5Test, CompressionOfAPaddedEmptyMessageIsTheMD5OfNothing)
{
    // The MD5 of the empty message is exactly one compression of the block 80 00 .. 00,
    // which checks the compression on its own, apart from the digest's block layout.
    unsigned char block[64] = {0x80};
    MD5State state = MD5InitialState;
    MD5Transform(state, block);
    EXPECT_EQ(state, (MD5State{0xd98c1dd4u, 0x04b2008fu, 0x980980e9u, 0x7e42f8ecu}));

    // "abc" with its padding and 24-bit length field.
    unsigned char abc[64] = {'a', 'b', 'c', 0x80};
    abc[56] = 24;
    state = MD5InitialState;
    MD5Transform(state, abc);
    EXPECT_EQ(state, (MD5State{0x98500190u, 0xb04fd23cu, 0x7d3f96d6u, 0x727fe128u}));
}

TEST(EncodeMD5Test, DigestMatchesEveryReferenceVector)
{
    const QList<TTestVector> vectors = ReadTestVectors("md5string.txt");
    ASSERT_EQ(vectors.size(), 10);
    for (const TTestVector& v : vectors)
        EXPECT_EQ(md5String(v.Text), v.Expected) << "text: " << v.Text.toStdString();
}

TEST(EncodeMD5Test, OnlyTheFirst32CodeUnitsCount)
{
    const QString first32 = QString(32, QLatin1Char('x'));
    EXPECT_EQ(md5String(first32 + "tail one"), md5String(first32 + "another tail"));
    EXPECT_EQ(md5String(first32 + "tail"), md5String(first32));
    // Below 32 units every unit and the length count.
    EXPECT_NE(md5String(QString(31, QLatin1Char('x'))), md5String(QString(31, QLatin1Char('x')) + "y"));
    EXPECT_NE(md5String("a"), md5String(QStringLiteral("a") + QChar(0)));
}
