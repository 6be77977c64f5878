#pragma once

#include "store/crypto/PasswordVerifier.h"

#include <QString>

// The keys with which the login and the password of every bookmark are enciphered.
// They are program settings ("settings.ini", section SECURITY) whose defaults are the
// keys every earlier copy of the program used, so that stored fields stay readable.
// Read at every call: nothing is cached.
QString LoginKey();
QString PasswordKey();
void SetLoginKey(const QString& key);
void SetPasswordKey(const QString& key);

// The key material (md5String) of the two keys.
QString LoginKeyMaterial();
QString PasswordFieldKeyMaterial();

// Enciphers and deciphers a login or a password field; blank texts stay as they are.
QString EncodeLogin(const QString& plain);
QString DecodeLogin(const QString& stored);
QString EncodePasswordField(const QString& plain);
QString DecodePasswordField(const QString& stored);

// Records always hold logins and passwords under the field keys; a sealed collection file
// keeps them under its seal (SealKeys). These move a value between the two forms and
// leave it as it is without a seal, when it is blank, or when it cannot be deciphered: such
// a value was unreadable before and stays so, and nothing of it is lost.
enum class SecretField
{
    Login,
    Password
};
QString SealField(SecretField field, const QString& obscured, const SealKeys& seal);
QString UnsealField(SecretField field, const QString& stored, const SealKeys& seal);
// Moves a stored value from one seal to another (either may be none).
QString ResealField(SecretField field, const QString& stored, const SealKeys& from, const SealKeys& to);
