#include "TestVectors.h"

#include "store/crypto/Whirlpool0.h"

#include <gtest/gtest.h>

TEST(Whirlpool0Test, DigestMatchesEveryReferenceVector)
{
    const QList<TTestVector> vectors = ReadTestVectors("whirlpool0.txt");
    ASSERT_EQ(vectors.size(), 7);
    for (const TTestVector& v : vectors) {
        const QByteArray message = v.Text.toLatin1().repeated(v.Repeat);
        EXPECT_EQ(Whirlpool0::Hash(message).toHex().toUpper(), v.Expected.toLatin1())
            << "message: " << v.Text.toStdString() << " x " << v.Repeat;
    }
}

TEST(Whirlpool0Test, PiecewiseInputGivesTheSameDigestAsOneCall)
{
    // Lengths around the block size and the 32-byte length field exercise every way the
    // padding can fall: inside the last block, exactly at its end, or into a new block.
    QByteArray message;
    for (int i = 0; i < 300; ++i)
        message.append(char(i * 7 + 3));
    for (int length : {0, 1, 31, 32, 33, 63, 64, 65, 95, 96, 127, 128, 129, 300}) {
        const QByteArray part = message.left(length);
        const QByteArray whole = Whirlpool0::Hash(part);
        for (int step : {1, 5, 64, 70}) {
            Whirlpool0 hash;
            for (int at = 0; at < length; at += step)
                hash.AddData(part.mid(at, std::min(step, length - at)));
            EXPECT_EQ(hash.Result(), whole) << "length " << length << " step " << step;
        }
    }
}

TEST(Whirlpool0Test, ResultStartsANewMessage)
{
    Whirlpool0 hash;
    hash.AddData("something else");
    (void)hash.Result();
    hash.AddData("abc");
    EXPECT_EQ(hash.Result(), Whirlpool0::Hash("abc"));
}
