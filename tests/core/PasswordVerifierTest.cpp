/*
 * Follows a password through its stored form: the password becomes key material, the key material
 * becomes a salted PBKDF2 text of four fields parted by '$', and a candidate is then checked
 * against that text. The tests pin the form byte for byte, because texts already stored must go on
 * being accepted. An older form, the bare key material, is still recognised. Whatever fits neither
 * form counts as empty or damaged and accepts nothing.
 */
#include "store/crypto/PasswordVerifier.h"
#include "store/crypto/EncodeMD5.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Few iterations keep the tests fast; the form is the same.
constexpr int FewIterations = 3;

// The Base64 alphabet has no '$', so the result can stand as one field of a verifier.
QString B64(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

// Empty parts are kept by split(), so "a$$b" gives three fields.
QStringList Fields(const QString& verifier)
{
    return verifier.split(QLatin1Char('$'));
}

} // namespace

TEST(PasswordVerifierTest, KeyMaterialIsTheDigestOfThePassword)
{
    // A fixed literal, since a changed derivation would shut users out of files that hold this
    // digest.
    EXPECT_EQ(PasswordKeyMaterial("password"), "835674EBBD73B7522F286374D5BBEE66");
    // An empty password still has key material; only an empty key is refused below.
    EXPECT_EQ(PasswordKeyMaterial(""), md5String(""));
}

TEST(PasswordVerifierTest, NewVerifierAcceptsOnlyItsOwnKeyMaterial)
{
    const QString key = PasswordKeyMaterial("correct horse");
    const QString verifier = MakePasswordVerifier(key, FewIterations);
    EXPECT_EQ(verifierForm(verifier), VerifierForm::Pbkdf2);
    EXPECT_FALSE(verifier.contains(key));
    EXPECT_TRUE(VerifierAcceptsKey(verifier, key));
    EXPECT_TRUE(VerifierAcceptsPassword(verifier, "correct horse"));
    EXPECT_FALSE(VerifierAcceptsPassword(verifier, "correct horse "));
    EXPECT_FALSE(VerifierAcceptsPassword(verifier, "Correct horse"));
    // The key counts as text, so the same hex digits in small letters are another key.
    EXPECT_FALSE(VerifierAcceptsKey(verifier, key.toLower()));
    EXPECT_FALSE(VerifierAcceptsKey(verifier, QString()));

    const QStringList fields = Fields(verifier);
    // ASSERT stops the test here, as the lines below index all four fields.
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields[0], "pbkdf2-sha256");
    EXPECT_EQ(fields[1], "3");
    EXPECT_EQ(QByteArray::fromBase64(fields[2].toLatin1()).size(), 16);
    EXPECT_EQ(QByteArray::fromBase64(fields[3].toLatin1()).size(), 32);

    // A fresh salt each time: the same key material never gives the same text twice.
    EXPECT_NE(MakePasswordVerifier(key, FewIterations), verifier);
}

TEST(PasswordVerifierTest, DefaultVerifierCarriesTheDefaultCount)
{
    // One run at full cost (several seconds under the sanitizers), so only the count is checked.
    const QString verifier = MakePasswordVerifier(PasswordKeyMaterial("pw"));
    EXPECT_EQ(Fields(verifier).value(1), QString::number(PasswordVerifierIterations));
    EXPECT_EQ(verifierForm(verifier), VerifierForm::Pbkdf2);
}

TEST(PasswordVerifierTest, HashIsStandardPbkdf2HmacSha256)
{
    // Published PBKDF2-HMAC-SHA-256 vector (4096 iterations, 36-byte salt), first 32 bytes.
    const QString verifier =
        "pbkdf2-sha256$4096$" + B64("saltSALTsaltSALTsaltSALTsaltSALTsalt") + "$" +
        B64(QByteArray::fromHex("348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1"));
    EXPECT_EQ(verifierForm(verifier), VerifierForm::Pbkdf2);
    // The key goes in directly: VerifierAcceptsPassword would digest it first and the published
    // vector would no longer match.
    EXPECT_TRUE(VerifierAcceptsKey(verifier, "passwordPASSWORDpassword"));
    EXPECT_FALSE(VerifierAcceptsKey(verifier, "passwordPASSWORDpassworD"));
}

TEST(PasswordVerifierTest, OlderFilesHoldTheKeyMaterialItself)
{
    const QString stored = md5String("old secret");
    EXPECT_EQ(verifierForm(stored), VerifierForm::KeyMaterial);
    EXPECT_TRUE(VerifierAcceptsPassword(stored, "old secret"));
    EXPECT_FALSE(VerifierAcceptsPassword(stored, "Old secret"));
    // Only capital hex digits make the older form.
    EXPECT_EQ(verifierForm(stored.toLower()), VerifierForm::Damaged);
    EXPECT_FALSE(VerifierAcceptsPassword(stored.toLower(), "old secret"));
}

TEST(PasswordVerifierTest, EmptyOrDamagedVerifierAcceptsNoPassword)
{
    const QString key = PasswordKeyMaterial("pw");
    const QString good = MakePasswordVerifier(key, FewIterations);
    // Proves the untouched text is accepted, so each refusal below comes from the one edit made to
    // it.
    ASSERT_TRUE(VerifierAcceptsKey(good, key));
    const QStringList f = Fields(good);
    const QString shortSalt = B64(QByteArray(8, 'x'));
    const QString longHash = B64(QByteArray(33, 'x'));

    EXPECT_EQ(verifierForm(""), VerifierForm::None);
    EXPECT_FALSE(VerifierAcceptsKey("", key));
    // Without key material there is no verifier, and the empty text reads back as form None.
    EXPECT_TRUE(MakePasswordVerifier(QString(), FewIterations).isEmpty());

    // Several entries would pass a lenient parser. A 32-byte hash ends in one '=' in Base64, so
    // putting '!' there loses no data, yet the text must be refused. "03" and " 3" both convert to
    // 3, but only the plain spelling counts. 99999999999 does not fit in 32 bits. The last three
    // miss the 32 digits of the older form by one character.
    const QStringList damaged{
        good.left(good.size() - 1) + "!",
        good + "$",
        "pbkdf2-sha1$" + f[1] + "$" + f[2] + "$" + f[3],
        "pbkdf2-sha256$0$" + f[2] + "$" + f[3],
        "pbkdf2-sha256$-3$" + f[2] + "$" + f[3],
        "pbkdf2-sha256$03$" + f[2] + "$" + f[3],
        "pbkdf2-sha256$ 3$" + f[2] + "$" + f[3],
        "pbkdf2-sha256$x$" + f[2] + "$" + f[3],
        "pbkdf2-sha256$" + QString::number(PasswordVerifierMaxIterations + 1) + "$" + f[2] + "$" + f[3],
        "pbkdf2-sha256$99999999999$" + f[2] + "$" + f[3],
        "pbkdf2-sha256$3$" + shortSalt + "$" + f[3],
        "pbkdf2-sha256$3$" + f[2] + "$" + longHash,
        "pbkdf2-sha256$3$$" + f[3],
        key.left(31),
        key + "0",
        " " + key,
    };
    for (const QString& verifier : damaged) {
        EXPECT_EQ(verifierForm(verifier), VerifierForm::Damaged) << verifier.toStdString();
        EXPECT_FALSE(VerifierAcceptsKey(verifier, key)) << verifier.toStdString();
    }
}
