#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Enciphered text: Base64 of salt (16 random bytes) + the UTF-16LE text enciphered with
// AES-256 (CBC for whole blocks, 8-bit CFB for the rest) + a 16-byte check block. The
// key comes from the key material (an md5String digest) and the salt. Files written by
// older copies of the program hold values in this exact layout.
//
// Texts that are empty or blank (only characters up to U+0020) pass through unchanged
// in both directions. Decrypt throws EncodeError("Invalid data") when the text is not
// Base64 of an envelope, or its check block does not match the key material. The check
// block covers the key and the last 16 cipher bytes only, so damage further back in a
// long text deciphers to wrong text without an error; the layout is fixed by stored files.
QString Encrypt(const QString& text, const QString& keyMaterial);
QString Decrypt(const QString& text, const QString& keyMaterial);

// The same operations under the names the links use.
inline QString EncodeText(const QString& text, const QString& keyMaterial)
{
    return Encrypt(text, keyMaterial);
}
inline QString DecodeText(const QString& text, const QString& keyMaterial)
{
    return Decrypt(text, keyMaterial);
}

// True for the texts Encrypt and Decrypt leave as they are.
bool IsBlankText(const QString& text);

// The steps of the envelope, open for tests that check its exact bytes.
namespace Envelope {

constexpr int SaltSize = 16;
constexpr int KeySize = 32;
constexpr int BlockSize = 16;

// The 32-byte AES key for `keyMaterial` and `salt`: byte i is the exclusive-or of the
// Whirlpool-0 digest of i, key bytes 0..i-1, 1, the salt length, the salt, the length of
// the material and the material (numbers as 32-bit big-endian, material as UTF-16LE).
QByteArray DeriveKey(const QString& keyMaterial, QByteArrayView salt);

// The envelope bytes (before Base64) of a text with a given salt.
QByteArray Seal(const QString& text, const QString& keyMaterial, QByteArrayView salt);

// The text of envelope bytes; throws EncodeError("Invalid data") as Decrypt does.
QString Open(QByteArrayView envelope, const QString& keyMaterial);

} // namespace Envelope

// `count` bytes from the cryptographic random source; throws EncodeError when it fails.
QByteArray RandomBytes(int count);
