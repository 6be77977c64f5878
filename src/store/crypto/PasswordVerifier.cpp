/*
 * Builds and checks the verifier of a collection password and derives the keys that seal its
 * fields. A typed password first becomes key material through md5String; MakePasswordVerifier
 * hashes that with a fresh salt, and VerifierAcceptsKey repeats the hash with the stored salt and
 * iteration count and compares. MakeFieldSealParameters and DeriveFieldSeal use the same PBKDF2,
 * but the derived bytes become two keys and only the parameters are written out. Malformed stored
 * text makes the verifier checks answer false and DeriveFieldSeal throw.
 */
#include "store/crypto/PasswordVerifier.h"

#include "store/crypto/EEncodeError.h"
#include "store/crypto/Encode.h"
#include "store/crypto/EncodeMD5.h"

#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace {

const QString Pbkdf2Prefix = QStringLiteral("pbkdf2-sha256");
const QChar Separator = QLatin1Char('$');
constexpr int HashSize = 32;
// Salts longer than ours are read, within reason.
constexpr int MaxSaltSize = 256;

// Only uppercase hex matches, the form md5String writes; the same digits in lower case count as
// Damaged.
bool IsKeyMaterialForm(const QString& text)
{
    if (text.size() != 32)
        return false;
    for (QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

// Strict Base64; an empty result stands for a failure, as no field may be empty.
QByteArray FromBase64(const QString& text)
{
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

// Iteration count written as plain decimal digits; 0 when out of range or malformed.
int ParseIterations(const QString& text)
{
    // Nine digits at most keep toInt from overflowing. Refusing a leading zero also rules out "0"
    // itself, so 0 can stand for failure.
    if (text.isEmpty() || text.size() > 9 || text.startsWith(QLatin1Char('0')))
        return 0;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return 0;
    const int iterations = text.toInt();
    return iterations <= PasswordVerifierMaxIterations ? iterations : 0;
}

// The material goes in as the UTF-8 bytes of its hex text, not as the bytes the digits stand for.
// An empty result means failure, so callers check for it before using the hash.
QByteArray Pbkdf2(const QString& keyMaterial, const QByteArray& salt, int iterations, int size = HashSize)
{
    QByteArray material = keyMaterial.toUtf8();
    QByteArray hash(size, Qt::Uninitialized);
    const int done = PKCS5_PBKDF2_HMAC(
        material.constData(), int(material.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
        int(salt.size()), iterations, EVP_sha256(), size, reinterpret_cast<unsigned char*>(hash.data()));
    if (!material.isEmpty())
        OPENSSL_cleanse(material.data(), material.size());
    if (done != 1)
        return {};
    return hash;
}

struct Pbkdf2Verifier
{
    int Iterations = 0;
    QByteArray Salt;
    QByteArray Hash;
    bool IsValid() const
    {
        // A field that failed to parse is 0 or empty and fails here, as does a default-constructed
        // value.
        return Iterations > 0 && Salt.size() >= PasswordVerifierSaltSize && Salt.size() <= MaxSaltSize &&
               Hash.size() == HashSize;
    }
};

Pbkdf2Verifier ParsePbkdf2(const QString& verifier)
{
    // The separator is not in the Base64 alphabet, so neither salt nor hash can split into further
    // fields.
    const QStringList fields = verifier.split(Separator);
    if (fields.size() != 4 || fields[0] != Pbkdf2Prefix)
        return {};
    return {ParseIterations(fields[1]), FromBase64(fields[2]), FromBase64(fields[3])};
}

// Two keys of 32 bytes each: the first seals logins, the second passwords.
constexpr int SealKeySize = 32;

} // namespace

QString PasswordKeyMaterial(const QString& password)
{
    return md5String(password);
}

VerifierForm verifierForm(const QString& verifier)
{
    if (verifier.isEmpty())
        return VerifierForm::None;
    if (IsKeyMaterialForm(verifier))
        return VerifierForm::KeyMaterial;
    if (ParsePbkdf2(verifier).IsValid())
        return VerifierForm::Pbkdf2;
    return VerifierForm::Damaged;
}

QString MakePasswordVerifier(const QString& keyMaterial, int iterations)
{
    if (keyMaterial.isEmpty())
        return QString();
    if (iterations < 1 || iterations > PasswordVerifierMaxIterations)
        throw EncodeError(QStringLiteral("Iteration count out of range"));
    const QByteArray salt = RandomBytes(PasswordVerifierSaltSize);
    const QByteArray hash = Pbkdf2(keyMaterial, salt, iterations);
    if (hash.isEmpty())
        throw EncodeError(QStringLiteral("The password hash failed"));
    return Pbkdf2Prefix + Separator + QString::number(iterations) + Separator +
           QString::fromLatin1(salt.toBase64()) + Separator + QString::fromLatin1(hash.toBase64());
}

bool VerifierAcceptsKey(const QString& verifier, const QString& keyMaterial)
{
    if (keyMaterial.isEmpty())
        return false;
    switch (verifierForm(verifier)) {
    case VerifierForm::KeyMaterial:
        // The sizes are compared first because CRYPTO_memcmp reads verifier.size() characters from
        // both. Its running time does not depend on where the texts differ.
        return keyMaterial.size() == verifier.size() &&
               CRYPTO_memcmp(keyMaterial.constData(), verifier.constData(),
                             verifier.size() * sizeof(QChar)) == 0;
    case VerifierForm::Pbkdf2: {
        // verifierForm has already found this text valid, so the second parse yields a usable salt
        // and count.
        const Pbkdf2Verifier stored = ParsePbkdf2(verifier);
        const QByteArray hash = Pbkdf2(keyMaterial, stored.Salt, stored.Iterations);
        return hash.size() == HashSize &&
               CRYPTO_memcmp(hash.constData(), stored.Hash.constData(), HashSize) == 0;
    }
    case VerifierForm::None:
    case VerifierForm::Damaged:
        break;
    }
    return false;
}

bool VerifierAcceptsPassword(const QString& verifier, const QString& password)
{
    return VerifierAcceptsKey(verifier, PasswordKeyMaterial(password));
}

QString MakeFieldSealParameters(int iterations)
{
    if (iterations < 1 || iterations > PasswordVerifierMaxIterations)
        throw EncodeError(QStringLiteral("Iteration count out of range"));
    // The salt must not be the verifier's: the first 32 bytes of PBKDF2 output do not depend on
    // the length asked for, so with equal salt and count the login key would equal the hash stored
    // in the verifier.
    const QByteArray salt = RandomBytes(PasswordVerifierSaltSize);
    return Pbkdf2Prefix + Separator + QString::number(iterations) + Separator +
           QString::fromLatin1(salt.toBase64());
}

SealKeys DeriveFieldSeal(const QString& parameters, const QString& keyMaterial)
{
    if (parameters.isEmpty() || keyMaterial.isEmpty())
        return {};
    const QStringList fields = parameters.split(Separator);
    // Parameters have three fields and a verifier four, so a verifier passed here is refused. Any
    // malformed part leaves the salt empty, and the one size check below catches them all.
    const int iterations = fields.size() == 3 && fields[0] == Pbkdf2Prefix ? ParseIterations(fields[1]) : 0;
    const QByteArray salt = iterations > 0 ? FromBase64(fields[2]) : QByteArray();
    if (salt.size() < PasswordVerifierSaltSize || salt.size() > MaxSaltSize)
        throw EncodeError(QStringLiteral("The stored key parameters are damaged"));
    QByteArray keys = Pbkdf2(keyMaterial, salt, iterations, 2 * SealKeySize);
    if (keys.isEmpty())
        throw EncodeError(QStringLiteral("The password hash failed"));
    // Each half of the 64 derived bytes becomes 64 uppercase hex digits, logins first. Swapping
    // the halves would make fields already sealed unreadable.
    SealKeys seal{QString::fromLatin1(keys.left(SealKeySize).toHex().toUpper()),
                  QString::fromLatin1(keys.mid(SealKeySize).toHex().toUpper())};
    OPENSSL_cleanse(keys.data(), keys.size());
    return seal;
}
