#include "store/Password.h"

#include "settings/Language.h"
#include "store/PasswordBase.h"
#include "store/sqlite/SQLiteDatabase.h"
#include "store/sqlite/SQLiteTransaction.h"

#include <openssl/crypto.h>

#include <utility>

namespace {

TEncodeObject programPasswordState;
TPasswordDialog installedDialog;

// Key material compared in constant time, so that how long a check takes says nothing
// about how much of a guess was right.
bool SameKey(const QString& a, const QString& b)
{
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

TEncodeObject* EncodeData = &programPasswordState;
int NeedPass = pmEnter;

TPasswordDialog SetPasswordDialog(TPasswordDialog dialog)
{
    return std::exchange(installedDialog, std::move(dialog));
}

void TEncodeObject::Clear()
{
    fPassword.clear();
    fFieldSeal = {};
    fVerifier.clear();
}

bool TEncodeObject::FileEncoded(const QString& filename)
{
    fVerifier = GetPasswordKey(filename);
    return !fVerifier.isEmpty();
}

bool TEncodeObject::FileEncoded(TSQLiteDatabase& db)
{
    fVerifier = GetPasswordKey(db);
    return !fVerifier.isEmpty();
}

bool TEncodeObject::CheckPass(int mode)
{
    NeedPass = mode;
    // A copy: the dialog may install another one while it runs.
    const TPasswordDialog dialog = installedDialog;
    const bool accepted = dialog && dialog(mode);
    if (!accepted && mode == pmEnter)
        fPassword.clear();
    return accepted;
}

TFilePassword TEncodeObject::AskFilePassword(const QString& filename)
{
    Clear();
    if (!FileEncoded(filename))
        return TFilePassword::fpNone;
    return CheckPass(pmEnter) ? TFilePassword::fpGiven : TFilePassword::fpCancelled;
}

TFilePassword TEncodeObject::AskFilePassword(TSQLiteDatabase& db)
{
    Clear();
    if (!FileEncoded(db))
        return TFilePassword::fpNone;
    return CheckPass(pmEnter) ? TFilePassword::fpGiven : TFilePassword::fpCancelled;
}

TPassCheck TEncodeObject::EnterPassword(const QString& password)
{
    if (!VerifierAcceptsPassword(fVerifier, password))
        return TPassCheck::Refused(TPassCheck::fPassword, IncorrectPassword());
    fPassword = PasswordKeyMaterial(password);
    return TPassCheck::Ok();
}

TPassCheck TEncodeObject::ChangePassword(TSQLiteDatabase* db, const QString& oldPassword,
                                         const QString& newPassword, const QString& confirmation)
{
    if (!IsCollectionPassword(oldPassword))
        return TPassCheck::Refused(TPassCheck::fOldPassword, IncorrectPassword());
    if (newPassword != confirmation)
        return TPassCheck::Refused(TPassCheck::fConfirmPassword, NotIdentical());
    ChangeKey(db, newPassword.trimmed().isEmpty() ? QString() : PasswordKeyMaterial(newPassword));
    return TPassCheck::Ok();
}

TPassCheck TEncodeObject::SetNewPassword(TSQLiteDatabase* db, const QString& password,
                                         const QString& confirmation)
{
    // The dialog never offers OK for an empty password; the digest of nothing would
    // still be a key, so refuse it here as well.
    if (password.isEmpty())
        return TPassCheck::Refused(TPassCheck::fPassword, IncorrectPassword());
    if (password != confirmation)
        return TPassCheck::Refused(TPassCheck::fConfirmPassword, NotIdentical());
    ChangeKey(db, PasswordKeyMaterial(password));
    return TPassCheck::Ok();
}

void TEncodeObject::ChangeKey(TSQLiteDatabase* db, const QString& keyMaterial)
{
    QString verifier;
    SealKeys seal;
    if (db && db->IsOpen()) {
        // Made first: they may fail for want of random bytes, before anything is touched.
        verifier = MakePasswordVerifier(keyMaterial, fVerifierIterations);
        const QString sealParameters =
            keyMaterial.isEmpty() ? QString() : MakeFieldSealParameters(fVerifierIterations);
        seal = DeriveFieldSeal(sealParameters, keyMaterial);
        TSQLiteTransaction transaction(*db, TSQLiteTransaction::tpRollbackOnFailure);
        RecodeBase(*db, fPassword, keyMaterial);
        ResealFields(*db, fFieldSeal, seal);
        WritePasswordVerifier(*db, verifier);
        WriteFieldSealParameters(*db, sealParameters);
        transaction.Commit();
    }
    fPassword = keyMaterial;
    fFieldSeal = seal;
    fVerifier = verifier;
}

void TEncodeObject::PassTableCheck(TSQLiteDatabase& db)
{
    const QString verifier = MakePasswordVerifier(fPassword, fVerifierIterations);
    WritePasswordVerifier(db, verifier);
    fVerifier = verifier;
}

bool TEncodeObject::IsCollectionPassword(const QString& password) const
{
    return SameKey(fPassword, PasswordKeyMaterial(password));
}

void PassTableCheck(TSQLiteDatabase& db)
{
    EncodeData->PassTableCheck(db);
}
