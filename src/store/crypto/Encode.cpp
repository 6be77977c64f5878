/*
 * Turns text into Base64 envelopes and back with OpenSSL's AES-256. Encrypt draws a fresh salt and
 * hands it to Envelope::Seal; Decrypt undoes the Base64 and hands the bytes to Envelope::Open.
 * Both derive the key from salt and key material, take the starting vector from that key, and run
 * CBC over the whole blocks and CFB8 over the rest, so the cipher text is as long as the UTF-16
 * text. Open compares the check block before it deciphers anything. Failures surface as
 * EncodeError.
 */
#include "store/crypto/Encode.h"

#include "store/crypto/EEncodeError.h"
#include "store/crypto/Whirlpool0.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {

const QString InvalidData = QStringLiteral("Invalid data");

// Zeroes a buffer that held key or plain-text bytes before it is released.
void Wipe(QByteArray& bytes)
{
    // data() detaches a shared QByteArray first, so the cleansing reaches the original bytes only
    // while this is their sole owner.
    if (!bytes.isEmpty())
        OPENSSL_cleanse(bytes.data(), bytes.size());
    bytes.clear();
}

// Owns a buffer of secret bytes and wipes it on every way out.
struct Secret
{
    QByteArray Bytes;
    ~Secret() { Wipe(Bytes); }
};

QByteArray Utf16LeBytes(const QString& text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        bytes[2 * i] = char(unit & 0xFF);
        bytes[2 * i + 1] = char(unit >> 8);
    }
    return bytes;
}

// Bytes pair up low first: 0x41 0x04 gives U+0441. The quint8 casts keep a byte from 0x80 up from
// being sign-extended into the other half. An odd last byte would be dropped, which is why Open
// rejects odd lengths beforehand.
QString FromUtf16Le(QByteArrayView bytes)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(quint8(bytes[2 * i]) | quint8(bytes[2 * i + 1]) << 8));
    return text;
}

void AppendBigEndian32(Whirlpool0& hash, quint32 value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    hash.AddData(QByteArrayView(bytes, 4));
}

using TCipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// One unpadded AES-256 pass over `input` in the mode of `cipher` (ECB, CBC or CFB8).
QByteArray RunCipher(const EVP_CIPHER* cipher, bool encrypt, QByteArrayView key, QByteArrayView iv,
                     QByteArrayView input)
{
    if (input.isEmpty())
        return {};
    TCipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // EVP_CipherUpdate may need room for one block beyond its input; truncate below cuts the array
    // to the bytes really written.
    QByteArray output(input.size() + Envelope::BlockSize, Qt::Uninitialized);
    int written = 0;
    int finalWritten = 0;
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    const auto* v = iv.isEmpty() ? nullptr : reinterpret_cast<const unsigned char*>(iv.data());
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    // With padding off, ECB and CBC accept whole blocks only and the final call fails otherwise;
    // CFB8 takes any length.
    if (!context || EVP_CipherInit_ex2(context.get(), cipher, k, v, encrypt ? 1 : 0, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1 ||
        EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         int(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) != 1) {
        Wipe(output);
        throw EncodeError(QStringLiteral("The cipher failed"));
    }
    output.truncate(written + finalWritten);
    return output;
}

QByteArray EncryptBlock(QByteArrayView key, QByteArrayView block)
{
    return RunCipher(EVP_aes_256_ecb(), true, key, {}, block);
}

// The starting vector: the encryption of a block of 0xFF bytes.
QByteArray StartingVector(QByteArrayView key)
{
    return EncryptBlock(key, QByteArray(Envelope::BlockSize, char(0xFF)));
}

// The check block enciphers the feedback register left after the last byte, which in
// both modes holds the last 16 bytes of the starting vector followed by the cipher text.
QByteArray CheckBlock(QByteArrayView key, const QByteArray& iv, QByteArrayView data)
{
    const qsizetype n = Envelope::BlockSize;
    // With 6 bytes of data the register is the last 10 bytes of the starting vector followed by
    // those 6.
    const QByteArray feedback =
        data.size() >= n ? data.last(n).toByteArray() : iv.right(n - data.size()) + data.toByteArray();
    return EncryptBlock(key, feedback);
}

qsizetype WholeBlockBytes(qsizetype size)
{
    // Integer division rounds down: 38 bytes give 32, and 10 give 0.
    return size / Envelope::BlockSize * Envelope::BlockSize;
}

} // namespace

bool IsBlankText(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > u' ')
            return false;
    return true;
}

QByteArray RandomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    // A failed draw must throw, because the array is still uninitialised and would otherwise go
    // out as a salt.
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1)
        throw EncodeError(QStringLiteral("No random bytes available"));
    return bytes;
}

QByteArray Envelope::DeriveKey(const QString& keyMaterial, QByteArrayView salt)
{
    Secret material{Utf16LeBytes(keyMaterial)};
    QByteArray key(KeySize, char(0));
    Whirlpool0 hash;
    // The loop must run in order, since the digest for byte i takes in the i key bytes already
    // found. One hash object serves all 32 rounds, which relies on Result() leaving it ready for a
    // new message.
    for (int i = 0; i < KeySize; ++i) {
        AppendBigEndian32(hash, quint32(i));
        hash.AddData(QByteArrayView(key).first(i));
        AppendBigEndian32(hash, 1);
        AppendBigEndian32(hash, quint32(salt.size()));
        hash.AddData(salt);
        AppendBigEndian32(hash, quint32(material.Bytes.size()));
        hash.AddData(material.Bytes);
        Secret digest{hash.Result()};
        char folded = 0;
        for (char byte : digest.Bytes)
            folded ^= byte;
        key[i] = folded;
    }
    return key;
}

QByteArray Envelope::Seal(const QString& text, const QString& keyMaterial, QByteArrayView salt)
{
    if (salt.size() != SaltSize)
        throw EncodeError(QStringLiteral("The salt must be %1 bytes").arg(SaltSize));
    Secret key{DeriveKey(keyMaterial, salt)};
    Secret plain{Utf16LeBytes(text)};
    const QByteArray iv = StartingVector(key.Bytes);
    // A text of 19 characters is 38 bytes: 32 go through CBC and 6 through CFB8, and with salt and
    // check block the envelope has 70 bytes.
    const qsizetype whole = WholeBlockBytes(plain.Bytes.size());

    QByteArray data =
        RunCipher(EVP_aes_256_cbc(), true, key.Bytes, iv, QByteArrayView(plain.Bytes).first(whole));
    // CFB8 carries on from the last CBC cipher block, or from the starting vector when the text
    // has fewer than 8 code units. Open has to pick the same register or the tail deciphers
    // wrongly.
    const QByteArray feedback = whole > 0 ? data.right(BlockSize) : iv;
    data +=
        RunCipher(EVP_aes_256_cfb8(), true, key.Bytes, feedback, QByteArrayView(plain.Bytes).sliced(whole));

    return salt.toByteArray() + data + CheckBlock(key.Bytes, iv, data);
}

QString Envelope::Open(QByteArrayView envelope, const QString& keyMaterial)
{
    // Keeps the slices below in range. Exactly 32 bytes are allowed: salt and check block around
    // no data, which opens to an empty text if the check matches.
    if (envelope.size() < SaltSize + BlockSize)
        throw EncodeError(InvalidData);
    const QByteArrayView salt = envelope.first(SaltSize);
    const QByteArrayView data = envelope.sliced(SaltSize, envelope.size() - SaltSize - BlockSize);
    const QByteArrayView check = envelope.last(BlockSize);

    Secret key{DeriveKey(keyMaterial, salt)};
    const QByteArray iv = StartingVector(key.Bytes);
    const QByteArray expected = CheckBlock(key.Bytes, iv, data);
    // A text is whole UTF-16 code units; an odd length cannot come from Encrypt.
    if (CRYPTO_memcmp(expected.constData(), check.data(), BlockSize) != 0 || data.size() % 2 != 0)
        throw EncodeError(InvalidData);

    const qsizetype whole = WholeBlockBytes(data.size());
    // The register is taken from the cipher text, not from the deciphered blocks, because that is
    // what Seal fed in.
    const QByteArray feedback = whole > 0 ? data.first(whole).last(BlockSize).toByteArray() : iv;
    Secret blocks{RunCipher(EVP_aes_256_cbc(), false, key.Bytes, iv, data.first(whole))};
    Secret tail{RunCipher(EVP_aes_256_cfb8(), false, key.Bytes, feedback, data.sliced(whole))};
    return FromUtf16Le(blocks.Bytes) + FromUtf16Le(tail.Bytes);
}

QString Encrypt(const QString& text, const QString& keyMaterial)
{
    if (IsBlankText(text))
        return text;
    const QByteArray envelope = Envelope::Seal(text, keyMaterial, RandomBytes(Envelope::SaltSize));
    return QString::fromLatin1(envelope.toBase64());
}

QString Decrypt(const QString& text, const QString& keyMaterial)
{
    if (IsBlankText(text))
        return text;
    // Qt's default decoding skips invalid characters; with this option they make the decoding
    // fail, so a text that is no Base64 is refused here.
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw EncodeError(InvalidData);
    return Envelope::Open(*decoded, keyMaterial);
}
