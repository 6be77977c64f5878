#include "PasswordFixture.h"

#include "store/PasswordBase.h"
#include "store/crypto/EEncodeError.h"
#include "store/crypto/EncodeMD5.h"
#include "store/crypto/PasswordVerifier.h"

#include <QFile>
#include <QQueue>

#include <gmock/gmock.h>

#include <functional>

namespace {

// The password dialog as the user answers it: the passwords typed one after another
// while the dialog stays open, then OK succeeding or Cancel.
class TypedPasswords
{
public:
    explicit TypedPasswords(PasswordState& state)
    {
        // The callback holds this object and the state by reference, so both must stay in place
        // while it is registered. A copy or move of this object would leave the callback pointing
        // at the original.
        SetPasswordDialog([this, &state](int mode) {
            modes << mode;
            // An unscripted showing fails the test and answers as Cancel, because dequeuing from
            // an empty queue is not allowed.
            if (showings.isEmpty()) {
                ADD_FAILURE() << "password dialog not expected";
                return false;
            }
            // One showing uses up one scripted list, even if a password is accepted early. With
            // {"wrong", "old secret"}, the first adds a refusal and the second returns true, so
            // modes grows by one and refusals by one.
            for (const QString& typed : showings.dequeue()) {
                const PassCheck check = state.EnterPassword(typed);
                if (check.Accepted)
                    return true;
                refusals << check.Message;
            }
            return false; // every attempt refused: the user gives up
        });
    }
    ~TypedPasswords()
    {
        // Unregistering comes first because the callback would otherwise outlive the object it
        // points to. It also leaves later tests without a dialog.
        SetPasswordDialog({});
        EXPECT_TRUE(showings.isEmpty()) << "password dialog not shown as often as scripted";
    }

    // Queues one showing. An empty list stands for a user who cancels without typing anything.
    void Showing(const QStringList& attempts) { showings.enqueue(attempts); }

    // Recorded before the script is consulted, so an unexpected showing appears here too.
    QList<int> modes;
    // Accumulates over all showings of this object and is not reset between them.
    QStringList refusals;

private:
    QQueue<QStringList> showings;
};

} // namespace

class PasswordTest : public PasswordFixture
{
};

TEST_F(PasswordTest, OlderVerifierOpensWithTheRightPasswordAndAChangeWritesTheNewerForm)
{
    const QString oldKey = md5String("old secret");
    // The bare key string serves both as the enciphering key and as the stored verifier, which is
    // the older form this test opens.
    CreateCollection(oldKey, oldKey);
    TypedPasswords dialog(passwords);
    dialog.Showing({"wrong", "old secret"});

    ASSERT_EQ(passwords.AskFilePassword(fileName), FilePassword::fpGiven);
    EXPECT_EQ(dialog.modes, QList<int>{pmEnter});
    EXPECT_EQ(dialog.refusals, QStringList{"Incorrect password"});
    EXPECT_EQ(passwords.Password(), oldKey);

    {
        // The block ends this connection's lifetime before the rows and the raw bytes of the file
        // are read below.
        SQLiteDatabase db = OpenCollectionDatabase(fileName);
        ASSERT_TRUE(passwords.ChangePassword(&db, "old secret", "new secret", "new secret").Accepted);
    }
    const QString newKey = md5String("new secret");
    EXPECT_EQ(passwords.Password(), newKey);
    ASSERT_EQ(InfoRows().size(), 1);
    const QString verifier = InfoRows().first();
    EXPECT_EQ(verifierForm(verifier), VerifierForm::Pbkdf2);
    EXPECT_TRUE(VerifierAcceptsPassword(verifier, "new secret"));
    EXPECT_FALSE(VerifierAcceptsPassword(verifier, "old secret"));
    ExpectLinksEncipheredWith(newKey);
    // Neither the key material nor the password is anywhere in the file.
    const QByteArray bytes = readFile(fileName);
    // Hex digits could be stored in either case, so both spellings of the key are searched for.
    for (const QString& secret : {newKey, newKey.toLower(), QString("new secret")}) {
        EXPECT_FALSE(bytes.contains(secret.toUtf8())) << secret.toStdString();
        // SQLite can hold text as UTF-16 as well as UTF-8. A QString unit takes two bytes, so the
        // 10 characters of "new secret" are searched for as 20 bytes.
        EXPECT_FALSE(
            bytes.contains(QByteArray(reinterpret_cast<const char*>(secret.utf16()), secret.size() * 2)));
    }

    // The next opening takes the new password only.
    dialog.Showing({"old secret", "new secret"});
    passwords.Clear();
    EXPECT_EQ(passwords.AskFilePassword(fileName), FilePassword::fpGiven);
    // The list still holds the refusal of "wrong" from the first opening; the second entry is the
    // old password being refused now.
    EXPECT_EQ(dialog.refusals, QStringList({"Incorrect password", "Incorrect password"}));
}

TEST_F(PasswordTest, SettingAPasswordEnciphersEveryBookmarkLinkTrashIncluded)
{
    CreateCollection();
    {
        SQLiteDatabase db = OpenCollectionDatabase(fileName);
        ASSERT_TRUE(passwords.SetNewPassword(&db, "s3cret pass", "s3cret pass").Accepted);
    }
    const QString key = md5String("s3cret pass");
    EXPECT_EQ(passwords.Password(), key);
    ExpectLinksEncipheredWith(key);
    ASSERT_EQ(InfoRows().size(), 1);
    EXPECT_TRUE(VerifierAcceptsPassword(InfoRows().first(), "s3cret pass"));
    EXPECT_TRUE(passwords.FileEncoded(fileName));
}

TEST_F(PasswordTest, RemovingThePasswordLeavesPlainLinksAndAnEmptyInfoRow)
{
    // An empty new password and one of blanks both remove it.
    for (const QString& removal : {QString(""), QString("   ")}) {
        SCOPED_TRACE(removal.size());
        // Both rounds use the same path and state, so the file and key left by the previous round
        // have to go first.
        QFile::remove(fileName);
        passwords.Clear();
        CreateCollection();
        SQLiteDatabase db = OpenCollectionDatabase(fileName);
        ASSERT_TRUE(passwords.SetNewPassword(&db, "pw", "pw").Accepted);

        ASSERT_TRUE(passwords.ChangePassword(&db, "pw", removal, removal).Accepted);
        db.Close();
        EXPECT_FALSE(passwords.HasPassword());
        ExpectLinksPlain();
        // Removal keeps the row and empties its text, and FileEncoded must then report the file as
        // having no password.
        EXPECT_EQ(InfoRows(), QStringList{""});
        EXPECT_FALSE(passwords.FileEncoded(fileName));
    }
}

TEST_F(PasswordTest, AFailingRowLeavesEveryRowThePasswordAndTheVerifierAsTheyWere)
{
    // One way to make a rewrite of the links fail partway or at the first write; `change` is
    // expected to throw, not to return a refusal.
    struct Case
    {
        const char* name;
        std::function<void()> prepare; // brings the file to its starting state
        SQLiteDatabase::OpenMode mode;
        std::function<PassCheck(SQLiteDatabase*)> change;
    };
    const QList<Case> cases = {
        {"damaged enciphered link, password changed",
         [this] {
             CreateCollection(md5String("pw"), MakePasswordVerifier(md5String("pw"), 1000));
             SQLiteDatabase db(fileName);
             // The link is properly enciphered but under a different key, so the current key
             // cannot open it. Only the row named 'Trashed' is damaged, so any other row rewritten
             // before the failure would show up in the comparison.
             db.Prepare("UPDATE DataTable SET link = ?1 WHERE name = 'Trashed'")
                 .BindText(1, EncodeText("http://d.example/", md5String("another key")))
                 .Execute();
             // Puts the key into the state directly, as if the file had been opened, without going
             // through the dialog.
             passwords.SetPassword(md5String("pw"));
         },
         SQLiteDatabase::omReadWrite,
         [this](SQLiteDatabase* db) { return passwords.ChangePassword(db, "pw", "next", "next"); }},
        {"link that is no envelope, password removed",
         [this] {
             CreateCollection(md5String("pw"), MakePasswordVerifier(md5String("pw"), 1000));
             SQLiteDatabase db(fileName);
             db.ExecSQL("UPDATE DataTable SET link = 'http://plain.example/' WHERE name = 'Trashed'");
             passwords.SetPassword(md5String("pw"));
         },
         SQLiteDatabase::omReadWrite,
         [this](SQLiteDatabase* db) { return passwords.ChangePassword(db, "pw", "", ""); }},
        {"read-only connection, password set", [this] { CreateCollection(); }, SQLiteDatabase::omReadOnly,
         [this](SQLiteDatabase* db) { return passwords.SetNewPassword(db, "pw", "pw"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(fileName);
        passwords.Clear();
        c.prepare();
        // The snapshot is taken after `prepare`, so it includes the damage that the case made on
        // purpose.
        const QMap<QString, QString> linksBefore = StoredLinks();
        const QStringList infoBefore = InfoRows();
        const QString keyBefore = passwords.Password();

        SQLiteDatabase db(fileName, c.mode);
        bool threw = false;
        // Either exception type counts, since the cases fail in different layers. A PassCheck
        // returned normally, accepted or not, leaves `threw` false and fails the test.
        try {
            c.change(&db);
        } catch (const EncodeError&) {
            threw = true;
        } catch (const SQLiteException&) {
            threw = true;
        }
        // Closing first means the comparisons below read what was committed to the file, not the
        // state of an open transaction.
        db.Close();
        EXPECT_TRUE(threw);
        EXPECT_EQ(StoredLinks(), linksBefore);
        EXPECT_EQ(InfoRows(), infoBefore);
        EXPECT_EQ(passwords.Password(), keyBefore);
    }
}

TEST_F(PasswordTest, RefusedAnswersChangeNeitherTheFileNorTheKey)
{
    struct Case
    {
        const char* name;
        std::function<PassCheck(SQLiteDatabase*)> answer;
        PassCheck::TField field;
        const char* message;
    };
    // The near misses show that passwords are compared exactly: "pw " is not trimmed and "PW"
    // differs in case. Where both the old password and the confirmation are wrong, the old
    // password is the one reported, so it is checked first.
    const QList<Case> cases = {
        {"enter: wrong password", [this](SQLiteDatabase*) { return passwords.EnterPassword("pw "); },
         PassCheck::fPassword, "Incorrect password"},
        {"change: wrong old password",
         [this](SQLiteDatabase* db) { return passwords.ChangePassword(db, "PW", "new", "new"); },
         PassCheck::fOldPassword, "Incorrect password"},
        {"change: wrong old password and different confirmation",
         [this](SQLiteDatabase* db) { return passwords.ChangePassword(db, "", "new", "other"); },
         PassCheck::fOldPassword, "Incorrect password"},
        {"change: confirmation differs",
         [this](SQLiteDatabase* db) { return passwords.ChangePassword(db, "pw", "new", "New"); },
         PassCheck::fConfirmPassword, "Password is not identical"},
        {"change: removal not confirmed",
         [this](SQLiteDatabase* db) { return passwords.ChangePassword(db, "pw", "", "x"); },
         PassCheck::fConfirmPassword, "Password is not identical"},
        {"set new: confirmation differs",
         [this](SQLiteDatabase* db) { return passwords.SetNewPassword(db, "new", "new "); },
         PassCheck::fConfirmPassword, "Password is not identical"},
    };
    const QString key = md5String("pw");
    // Created once for all cases, because no refused answer may alter it; a case that did would
    // also disturb the ones after it.
    CreateCollection(key, MakePasswordVerifier(key, 1000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(passwords.FileEncoded(fileName));
        passwords.SetPassword(key);
        const QByteArray before = readFile(fileName);
        // Opened for writing so that an unchanged file is due to the refusal and not to the
        // connection mode.
        SQLiteDatabase db(fileName, SQLiteDatabase::omReadWrite);

        const PassCheck check = c.answer(&db);
        db.Close();
        EXPECT_FALSE(check.Accepted);
        EXPECT_EQ(check.Field, c.field);
        EXPECT_EQ(check.Message, c.message);
        EXPECT_EQ(passwords.Password(), key);
        // Comparing whole files is stricter than comparing rows: a write that stored equal values
        // again could still change the bytes.
        EXPECT_EQ(readFile(fileName), before);
    }
}

TEST_F(PasswordTest, ADamagedVerifierRefusesEveryPassword)
{
    const QString key = md5String("pw");
    // Lowercase digits of the right key material, a hash with a broken field, garbage.
    for (const QString& verifier : {key.toLower(), MakePasswordVerifier(key, 1000).replace("$1000$", "$0$"),
                                    QString("not a verifier")}) {
        SCOPED_TRACE(verifier.toStdString());
        QFile::remove(fileName);
        CreateCollection(key, verifier);
        TypedPasswords dialog(passwords);
        // Besides the right password, the user types nothing, the stored garbage text and the key
        // itself. None may pass, so neither matching the stored text nor supplying the key
        // replaces a valid verification.
        dialog.Showing({"pw", "", "not a verifier", key});

        EXPECT_EQ(passwords.AskFilePassword(fileName), FilePassword::fpCancelled);
        // The dialog object is new in each round, so the four refusals belong to this verifier
        // alone.
        EXPECT_EQ(dialog.refusals.size(), 4);
        EXPECT_FALSE(passwords.HasPassword());
    }
}

TEST_F(PasswordTest, OpeningAsksOnlyForAFileWithAPasswordAndCancelForgetsTheKey)
{
    // A file without DataInfo, one with an empty "Info" row, and a missing file.
    {
        SQLiteDatabase db(fileName);
        db.ExecSQL(CreateDataTableSQL());
    }
    // No showing is scripted yet, so any question asked for the three files without a password
    // fails the test.
    TypedPasswords dialog(passwords);
    // A key left from an earlier file must be dropped even when the next file needs none.
    passwords.SetPassword(md5String("left over"));
    EXPECT_EQ(passwords.AskFilePassword(fileName), FilePassword::fpNone);
    EXPECT_FALSE(passwords.HasPassword());
    QFile::remove(fileName);
    CreateCollection(QString(), "");
    EXPECT_EQ(passwords.AskFilePassword(fileName), FilePassword::fpNone);
    EXPECT_EQ(passwords.AskFilePassword(path("missing.pvdb")), FilePassword::fpNone);
    // SQLite creates a missing file on an ordinary open, so asking about a password must avoid
    // that.
    EXPECT_FALSE(QFile::exists(path("missing.pvdb")));
    EXPECT_TRUE(dialog.modes.isEmpty());

    QFile::remove(fileName);
    CreateCollection(md5String("pw"), MakePasswordVerifier(md5String("pw"), 1000));
    // The dialog appears and is cancelled at once, which must also discard the left-over key set
    // next.
    dialog.Showing({});
    passwords.SetPassword(md5String("left over"));
    EXPECT_EQ(passwords.AskFilePassword(fileName), FilePassword::fpCancelled);
    EXPECT_FALSE(passwords.HasPassword());

    // The overload taking an open connection needs only read access to check a password.
    SQLiteDatabase db(fileName, SQLiteDatabase::omReadOnly);
    dialog.Showing({"pw"});
    EXPECT_EQ(passwords.AskFilePassword(db), FilePassword::fpGiven);
    EXPECT_EQ(passwords.Password(), md5String("pw"));
}

TEST_F(PasswordTest, APasswordSetWithoutAFileReachesTheFileWhenItIsSaved)
{
    // With no database given, only the key in the state changes; PassTableCheck later writes the
    // verifier made from it.
    ASSERT_TRUE(passwords.SetNewPassword(nullptr, "later", "later").Accepted);
    EXPECT_EQ(passwords.Password(), md5String("later"));
    EXPECT_FALSE(QFile::exists(fileName));

    // What a save of the whole tree does with a new file.
    {
        SQLiteDatabase db = CreateCollectionFile(fileName);
        passwords.PassTableCheck(db);
    }
    EXPECT_TRUE(VerifierAcceptsPassword(GetPasswordKey(fileName), "later"));
    EXPECT_EQ(InfoRows().size(), 1);
}

TEST_F(PasswordTest, TheVerifierRowIsWrittenWhereverDataInfoStands)
{
    passwords.SetPassword(md5String("pw"));
    {
        // No DataInfo at all, then a DataInfo holding another row only.
        SQLiteDatabase db(fileName);
        db.ExecSQL(CreateDataTableSQL());
        passwords.PassTableCheck(db);
        EXPECT_TRUE(VerifierAcceptsPassword(GetPasswordKey(db), "pw"));
        // Removes the verifier just written while keeping the table, so the next call has to add a
        // row beside an unrelated one.
        db.ExecSQL("DELETE FROM DataInfo; INSERT INTO DataInfo (name,data) VALUES ('Other','kept')");
        passwords.PassTableCheck(db);
        EXPECT_TRUE(VerifierAcceptsPassword(GetPasswordKey(db), "pw"));
        // Written again, the row is replaced rather than added.
        passwords.Clear();
        // With no key in the state, the same call stores empty text in the row instead of a
        // verifier.
        passwords.PassTableCheck(db);
        EXPECT_EQ(GetPasswordKey(db), "");
        SQLiteStatement other = db.Prepare("SELECT data FROM DataInfo WHERE name = 'Other'");
        ASSERT_TRUE(other.Step());
        EXPECT_EQ(other.AsText(0), "kept");
    }
    // Exactly one row remains after three writes, which would fail if a write appended.
    EXPECT_EQ(InfoRows(), QStringList{""});
}

TEST_F(PasswordTest, BaseFunctionsOnAFileUseAConnectionOfTheirOwn)
{
    // Enciphering a file that does not exist must do nothing, and must not create it.
    EncodeBase(fileName, md5String("pw"));
    EXPECT_FALSE(QFile::exists(fileName));

    CreateCollection();
    EncodeBase(fileName, md5String("pw"));
    ExpectLinksEncipheredWith(md5String("pw"));
    DecodeBase(fileName, md5String("pw"));
    ExpectLinksPlain();
}

TEST_F(PasswordTest, CheckPassWithoutADialogCountsAsCancel)
{
    passwords.SetPassword(md5String("pw"));
    // No dialog is registered here, so both calls end as Cancel. A cancelled change keeps the
    // current key, whereas a cancelled entry drops it; the order matters because the second call
    // clears the state.
    EXPECT_FALSE(passwords.CheckPass(pmChange));
    EXPECT_TRUE(passwords.HasPassword());
    EXPECT_FALSE(passwords.CheckPass(pmEnter));
    EXPECT_FALSE(passwords.HasPassword());
}
