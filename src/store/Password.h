#pragma once

#include "store/crypto/PasswordVerifier.h"

#include <QString>

#include <functional>

class SQLiteDatabase;

// The modes of the password dialog.
enum PassMode
{
    pmEnter = 0,  // the password of a file being opened
    pmChange = 1, // change or remove the password of the collection
    pmSetNew = 2  // give a collection without password one
};

// What the OK button of the password dialog led to. On a refusal `Field` names the edit
// the message belongs to and `Message` is the (localised) text to show there.
struct PassCheck
{
    enum TField
    {
        fNone,
        fOldPassword,
        fPassword,
        fConfirmPassword
    };

    bool Accepted = false;
    TField Field = fNone;
    QString Message;

    static PassCheck Ok() { return {true, fNone, QString()}; }
    static PassCheck Refused(TField field, const QString& message) { return {false, field, message}; }
};

// What asking for the password of a file being opened came to.
enum class FilePassword
{
    fpNone,     // the file has no password: load it without a key
    fpGiven,    // the right password was given: load with Password() as the key
    fpCancelled // the user cancelled: leave the collection empty and unsaved
};

// Shows the password dialog in a mode and answers whether it was closed with OK. The
// window layer installs the real dialog; tests install their own answers.
using PasswordDialogHook = std::function<bool(int mode)>;
// Installs `dialog` for CheckPass and returns the one installed before.
PasswordDialogHook SetPasswordDialog(PasswordDialogHook dialog);

// The password state of the open collection: its key material and the verifier read
// from the file being opened. The key material is only ever held here, in memory: it is
// never written to a file, logged or shown.
class PasswordState
{
public:
    // The key material of the open collection (32 hexadecimal digits), or empty when the
    // collection has no password or it has not been given.
    const QString& Password() const { return fPassword; }
    void SetPassword(const QString& keyMaterial) { fPassword = keyMaterial; }
    bool HasPassword() const { return !fPassword.isEmpty(); }
    // The seal of the logins and passwords in the open collection file; none while the
    // file keeps them under the field keys.
    const SealKeys& FieldSeal() const { return fFieldSeal; }
    void SetFieldSeal(const SealKeys& seal) { fFieldSeal = seal; }
    // Forgets the key material, the field seal and the verifier kept by FileEncoded.
    void Clear();

    // Reads the verifier of a file (a short-lived read-only connection) and keeps it for
    // the check of the password that follows; true when the file has a password.
    // Throws SQLiteException for a file that is no database.
    bool FileEncoded(const QString& filename);
    // The same on an open connection.
    bool FileEncoded(SQLiteDatabase& db);
    const QString& Verifier() const { return fVerifier; }

    // Shows the password dialog in `mode` (PassMode); true when it was closed with OK.
    // Cancelling the enter mode forgets the key material. Without an installed dialog
    // nothing can be typed, which counts as Cancel.
    bool CheckPass(int mode);

    // Asks for the password of a file being opened (the loader's entry): forgets the old
    // key material, reads the file's verifier and, when there is one, shows the dialog in
    // the enter mode.
    FilePassword AskFilePassword(const QString& filename);
    FilePassword AskFilePassword(SQLiteDatabase& db);

    // The work of the dialog's OK button in each mode. `db` is the open connection of the
    // collection, or null when no file is open: the password then lives here only and
    // reaches the file when the collection is saved (see PassTableCheck).
    // Enter: right against the kept verifier -> Password() is its key material.
    PassCheck EnterPassword(const QString& password);
    // Change: the old password must be the collection's and the new one typed twice; an
    // empty (or blank) new password removes the password. The links of every row are
    // re-enciphered and the verifier written in one transaction.
    PassCheck ChangePassword(SQLiteDatabase* db, const QString& oldPassword, const QString& newPassword,
                              const QString& confirmation);
    // Set new: the password typed twice; every link is enciphered with it.
    PassCheck SetNewPassword(SQLiteDatabase* db, const QString& password, const QString& confirmation);

    // Makes `keyMaterial` (empty: none) the collection's key: the stored links are
    // re-enciphered from the current key, the logins and passwords moved under a new seal
    // of it (none without a password), and the verifier written, all in one transaction. On a failure nothing
    // changes, here or in the file, and the error (EncodeError, SQLiteException) is thrown.
    void ChangeKey(SQLiteDatabase* db, const QString& keyMaterial);

    // Writes the verifier of the current key material (empty data without one) into the
    // "Info" row of the file, creating DataInfo or the row when missing. Also the way a
    // freshly created file of a save gets its row.
    void PassTableCheck(SQLiteDatabase& db);

    // Whether a typed password is the collection's (compares key material).
    bool IsCollectionPassword(const QString& password) const;

    // Iterations of the verifiers written from now on; open for tests, which cannot
    // afford a quarter of a second per verifier.
    void SetVerifierIterations(int iterations) { fVerifierIterations = iterations; }
    int VerifierIterations() const { return fVerifierIterations; }

private:
    QString fPassword;
    SealKeys fFieldSeal;
    QString fVerifier;
    int fVerifierIterations = PasswordVerifierIterations;
};

