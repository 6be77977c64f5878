/*
 * Checks the envelope that keeps a text enciphered: a 16-byte salt, cipher bytes as many as the
 * UTF-16 text has, and a 16-byte check block, all carried as Base64. The helpers rebuild the key
 * and the envelope in a slow, plain way, and the tests compare them byte for byte with
 * Envelope::DeriveKey and Envelope::Seal under a fixed salt. The later tests go through Encrypt
 * and Decrypt, where the salt is random, so they check round trips, blank texts and refusals
 * instead of exact bytes.
 */
#include "store/crypto/Encode.h"
#include "store/crypto/EEncodeError.h"
#include "store/crypto/EncodeMD5.h"
#include "store/crypto/Whirlpool0.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <QStringList>

#include <initializer_list>
#include <memory>

namespace {

// Two different key materials, so the tests can show that a value enciphered under one does not
// open under the other.
const QString LoginFieldKey = md5String(QStringLiteral("Qm7;rTzw4_Hb8Yd"));
const QString PasswordFieldKey = md5String(QStringLiteral("Vp2_Lx;9cNe5Kaj"));

// Gives the bytes A0 to AF. A salt that never changes makes whole envelopes comparable.
QByteArray FixedSalt()
{
    QByteArray salt;
    for (int i = 0; i < 16; ++i)
        salt.append(char(0xA0 + i));
    return salt;
}

// A second, deliberately plain implementation of the envelope: the key derivation hashes
// one concatenated buffer per byte, and the modes are written out over single-block
// AES encryptions.
QByteArray Bytes(std::initializer_list<char> bytes)
{
    // The length comes from the list and not from a terminator, so zero bytes are kept, as in 00
    // 00 00 10 for the number 16.
    return QByteArray(bytes.begin(), qsizetype(bytes.size()));
}

QByteArray BigEndian32(quint32 v)
{
    return Bytes({char(v >> 24), char(v >> 16), char(v >> 8), char(v)});
}

// Writes the low byte first whatever the byte order of the machine: 'a' becomes 61 00. Each code
// unit is taken alone, so a lone surrogate passes through unchanged.
QByteArray Utf16Le(const QString& text)
{
    QByteArray bytes;
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// Derives the 32 key bytes one at a time. Each hash covers the byte's index, the key bytes found
// so far, the numbers 1 and 16, the salt, the length of the key material in bytes and the material
// itself. The 16 is written in place of the salt's size, so the salt must be 16 bytes long. As
// every byte depends on those before it, the loop can't be reordered.
QByteArray ReferenceKey(const QString& keyMaterial, const QByteArray& salt)
{
    const QByteArray p = Utf16Le(keyMaterial);
    QByteArray key;
    for (int i = 0; i < 32; ++i) {
        const QByteArray digest = Whirlpool0::Hash(BigEndian32(i) + key + BigEndian32(1) + BigEndian32(16) +
                                                    salt + BigEndian32(p.size()) + p);
        // Folds the whole digest into a single key byte by XOR.
        char x = 0;
        for (char b : digest)
            x ^= b;
        key.append(x);
    }
    return key;
}

// Enciphers a single block with no chaining, so the callers can write out the chaining themselves.
// The key must hold 32 bytes and the block at least 16, because OpenSSL reads that many through
// the bare pointers.
QByteArray AesBlock(const QByteArray& key, const QByteArray& block)
{
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    // Room for two blocks, as an OpenSSL update may write more than its input; the buffer is then
    // cut to the count it reports.
    QByteArray out(32, 0);
    int n = 0;
    EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr,
                       reinterpret_cast<const unsigned char*>(key.data()), nullptr);
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n,
                      reinterpret_cast<const unsigned char*>(block.data()), 16);
    out.truncate(n);
    return out;
}

// The result is as long as `a`, and `b` must be at least that long.
QByteArray Xor(const QByteArray& a, const QByteArray& b)
{
    QByteArray r(a.size(), 0);
    for (int i = 0; i < a.size(); ++i)
        r[i] = char(a[i] ^ b[i]);
    return r;
}

QByteArray ReferenceEnvelope(const QString& text, const QString& keyMaterial, const QByteArray& salt)
{
    const QByteArray key = ReferenceKey(keyMaterial, salt);
    const QByteArray plain = Utf16Le(text);
    // The starting vector is not stored: it is the enciphered block of sixteen FF bytes and so
    // follows from the key.
    QByteArray reg = AesBlock(key, QByteArray(16, char(0xFF)));
    QByteArray data;
    int at = 0;
    // CBC over the whole blocks: each plain block is mixed with the cipher block before it, or
    // with the starting vector for the first.
    for (; at + 16 <= plain.size(); at += 16) {
        reg = AesBlock(key, Xor(plain.mid(at, 16), reg));
        data += reg;
    }
    // The rest goes byte by byte: the register drops its first byte and takes in the new cipher
    // byte. Nine characters are 18 bytes, so one block is done above and two bytes here, and no
    // padding is needed.
    for (; at < plain.size(); ++at) {
        const char c = char(plain[at] ^ AesBlock(key, reg)[0]);
        data.append(c);
        reg = reg.mid(1) + c;
    }
    // The check block enciphers the last register, which ties it to the key and to the final
    // cipher bytes.
    return salt + data + AesBlock(key, reg);
}

QByteArray Unpack(const QString& envelope)
{
    return QByteArray::fromBase64(envelope.toLatin1());
}

// A normal return counts as a failure and prints the text that came out. An error of another type
// is not caught here, so it fails the test as well.
void ExpectInvalidData(const QString& text, const QString& keyMaterial)
{
    try {
        const QString plain = Decrypt(text, keyMaterial);
        ADD_FAILURE() << "no error for " << text.toStdString() << ", gave " << plain.toStdString();
    } catch (const EncodeError& e) {
        EXPECT_EQ(e.Message(), "Invalid data");
    }
}

// The lengths choose the path: eight characters fill one 16-byte block, fewer use the tail alone,
// and 257 characters make 514 bytes, which is 32 blocks and two tail bytes.
const QStringList SampleTexts{
    QStringLiteral("a"),
    QStringLiteral("12345678"),  // exactly one block
    QStringLiteral("123456789"), // one block and two bytes
    QStringLiteral("user@example.org"),
    QStringLiteral(" padded login "),
    QStringLiteral("\u043b\u043e\u0433\u0438\u043d \u7528\u6237 \U0001F600 \u00e9"),
    QString(QChar(0xD800)) + QStringLiteral("x"), // a lone surrogate is kept as it is
    QStringLiteral("zero") + QChar(0) + QStringLiteral("inside"),
    QString(257, QLatin1Char('w')),
};

} // namespace

TEST(EncodeTest, KeyDerivationMatchesThePlainReading)
{
    const QByteArray salt = FixedSalt();
    const QByteArray key = Envelope::DeriveKey(LoginFieldKey, salt);
    ASSERT_EQ(key.size(), 32);
    EXPECT_EQ(key, ReferenceKey(LoginFieldKey, salt));
    EXPECT_EQ(Envelope::DeriveKey("x", salt), ReferenceKey("x", salt));
    EXPECT_NE(Envelope::DeriveKey(PasswordFieldKey, salt), key);
    QByteArray otherSalt = salt;
    // Changing one bit in the last salt byte must already give another key, so the whole salt has
    // to enter the hash.
    otherSalt[15] = char(otherSalt[15] ^ 1);
    EXPECT_NE(Envelope::DeriveKey(LoginFieldKey, otherSalt), key);
}

TEST(EncodeTest, EnvelopeBytesMatchTheReferenceLayout)
{
    const QByteArray salt = FixedSalt();
    for (const QString& text : SampleTexts) {
        const QByteArray envelope = Envelope::Seal(text, LoginFieldKey, salt);
        // Each UTF-16 unit adds two bytes to the 32 fixed ones, so "a" gives 34.
        EXPECT_EQ(envelope.size(), 16 + 2 * text.size() + 16);
        EXPECT_EQ(envelope.toHex(), ReferenceEnvelope(text, LoginFieldKey, salt).toHex())
            << text.toStdString();
    }
}

TEST(EncodeTest, WholeBlocksUseCbcAndTheTailUsesEightBitCfb)
{
    const QByteArray salt = FixedSalt();
    const QByteArray key = ReferenceKey(PasswordFieldKey, salt);
    const QByteArray iv = AesBlock(key, QByteArray(16, char(0xFF)));

    // Eight characters: one CBC block, the check enciphers that block.
    const QByteArray eight = Envelope::Seal("12345678", PasswordFieldKey, salt);
    ASSERT_EQ(eight.size(), 48);
    const QByteArray block = AesBlock(key, Xor(Utf16Le("12345678"), iv));
    EXPECT_EQ(eight.mid(16, 16), block);
    EXPECT_EQ(eight.right(16), AesBlock(key, block));

    // Nine characters: the same block, then two CFB bytes fed back from it.
    const QByteArray nine = Envelope::Seal("123456789", PasswordFieldKey, salt);
    ASSERT_EQ(nine.size(), 50);
    EXPECT_EQ(nine.mid(16, 16), block);
    const char c0 = char('9' ^ AesBlock(key, block)[0]);
    // '9' is 39 00 in UTF-16, so the second plain byte is 0 and its cipher byte equals the key
    // stream byte.
    const char c1 = char(0 ^ AesBlock(key, block.mid(1) + c0)[0]);
    EXPECT_EQ(nine.mid(32, 2), Bytes({c0, c1}));
    EXPECT_EQ(nine.right(16), AesBlock(key, block.mid(2) + c0 + c1));

    // Under one block there is no CBC block; the tail is fed back from the starting vector.
    const QByteArray one = Envelope::Seal("a", PasswordFieldKey, salt);
    ASSERT_EQ(one.size(), 34);
    const char a0 = char('a' ^ AesBlock(key, iv)[0]);
    const char a1 = char(0 ^ AesBlock(key, iv.mid(1) + a0)[0]);
    EXPECT_EQ(one.mid(16, 2), Bytes({a0, a1}));
    EXPECT_EQ(one.right(16), AesBlock(key, iv.mid(2) + a0 + a1));
}

TEST(EncodeTest, KnownEnvelopeStaysReadable)
{
    // Fixed bytes of one envelope: a change of layout would make stored fields unreadable.
    const QString stored =
        QString::fromLatin1(Envelope::Seal("secret", LoginFieldKey, FixedSalt()).toBase64());
    // Six characters stay under one block, so these bytes pin the salt, the key derivation, the
    // tail and the check block, but no CBC block.
    EXPECT_EQ(stored.toStdString(), "oKGio6SlpqeoqaqrrK2ur5UpQLW3WrsKUcPwftjJ7N/9kJsdqvaDr7KMLCs=");
    EXPECT_EQ(Decrypt(stored, LoginFieldKey), "secret");
}

TEST(EncodeTest, EveryTextReadsBackAndTwoEncipheringsDiffer)
{
    for (const QString& text : SampleTexts) {
        const QString first = Encrypt(text, LoginFieldKey);
        const QString second = EncodeText(text, LoginFieldKey);
        EXPECT_NE(first, second) << "the salt must be new for every value";
        // The first 16 bytes are the salt, so this shows where the difference between the two
        // results comes from.
        EXPECT_NE(Unpack(first).left(16), Unpack(second).left(16));
        EXPECT_EQ(Unpack(first).size(), 32 + 2 * text.size());
        EXPECT_FALSE(first.contains('\n'));
        EXPECT_EQ(first.size() % 4, 0) << "Base64 is padded";
        EXPECT_EQ(Decrypt(first, LoginFieldKey), text);
        EXPECT_EQ(DecodeText(second, LoginFieldKey), text);
    }
}

TEST(EncodeTest, BlankTextsPassThroughUnchanged)
{
    // Blank texts never become envelopes, so both directions must hand them back as they are.
    for (const QString& blank : {QString(), QStringLiteral(""), QStringLiteral(" "), QStringLiteral("   "),
                                 QStringLiteral(" \t ")}) {
        EXPECT_EQ(Encrypt(blank, LoginFieldKey), blank);
        EXPECT_EQ(Decrypt(blank, LoginFieldKey), blank);
        EXPECT_TRUE(IsBlankText(blank));
    }
    EXPECT_FALSE(IsBlankText(QStringLiteral(" x ")));
    // The no-break space does not count as blank here, although QChar::isSpace accepts it.
    EXPECT_FALSE(IsBlankText(QString(QChar(0x00A0))));
}

TEST(EncodeTest, WrongKeyOrDamagedTextIsInvalidData)
{
    const QString stored = Encrypt("my login name", LoginFieldKey);
    ExpectInvalidData(stored, PasswordFieldKey);
    ExpectInvalidData(stored, QString());

    // Thirteen characters make 26 cipher bytes and a 58-byte envelope: the offsets below are 0 and
    // 15 in the salt, 41 for the last cipher byte and 57 for the end of the check block.
    const QByteArray bytes = Unpack(stored);
    // A changed byte in the salt, in the last cipher bytes or in the check block.
    for (qsizetype at : {qsizetype(0), qsizetype(15), bytes.size() - 17, bytes.size() - 1}) {
        QByteArray damaged = bytes;
        damaged[at] = char(damaged[at] ^ 0x40);
        ExpectInvalidData(QString::fromLatin1(damaged.toBase64()), LoginFieldKey);
    }
    // 31 bytes are one too few for a salt and a check block, before any cipher byte.
    ExpectInvalidData(QString::fromLatin1(bytes.left(31).toBase64()), LoginFieldKey);
    ExpectInvalidData(QString::fromLatin1(bytes.left(bytes.size() - 1).toBase64()), LoginFieldKey);
    ExpectInvalidData(QStringLiteral("not an envelope"), LoginFieldKey);
    // 58 bytes end in two Base64 padding signs. Replacing just those leaves the data intact, so
    // the stray characters themselves must cause the refusal.
    ExpectInvalidData(stored.left(stored.size() - 2) + QStringLiteral("!!"), LoginFieldKey);
    ExpectInvalidData(QStringLiteral("\u043f") + stored, LoginFieldKey);
    ExpectInvalidData(QStringLiteral("plain text link"), LoginFieldKey);
}

TEST(EncodeTest, RandomBytesAreFreshEachTime)
{
    const QByteArray a = RandomBytes(32);
    EXPECT_EQ(a.size(), 32);
    // Two equal runs of 32 random bytes are too unlikely to make this test fail by chance.
    EXPECT_NE(a, RandomBytes(32));
    EXPECT_TRUE(RandomBytes(0).isEmpty());
}
