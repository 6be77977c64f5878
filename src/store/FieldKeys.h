#pragma once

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
