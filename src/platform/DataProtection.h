#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Per-user protection of small secrets (the proxy password): AES-256-GCM under a random
// key of this user, kept in <config>/Pinvault/protection.key with mode 0600. A blob only
// opens for the user (key file) that made it, and any change to it is detected.
//
// Blob: version byte 0x01, 12-byte nonce, cipher text (as long as the plain text),
// 16-byte tag; the version byte is authenticated with the rest.
class DataProtection
{
public:
    // The protected form of `plain`, creating the key on first use; an empty result means
    // the key could not be read or created (a blob is never empty).
    static QByteArray Protect(const QByteArray& plain);
    // The plain text, or nothing for a blob that is not ours, was changed, or was made
    // under another key. Never creates a key.
    static std::optional<QByteArray> Unprotect(const QByteArray& blob);

    static QString KeyFileName();

    static constexpr char kVersion = 0x01;
    static constexpr int kNonceSize = 12;
    static constexpr int kTagSize = 16;
    static constexpr int kKeySize = 32;
};
