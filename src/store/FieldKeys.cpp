/*
 * Supplies the two field keys from the settings and moves logins and passwords between plain text,
 * the field keys and a file's seal. The plain-text functions encipher or decipher directly with
 * the MD5 text of a key and let an EncodeError through. The three seal functions instead choose a
 * source and a target key and leave the work to Rekey, which swallows that error. A key changed
 * through a setter applies from the next call on, and values enciphered earlier still need the old
 * key.
 */
#include "store/FieldKeys.h"

#include "common/Globals.h"
#include "common/INI.h"
#include "store/crypto/EEncodeError.h"
#include "store/crypto/Encode.h"
#include "store/crypto/EncodeMD5.h"

namespace {

const QString kSection = QStringLiteral("SECURITY");
const QString kLoginKey = QStringLiteral("LOGINKEY");
const QString kPasswordKey = QStringLiteral("PASSWORDKEY");
const QString kDefaultLoginKey = QStringLiteral("Qm7;rTzw4_Hb8Yd");
const QString kDefaultPasswordKey = QStringLiteral("Vp2_Lx;9cNe5Kaj");

QString readKey(const QString& key, const QString& def)
{
    if (ProgramOptions.isEmpty())
        return def;
    const QString value = IniFile(ProgramOptions).ReadString(kSection, key, def);
    // An entry that is present but empty counts as missing, so the key material is not made from
    // an empty text.
    return value.isEmpty() ? def : value;
}

QString FieldKeyMaterial(SecretField field)
{
    return field == SecretField::Login ? LoginKeyMaterial() : PasswordFieldKeyMaterial();
}

QString SealKey(SecretField field, const SealKeys& seal)
{
    // The seal's keys serve as key material as they are; only the keys from the settings go
    // through md5String.
    return field == SecretField::Login ? seal.LoginKey : seal.PasswordKey;
}

// Deciphers with one key material and enciphers with the other; the value as it is when
// it is no envelope of the first.
QString Rekey(const QString& value, const QString& from, const QString& to)
{
    // With equal keys the round trip is skipped, so the stored text stays identical and callers
    // that compare before writing see no change.
    if (IsBlankText(value) || from == to)
        return value;
    // Both steps sit inside the try: when either throws EncodeError the caller gets the original
    // text, not a half-converted one.
    try {
        return Encrypt(Decrypt(value, from), to);
    } catch (const EncodeError&) {
        return value;
    }
}

} // namespace

QString LoginKey()
{
    return readKey(kLoginKey, kDefaultLoginKey);
}

QString PasswordKey()
{
    return readKey(kPasswordKey, kDefaultPasswordKey);
}

void SetLoginKey(const QString& key)
{
    IniFile(ProgramOptions).WriteString(kSection, kLoginKey, key);
}

void SetPasswordKey(const QString& key)
{
    IniFile(ProgramOptions).WriteString(kSection, kPasswordKey, key);
}

QString LoginKeyMaterial()
{
    return md5String(LoginKey());
}

QString PasswordFieldKeyMaterial()
{
    return md5String(PasswordKey());
}

QString EncodeLogin(const QString& plain)
{
    return Encrypt(plain, LoginKeyMaterial());
}

QString DecodeLogin(const QString& stored)
{
    return Decrypt(stored, LoginKeyMaterial());
}

QString EncodePasswordField(const QString& plain)
{
    return Encrypt(plain, PasswordFieldKeyMaterial());
}

QString DecodePasswordField(const QString& stored)
{
    return Decrypt(stored, PasswordFieldKeyMaterial());
}

QString SealField(SecretField field, const QString& obscured, const SealKeys& seal)
{
    // Without a seal the keys are not looked up at all, which spares reading the settings for each
    // field.
    return seal.IsSealed() ? Rekey(obscured, FieldKeyMaterial(field), SealKey(field, seal)) : obscured;
}

QString UnsealField(SecretField field, const QString& stored, const SealKeys& seal)
{
    return seal.IsSealed() ? Rekey(stored, SealKey(field, seal), FieldKeyMaterial(field)) : stored;
}

QString ResealField(SecretField field, const QString& stored, const SealKeys& from, const SealKeys& to)
{
    // An unsealed side stands for the field key, so this one path seals, unseals and moves from
    // seal to seal. With both sides unsealed the two keys are equal and Rekey returns the value
    // unchanged.
    const QString fromKey = from.IsSealed() ? SealKey(field, from) : FieldKeyMaterial(field);
    const QString toKey = to.IsSealed() ? SealKey(field, to) : FieldKeyMaterial(field);
    return Rekey(stored, fromKey, toKey);
}
