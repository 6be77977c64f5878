/*
 * Holds the password state of the open collection, checks typed passwords against it and carries a
 * change of password into the file. On opening, AskFilePassword clears the state, FileEncoded
 * fetches the verifier and CheckPass runs the installed dialog; EnterPassword needs that verifier,
 * so it must come after FileEncoded. EnterPassword sets the key material only, and the field seal
 * has to be supplied through SetFieldSeal. ChangePassword and SetNewPassword validate the input
 * and leave the rewriting of file and members to ChangeKey.
 */
#include "store/Password.h"

#include "settings/LanguageFile.h"
#include "store/PasswordBase.h"
#include "store/sqlite/SQLiteDatabase.h"
#include "store/sqlite/SQLiteTransaction.h"

#include <openssl/crypto.h>

#include <utility>

namespace {

PasswordDialogHook installedDialog;

// Key material compared in constant time, so that how long a check takes says nothing
// about how much of a guess was right.
bool SameKey(const QString& a, const QString& b)
{
    // An empty key means no password and must match nothing. Equal sizes also keep the comparison
    // below from reading past the shorter text.
    if (a.isEmpty() || a.size() != b.size())
        return false;
    return CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(QChar)) == 0;
}

QString IncorrectPassword()
{
    return Localized(QStringLiteral("Incorrect password"));
}

QString NotIdentical()
{
    return Localized(QStringLiteral("Password is not identical"));
}

} // namespace

PasswordDialogHook SetPasswordDialog(PasswordDialogHook dialog)
{
    // Returning the previous hook lets a caller put it back afterwards.
    return std::exchange(installedDialog, std::move(dialog));
}

void PasswordState::Clear()
{
    // The iteration count stays: it is a setting, not part of a collection.
    fPassword.clear();
    fFieldSeal = {};
    fVerifier.clear();
}

bool PasswordState::FileEncoded(const QString& filename)
{
    fVerifier = GetPasswordKey(filename);
    return !fVerifier.isEmpty();
}

bool PasswordState::FileEncoded(SQLiteDatabase& db)
{
    fVerifier = GetPasswordKey(db);
    return !fVerifier.isEmpty();
}

bool PasswordState::CheckPass(int mode)
{
    // A copy: the dialog may install another one while it runs.
    const PasswordDialogHook dialog = installedDialog;
    // Calling an empty std::function would throw, so the hook is tested first.
    const bool accepted = dialog && dialog(mode);
    // Cancelling a change or a new password must leave the open collection's key alone; only the
    // enter mode drops it.
    if (!accepted && mode == pmEnter)
        fPassword.clear();
    return accepted;
}

FilePassword PasswordState::AskFilePassword(const QString& filename)
{
    // Cleared before the file is read, so that even when reading throws, no key of the previous
    // collection is left to be used with this file.
    Clear();
    if (!FileEncoded(filename))
        return FilePassword::fpNone;
    return CheckPass(pmEnter) ? FilePassword::fpGiven : FilePassword::fpCancelled;
}

FilePassword PasswordState::AskFilePassword(SQLiteDatabase& db)
{
    Clear();
    if (!FileEncoded(db))
        return FilePassword::fpNone;
    return CheckPass(pmEnter) ? FilePassword::fpGiven : FilePassword::fpCancelled;
}

PassCheck PasswordState::EnterPassword(const QString& password)
{
    if (!VerifierAcceptsPassword(fVerifier, password))
        return PassCheck::Refused(PassCheck::fPassword, IncorrectPassword());
    fPassword = PasswordKeyMaterial(password);
    return PassCheck::Ok();
}

PassCheck PasswordState::ChangePassword(SQLiteDatabase* db, const QString& oldPassword,
                                         const QString& newPassword, const QString& confirmation)
{
    // Without a current password this refuses every input, because SameKey does not match an empty
    // key; SetNewPassword is the way to a first password.
    if (!IsCollectionPassword(oldPassword))
        return PassCheck::Refused(PassCheck::fOldPassword, IncorrectPassword());
    // Compared before the blank test below, so a blank password confirmed by an empty text is
    // refused rather than taken as a removal.
    if (newPassword != confirmation)
        return PassCheck::Refused(PassCheck::fConfirmPassword, NotIdentical());
    // Trimming only decides whether the password is removed. A password such as " ab " is digested
    // with its spaces and must be typed with them later.
    ChangeKey(db, newPassword.trimmed().isEmpty() ? QString() : PasswordKeyMaterial(newPassword));
    return PassCheck::Ok();
}

PassCheck PasswordState::SetNewPassword(SQLiteDatabase* db, const QString& password,
                                         const QString& confirmation)
{
    // The dialog never offers OK for an empty password; the digest of nothing would
    // still be a key, so refuse it here as well.
    if (password.isEmpty())
        return PassCheck::Refused(PassCheck::fPassword, IncorrectPassword());
    if (password != confirmation)
        return PassCheck::Refused(PassCheck::fConfirmPassword, NotIdentical());
    ChangeKey(db, PasswordKeyMaterial(password));
    return PassCheck::Ok();
}

void PasswordState::ChangeKey(SQLiteDatabase* db, const QString& keyMaterial)
{
    QString verifier;
    SealKeys seal;
    if (db && db->IsOpen()) {
        // Made first: they may fail for want of random bytes, before anything is touched.
        verifier = MakePasswordVerifier(keyMaterial, fVerifierIterations);
        const QString sealParameters =
            keyMaterial.isEmpty() ? QString() : MakeFieldSealParameters(fVerifierIterations);
        seal = DeriveFieldSeal(sealParameters, keyMaterial);
        // Links, sealed fields, verifier and seal parameters must change together: a file with
        // only some of them written would hold values that the key it asks for cannot decipher.
        SQLiteTransaction transaction(*db, SQLiteTransaction::tpRollbackOnFailure);
        // This and the next call read the old key and the old seal from the members, which
        // therefore must not be assigned earlier.
        RecodeBase(*db, fPassword, keyMaterial);
        ResealFields(*db, fFieldSeal, seal);
        WritePasswordVerifier(*db, verifier);
        WriteFieldSealParameters(*db, sealParameters);
        transaction.Commit();
    }
    // Reached only after the commit or without an open file, so an exception above leaves the
    // members matching the unchanged file. Without an open file, seal and verifier become empty
    // here.
    fPassword = keyMaterial;
    fFieldSeal = seal;
    fVerifier = verifier;
}

void PasswordState::PassTableCheck(SQLiteDatabase& db)
{
    // Only the verifier is written here; links, fields and seal parameters in the file are left as
    // they are.
    const QString verifier = MakePasswordVerifier(fPassword, fVerifierIterations);
    WritePasswordVerifier(db, verifier);
    fVerifier = verifier;
}

bool PasswordState::IsCollectionPassword(const QString& password) const
{
    return SameKey(fPassword, PasswordKeyMaterial(password));
}
