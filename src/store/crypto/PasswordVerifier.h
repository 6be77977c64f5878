#pragma once

#include <QString>

// The password verifier kept in a collection file ("Info" row of DataInfo), and the key
// material of a typed password. The key material itself is never stored: files written
// now hold a salted PBKDF2-HMAC-SHA-256 hash of it,
//     pbkdf2-sha256$<iterations>$<salt, Base64>$<hash, Base64>
// which can never be taken for the 32 hex digits older files hold (the key material).

// Iterations written into new verifiers: one check costs about a quarter of a second.
inline constexpr int PasswordVerifierIterations = 1'100'000;
// A verifier asking for more is treated as damaged rather than freezing the program.
inline constexpr int PasswordVerifierMaxIterations = 20'000'000;
inline constexpr int PasswordVerifierSaltSize = 16;

enum class VerifierForm
{
    None,        // empty: the file has no password
    KeyMaterial, // older files: 32 hex digits, the key material itself
    Pbkdf2,      // the salted hash this program writes
    Damaged      // anything else: no password is correct
};

// The key material of a password, as Encrypt and the password state use it.
QString PasswordKeyMaterial(const QString& password);

VerifierForm verifierForm(const QString& verifier);

// A new verifier (fresh random salt) of key material; empty for empty key material (a
// collection without password). Throws EncodeError when no random bytes are available.
// `iterations` is open for tests; the program uses the default.
QString MakePasswordVerifier(const QString& keyMaterial, int iterations = PasswordVerifierIterations);

// Whether key material is the one `verifier` was made from. False for an empty or damaged
// verifier and for empty key material.
bool VerifierAcceptsKey(const QString& verifier, const QString& keyMaterial);

// Whether a typed password is correct against `verifier` (of either form).
bool VerifierAcceptsPassword(const QString& verifier, const QString& password);

// The key material that seals the logins and passwords of a collection with a password.
// Without a seal they are kept under the program's field keys, which every copy of the
// program knows; a seal ties them to the collection password instead, through the same
// salted PBKDF2 as the verifier. The file keeps only the derivation's parameters,
//     pbkdf2-sha256$<iterations>$<salt, Base64>
// in a DataInfo row of its own, so files without that row read as before.
struct SealKeys
{
    QString LoginKey;    // key material of the logins; empty: not sealed
    QString PasswordKey; // key material of the passwords
    bool IsSealed() const { return !LoginKey.isEmpty(); }
};

// New parameters with a fresh random salt. Throws EncodeError when no random bytes
// are available.
QString MakeFieldSealParameters(int iterations = PasswordVerifierIterations);

// The seal of a collection's key material under stored parameters; no seal for empty
// parameters or key material. Throws EncodeError for damaged parameters.
SealKeys DeriveFieldSeal(const QString& parameters, const QString& keyMaterial);
