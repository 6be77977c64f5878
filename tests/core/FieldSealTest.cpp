// Logins and passwords of a collection with a password are sealed by that password.
#include "ScriptedDialogs.h"
#include "TreePersistenceFixture.h"

#include "store/FieldKeys.h"
#include "store/PasswordBase.h"
#include "store/crypto/EEncodeError.h"
#include "store/crypto/PasswordVerifier.h"

using namespace TreeFixture;

namespace {

// Tells whether a stored field still opens with the field keys alone. A sealed value may raise an
// error or decode to some other text, and both count as not opening.
bool OpensWithFieldKeys(const QVariant& stored, QString (*decode)(const QString&), const QString& plain)
{
    try {
        return decode(stored.toString()) == plain;
    } catch (const EncodeError&) {
        return false;
    }
}

// Reads through a read-only connection of its own, so the answer comes from the file and looking
// can't change it.
QString SealParameters(const QString& fileName)
{
    SQLiteDatabase db(fileName, SQLiteDatabase::omReadOnly);
    return GetFieldSealParameters(db);
}

} // namespace

// Builds a file without a password, holding a folder, a bookmark inside it and a deleted bookmark.
// The rows are written directly, with logins and passwords in the form the field keys give.
class FieldSealTest : public TreePersistenceTest
{
protected:
    void SetUp() override
    {
        TreePersistenceTest::SetUp();
        file = path("secrets.pvdb");
        CreateCurrentLayoutFile(file);
        SQLiteDatabase db(file);
        InsertRow(db, {{"id", 1}, {"name", "F"}, {"folder", 1}, {"parent", 0}, {"deleted", 0}});
        InsertRow(db, {{"id", 2},
                       {"name", "Bank"},
                       {"folder", 0},
                       {"parent", 1},
                       {"deleted", 0},
                       {"link", "https://bank.example/"},
                       {"login", EncodeLogin("ann")},
                       {"password", EncodePasswordField("s3cret")}});
        // Deleted with -1, so it loads into the Trash. Its password is three spaces, for the rule
        // that blank fields are not enciphered.
        InsertRow(db, {{"id", 3},
                       {"name", "Old"},
                       {"folder", 0},
                       {"parent", 0},
                       {"deleted", -1},
                       {"link", "https://old.example/"},
                       {"login", EncodeLogin("bob")},
                       {"password", "   "}});
    }
    // Opens `fileName` after a restart, answering the password question with `password`.
    void reopenWith(const QString& fileName, const QString& password)
    {
        // The order matters: restart first, then set the answer on the new store, then open, which
        // asks the question. The answer is the key material made from the password and not the
        // password itself.
        restart();
        store()->OnPasswordQuestion = [password](const QString&, const QString&) {
            return std::optional<QString>(PasswordKeyMaterial(password));
        };
        open(fileName);
    }

    // Looks the node up on each call, because reopening loads the tree again and a pointer kept
    // from before would not belong to it.
    BookmarkRecord* bank() const { return NodeRecord(Child(Child(root(), "F"), "Bank")); }

    // What the window's edit panel would show of the bookmark "Bank".
    void expectBankShows(const QString& login, const QString& password) const
    {
        // A failed ASSERT leaves just this helper, which is enough to keep the lines below from
        // using a null record.
        ASSERT_NE(bank(), nullptr);
        EXPECT_EQ(DecodeLogin(bank()->Login()), login);
        EXPECT_EQ(DecodePasswordField(bank()->Password()), password);
    }

    QString file;
};

TEST_F(FieldSealTest, APasswordSealsTheStoredFieldsAndEveryWriteKeepsThemSealed)
{
    // The file is opened while it has no password, so the call below has to seal rows that already
    // exist.
    open(file);
    ASSERT_TRUE(password().SetNewPassword(pv->Base(), "pw", "pw").Accepted);
    EXPECT_EQ(verifierForm(SealParameters(file)), VerifierForm::Damaged); // parameters, no hash
    EXPECT_TRUE(SealParameters(file).startsWith("pbkdf2-sha256$1000$"));
    // Cell reads the file itself. The stored login no longer opens with the field keys, while the
    // record in memory still does, as checked a few lines on.
    EXPECT_FALSE(OpensWithFieldKeys(Cell(file, 2, "login"), DecodeLogin, "ann"));
    EXPECT_FALSE(OpensWithFieldKeys(Cell(file, 2, "password"), DecodePasswordField, "s3cret"));
    EXPECT_FALSE(OpensWithFieldKeys(Cell(file, 3, "login"), DecodeLogin, "bob")); // the Trash too
    EXPECT_EQ(Cell(file, 3, "password"), "   ");                                  // blank stays as typed
    expectBankShows("ann", "s3cret"); // the records keep their form

    // A live edit and a new bookmark are stored sealed.
    ASSERT_TRUE(store()->EditStringOfBookmark("ann2", tree.get(), BookProperties::bpLogin,
                                              Child(Child(root(), "F"), "Bank")));
    TreeNode* added = add(root(), "New", false, "https://new.example/");
    // The record is given the field-key form; the sealing happens on the way into the file.
    NodeRecord(added)->SetPassword(EncodePasswordField("fresh"));
    ASSERT_TRUE(store()->InsertDataToBase(tree.get(), added));
    const qint64 newId = NodeRecord(added)->IDIndex();
    EXPECT_FALSE(OpensWithFieldKeys(Cell(file, 2, "login"), DecodeLogin, "ann2"));
    EXPECT_FALSE(OpensWithFieldKeys(Cell(file, newId, "password"), DecodePasswordField, "fresh"));
    expectBankShows("ann2", "s3cret");

    // The right password brings them back after a restart.
    reopenWith(file, "pw");
    // The record has the field-key form again, so the seal was taken off while loading.
    expectBankShows("ann2", "s3cret");
    EXPECT_EQ(DecodePasswordField(NodeRecord(Child(root(), "New"))->Password()), "fresh");
    EXPECT_EQ(DecodeLogin(NodeRecord(trash()->FirstChild())->Login()), "bob");

    // A whole-tree save into a new file seals them under a seal of its own.
    const QString copy = path("copy.pvdb");
    // The export is given the password held in memory, which the copy needs in order to be sealed
    // too.
    ASSERT_TRUE(store()->ExportTable(tree.get(), root(), password().Password(), copy));
    EXPECT_NE(SealParameters(copy), SealParameters(file));
    SQLiteDatabase copied(copy, SQLiteDatabase::omReadOnly);
    // Found by name, so the check does not depend on the ids the export gave.
    SQLiteStatement login = copied.Prepare("SELECT login FROM DataTable WHERE name = 'Bank'");
    ASSERT_TRUE(login.Step());
    EXPECT_FALSE(OpensWithFieldKeys(login.AsText(0), DecodeLogin, "ann2"));
    // Ends the unfinished read before the connection closes and the same file is opened as a
    // collection.
    login.Reset();
    copied.Close();
    reopenWith(copy, "pw");
    expectBankShows("ann2", "s3cret");
}

TEST_F(FieldSealTest, ChangingAndRemovingThePasswordKeepThemReadable)
{
    open(file);
    ASSERT_TRUE(password().SetNewPassword(pv->Base(), "pw", "pw").Accepted);
    reopenWith(file, "pw");
    // Kept from before the change, to show that a new password also brings new seal parameters.
    const QString firstSeal = SealParameters(file);

    ASSERT_TRUE(password().ChangePassword(pv->Base(), "pw", "new", "new").Accepted);
    EXPECT_NE(SealParameters(file), firstSeal);
    // Opening with the new password proves that the stored fields were sealed again and not just
    // the parameters replaced.
    reopenWith(file, "new");
    expectBankShows("ann", "s3cret");

    // An empty new password removes the protection: the seal parameters become empty and the
    // stored fields open with the field keys once more.
    ASSERT_TRUE(password().ChangePassword(pv->Base(), "new", "", "").Accepted);
    EXPECT_EQ(SealParameters(file), "");
    EXPECT_TRUE(OpensWithFieldKeys(Cell(file, 2, "login"), DecodeLogin, "ann"));
    EXPECT_TRUE(OpensWithFieldKeys(Cell(file, 2, "password"), DecodePasswordField, "s3cret"));
    // No password is supplied this time, so the file must open without one.
    reopen(file);
    expectBankShows("ann", "s3cret");
}

TEST_F(FieldSealTest, AProtectedFileWithoutASealReadsAsBefore)
{
    {
        SQLiteDatabase db(file);
        // Writes the password verifier alone, with no seal parameters, so the password is still
        // asked for but the fields stay in their field-key form.
        SetVerifier(db, MakePasswordVerifier(PasswordKeyMaterial("pw"), 1000));
    }
    reopenWith(file, "pw");
    EXPECT_FALSE(password().FieldSeal().IsSealed());
    expectBankShows("ann", "s3cret");
}

TEST_F(FieldSealTest, DamagedSealParametersLeaveTheFieldsAsStoredAndSaySo)
{
    open(file);
    ASSERT_TRUE(password().SetNewPassword(pv->Base(), "pw", "pw").Accepted);
    // Taken before the damage, to compare with what the record holds afterwards.
    const QVariant sealedLogin = Cell(file, 2, "login");
    {
        SQLiteDatabase db(file);
        // The password still opens the file, but the key for the fields can no longer be derived
        // from these parameters.
        WriteFieldSealParameters(db, "pbkdf2-sha256$1000$short");
    }
    // Must exist before the file is reopened, as the error is raised while loading.
    ScriptedDialogs dialogs;
    reopenWith(file, "pw");
    // One message for the whole file, although two bookmarks have sealed logins.
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].startsWith("Logins and passwords cannot be read"))
        << dialogs.errors[0].toStdString();
    EXPECT_EQ(bank()->Login(), sealedLogin.toString()); // kept, not lost
    // Links are not sealed, so the rest of the bookmark must still load.
    EXPECT_EQ(NodeRecord(Child(Child(root(), "F"), "Bank"))->Link(), "https://bank.example/");
}
