#pragma once

#include <QString>

// The password state of the open collection.
class TEncodeObject
{
public:
    // The key material of the open collection (32 hexadecimal digits), or empty when the
    // collection has no password or it has not been given.
    const QString& Password() const { return fPassword; }
    void SetPassword(const QString& keyMaterial) { fPassword = keyMaterial; }
    // Forgets the password.
    void Clear() { fPassword.clear(); }

private:
    QString fPassword;
};

// The password state of the running program; created at start, alive until the end.
extern TEncodeObject* EncodeData;
