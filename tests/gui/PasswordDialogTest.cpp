/*
 * Drives the password dialog with simulated keys and clicks in its three modes, pmEnter, pmChange
 * and pmSetNew, against a collection file that SetUp creates anew for each test under the password
 * "pw". A test builds a dialog with Show, fills its edits with Type and presses OK with ClickOK.
 * It then compares the dialog's result, the key held by the shared passwords object and the rows
 * in the file. The dialog reaches the database through a callback that yields db only while it is
 * open, so a test whose dialog must rewrite the file opens db first.
 */
#include "PasswordFixture.h"
#include "ScriptedDialogs.h"

#include "store/crypto/EncodeMD5.h"
#include "store/crypto/PasswordVerifier.h"
#include "ui/Password/BalloonHint.h"
#include "ui/Password/PasswordDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <memory>

class PasswordDialogTest : public PasswordFixture
{
protected:
    void SetUp() override
    {
        PasswordFixture::SetUp();
        CreateCollection(key, MakePasswordVerifier(key, 1000));
    }

    // A dialog shown without waiting, on the open collection file.
    std::unique_ptr<PasswordDialog> Show(int mode)
    {
        // The callback looks at db when the dialog calls it, not now, so opening or closing db
        // after this line still counts. It captures the fixture, which must therefore outlive the
        // dialog.
        auto dialog = std::make_unique<PasswordDialog>(mode, passwords, [this] { return db.IsOpen() ? &db : nullptr; });
        dialog->show();
        return dialog;
    }

    // Sends keys to all three edits, even those whose panel the mode hides, so that a case can
    // show that hidden text does not count. An empty string sends no key.
    static void Type(PasswordDialog& d, const QString& old, const QString& password,
                     const QString& confirmation)
    {
        QTest::keyClicks(d.edtOldPass, old);
        QTest::keyClicks(d.edtPassword, password);
        QTest::keyClicks(d.edtConfirmPassword, confirmation);
    }

    // A disabled button ignores the click, so the text that enables OK in the mode has to be typed
    // first.
    static void ClickOK(PasswordDialog& d) { QTest::mouseClick(d.btnOK, Qt::LeftButton); }

    // The passwords object is compared with this hash, while the dialog is given the plain "pw".
    const QString key = md5String("pw");
    SQLiteDatabase db;
};

TEST_F(PasswordDialogTest, EachModeShowsItsPanelsLabelsAndFocus)
{
    struct Case
    {
        int mode;
        bool oldShown, confirmShown;
        const char* passwordLabel;
        const char* confirmLabel;
        // The object name of the edit that has the focus on opening, which is the first one the
        // user has to fill.
        const char* focused;
    };
    const Case cases[] = {
        {pmEnter, false, false, "Enter password:", "Confirm password:", "edtPassword"},
        {pmChange, true, true, "New password:", "Confirm new password:", "edtOldPass"},
        {pmSetNew, false, true, "Enter password:", "Confirm password:", "edtPassword"},
    };
    // Filled by the loop and compared after it, because the comparison needs the dialogs of all
    // three modes.
    QMap<int, int> heights;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto d = Show(c.mode);
        EXPECT_EQ(d->windowTitle(), "Encoding bookmarks");
        // isVisible is true only when the dialog itself is on screen too, so these checks depend
        // on Show having shown it.
        EXPECT_EQ(d->pnOldPass->isVisible(), c.oldShown);
        EXPECT_TRUE(d->pnEnterPass->isVisible());
        EXPECT_EQ(d->pnConfirmPass->isVisible(), c.confirmShown);
        EXPECT_EQ(d->lbOldPass->text(), "Old password:");
        EXPECT_EQ(d->lbEnterPass->text(), c.passwordLabel);
        EXPECT_EQ(d->lbConfirmPass->text(), c.confirmLabel);
        ASSERT_TRUE(d->focusWidget());
        EXPECT_EQ(d->focusWidget()->objectName(), c.focused);
        EXPECT_EQ(d->btnOK->text(), "OK");
        EXPECT_EQ(d->btnCancel->text(), "Cancel");
        EXPECT_TRUE(d->btnOK->isDefault());
        // OK is the default button but starts disabled, since nothing has been typed yet.
        EXPECT_FALSE(d->btnOK->isEnabled());
        for (QLineEdit* edit : {d->edtOldPass, d->edtPassword, d->edtConfirmPassword}) {
            EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
            EXPECT_EQ(edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, edit), '*');
        }
        heights[c.mode] = d->height();
    }
    // Hidden panels take their height with them.
    EXPECT_LT(heights[pmEnter], heights[pmSetNew]);
    // One panel is on show in pmEnter, two in pmSetNew and three in pmChange, so the heights must
    // strictly rise in that order.
    EXPECT_LT(heights[pmSetNew], heights[pmChange]);
}

// The mode decides which edits count: the password in pmEnter, the old password in pmChange, and
// both the password and its confirmation in pmSetNew. Equality plays no part yet, so "x" with "y"
// enables OK in pmSetNew. In pmChange the new password may stay empty, which is how a password is
// removed.
TEST_F(PasswordDialogTest, OkIsEnabledByTheRuleOfTheMode)
{
    struct Case
    {
        int mode;
        const char *old, *password, *confirmation;
        bool enabled;
    };
    const Case cases[] = {
        {pmEnter, "", "x", "", true},    {pmEnter, "x", "", "x", false}, {pmChange, "x", "", "", true},
        {pmChange, "", "x", "x", false}, {pmSetNew, "", "x", "y", true}, {pmSetNew, "x", "x", "", false},
        {pmSetNew, "x", "", "x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.mode << " '" << c.old << "' '" << c.password << "' '" << c.confirmation << "'");
        auto d = Show(c.mode);
        Type(*d, c.old, c.password, c.confirmation);
        EXPECT_EQ(d->btnOK->isEnabled(), c.enabled);
    }
    // Emptying the edit again disables it again.
    auto d = Show(pmEnter);
    QTest::keyClicks(d->edtPassword, "x");
    QTest::keyClick(d->edtPassword, Qt::Key_Backspace);
    EXPECT_FALSE(d->btnOK->isEnabled());
}

TEST_F(PasswordDialogTest, ARefusalShowsItsBalloonAtItsEditAndKeepsTheDialogOpen)
{
    struct Case
    {
        int mode;
        const char *old, *password, *confirmation;
        const char* at;
        const char* message;
    };
    // Each case has one reason for refusal. "PW" differs from "pw" only in case, "wrong" comes
    // with a matching new pair, and "nwe" comes with the right old password.
    const Case cases[] = {
        {pmEnter, "", "PW", "", "edtPassword", "Incorrect password"},
        {pmChange, "wrong", "new", "new", "edtOldPass", "Incorrect password"},
        {pmChange, "pw", "new", "nwe", "edtConfirmPassword", "Password is not identical"},
        {pmSetNew, "", "new", "new2", "edtConfirmPassword", "Password is not identical"},
    };
    db = OpenCollectionDatabase(fileName);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.message);
        ASSERT_TRUE(passwords.FileEncoded(fileName));
        // pmSetNew starts without a password and the other modes with the right one, and a refusal
        // must leave either state as it was.
        passwords.SetPassword(c.mode == pmSetNew ? QString() : key);
        const QString keyBefore = passwords.Password();
        auto d = Show(c.mode);
        Type(*d, c.old, c.password, c.confirmation);
        ClickOK(*d);

        EXPECT_TRUE(d->isVisible());
        // Rejected is also the result of a dialog that has not been finished, so it is the
        // visibility check above that shows the dialog is still open.
        EXPECT_EQ(d->result(), QDialog::Rejected);
        EXPECT_TRUE(d->Balloon->IsActive());
        // The balloon is active at once but may take a moment to appear, hence the wait of up to
        // two seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return d->Balloon->isVisible(); }, 2000));
        EXPECT_EQ(d->Balloon->Title(), "Error!");
        EXPECT_EQ(d->Balloon->Text(), c.message);
        ASSERT_TRUE(d->Balloon->Target());
        EXPECT_EQ(d->Balloon->Target()->objectName(), c.at);
        EXPECT_EQ(passwords.Password(), keyBefore);
        // The balloon goes when the dialog is moved.
        d->move(d->pos() + QPoint(7, 7));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d->Balloon->IsActive(); }, 2000));
    }
    db.Close();
    // Checked once after all four refusals: none of them may have rewritten the links.
    ExpectLinksEncipheredWith(key);
}

// The three dialogs work on one file in turn, each starting from the state the last one left: "pw"
// is entered, then removed, then "fresh" is set.
TEST_F(PasswordDialogTest, RightAnswersCloseTheDialogWithOkAndDoTheirWork)
{
    ASSERT_TRUE(passwords.FileEncoded(fileName));
    {
        auto d = Show(pmEnter);
        Type(*d, "", "pw", "");
        ClickOK(*d);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(passwords.Password(), key);
    }
    // Opened only now, so the pmEnter dialog above had to check the password while its callback
    // gave null.
    db = OpenCollectionDatabase(fileName);
    {
        auto d = Show(pmChange);
        // The right old password with an empty new one takes the encryption off, leaving no key in
        // memory and plain links in the file.
        Type(*d, "pw", "", "");
        QTest::keyClick(d->edtOldPass, Qt::Key_Return); // the default button
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_FALSE(passwords.HasPassword());
        ExpectLinksPlain();
    }
    {
        auto d = Show(pmSetNew);
        Type(*d, "", "fresh", "fresh");
        ClickOK(*d);
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(passwords.Password(), md5String("fresh"));
        ExpectLinksEncipheredWith(md5String("fresh"));
        // value(0) gives an empty string when there is no row, so a missing verifier fails this
        // check instead of stopping the test with an index error.
        EXPECT_TRUE(VerifierAcceptsPassword(InfoRows().value(0), "fresh"));
    }
}

TEST_F(PasswordDialogTest, AFailureInTheFileIsShownAndEndsTheDialogWithoutChanges)
{
    db = OpenCollectionDatabase(fileName);
    // The old password will be right, but this link cannot be deciphered, so the change fails
    // while it works on the data.
    db.ExecSQL("UPDATE DataTable SET link = 'not an envelope' WHERE name = 'Top'");
    ASSERT_TRUE(passwords.FileEncoded(db));
    passwords.SetPassword(key);
    const QString verifierBefore = passwords.Verifier();
    // Has to exist before OK is clicked, so that the error message is collected here.
    ScriptedDialogs prompt;
    auto d = Show(pmChange);
    Type(*d, "pw", "next", "next");
    ClickOK(*d);

    // Unlike a wrong password, a failure in the file closes the dialog, and with Rejected.
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(prompt.errors, QStringList{"Invalid data"});
    // The key in memory, the verifier in memory and the one in the file must all still belong to
    // the old password.
    EXPECT_EQ(passwords.Password(), key);
    EXPECT_EQ(passwords.Verifier(), verifierBefore);
    EXPECT_EQ(InfoRows(), QStringList{verifierBefore});
    EXPECT_EQ(StoredLinks().value("Top"), "not an envelope");
}
