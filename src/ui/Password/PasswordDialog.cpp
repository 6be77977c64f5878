/*
 * Runs one modal dialog in three modes: entering, changing or setting the password. The
 * constructor builds all three field panels and hides those the mode does not use, and EditChange
 * enables OK as the fields are filled. OK hands the typed texts to the PasswordState, which does
 * the checking: an accepted result closes the dialog, a refused one keeps it open with a balloon
 * at the field concerned, and an exception is reported and ends it as rejected.
 */
#include "ui/Password/PasswordDialog.h"

#include "common/UserPrompt.h"
#include "settings/LanguageFile.h"
#include "store/Password.h"
#include "store/crypto/EEncodeError.h"
#include "store/sqlite/SQLiteException.h"
#include "ui/Password/BalloonHint.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>


namespace {

// The text is looked up without its colon, so the keys in the language file must not contain one.
QString Label(const char* key)
{
    return Localized(QString::fromLatin1(key)) + QLatin1Char(':');
}

} // namespace

PasswordDialog::PasswordDialog(int mode, PasswordState& state, std::function<SQLiteDatabase*()> database,
                               QWidget* parent)
    : QDialog(parent), fMode(mode), fState(state), fDatabase(std::move(database))
{
    setObjectName(QStringLiteral("formPassword"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    // MakePanel sets the label and field members through its reference parameters, so these calls
    // must come before anything that uses them.
    pnOldPass = MakePanel(lbOldPass, edtOldPass, "edtOldPass");
    pnEnterPass = MakePanel(lbEnterPass, edtPassword, "edtPassword");
    pnConfirmPass = MakePanel(lbConfirmPass, edtConfirmPassword, "edtConfirmPassword");
    pnOldPass->setObjectName(QStringLiteral("pnOldPass"));
    pnEnterPass->setObjectName(QStringLiteral("pnEnterPass"));
    pnConfirmPass->setObjectName(QStringLiteral("pnConfirmPass"));

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    // EditChange runs only when a text changes, so the state for the empty fields has to be set
    // here.
    btnOK->setEnabled(false);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnOldPass);
    layout->addWidget(pnEnterPass);
    layout->addWidget(pnConfirmPass);
    layout->addLayout(buttons);
    // A fixed dialog: hiding a panel shrinks it by the panel's height.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Balloon = new BalloonHint(this);

    for (QLineEdit* edit : {edtOldPass, edtPassword, edtConfirmPassword})
        connect(edit, &QLineEdit::textChanged, this, &PasswordDialog::EditChange);
    connect(btnOK, &QPushButton::clicked, this, &PasswordDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &PasswordDialog::btnCancelClick);

    ChangeLanguage();
    // pmEnter leaves only the middle panel, pmSetNew adds the confirmation, and pmChange shows all
    // three.
    pnOldPass->setVisible(fMode == pmChange);
    pnConfirmPass->setVisible(fMode != pmEnter);
}

QWidget* PasswordDialog::MakePanel(QLabel*& label, QLineEdit*& edit, const char* editName)
{
    auto* panel = new QWidget(this);
    label = new QLabel(panel);
    edit = new QLineEdit(panel);
    edit->setObjectName(QString::fromLatin1(editName));
    edit->setEchoMode(QLineEdit::Password);
    // Every typed character shows as "*", whatever the style would draw.
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    edit->setMinimumWidth(220);
    label->setBuddy(edit);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(edit);
    return panel;
}

void PasswordDialog::ChangeLanguage()
{
    setWindowTitle(Localized(QStringLiteral("Encoding bookmarks")));
    lbOldPass->setText(Label("Old password"));
    lbEnterPass->setText(Label("Enter password"));
    lbConfirmPass->setText(Label("Confirm password"));
    btnCancel->setText(Localized(QStringLiteral("Cancel")));
    // The general texts are set first and two of them are replaced here; the middle field holds
    // the existing password in pmEnter but the new one in pmChange.
    if (fMode == pmChange) {
        lbEnterPass->setText(Label("New password"));
        lbConfirmPass->setText(Label("Confirm new password"));
    }
}

// Runs at every show, and puts the focus in the topmost visible field of the mode.
void PasswordDialog::FormShow()
{
    CentreOnScreen();
    (fMode == pmChange ? edtOldPass : edtPassword)->setFocus(Qt::OtherFocusReason);
}

void PasswordDialog::EditChange()
{
    bool enabled = false;
    switch (fMode) {
    case pmEnter:
        enabled = !edtPassword->text().isEmpty();
        break;
    case pmChange:
        // Only the old password is required here. Empty or differing new texts still reach
        // ChangePassword, whose result decides what happens to them.
        enabled = !edtOldPass->text().isEmpty();
        break;
    case pmSetNew:
        enabled = !edtPassword->text().isEmpty() && !edtConfirmPassword->text().isEmpty();
        break;
    }
    btnOK->setEnabled(enabled);
}

void PasswordDialog::btnOKClick()
{
    // A disabled button emits no clicked signal; this test holds back calls that arrive by another
    // way.
    if (!btnOK->isEnabled())
        return;
    Balloon->HideHint();
    // Fetched anew at each press, and null when no function was given. Entering a password does
    // not use it.
    SQLiteDatabase* db = fDatabase ? fDatabase() : nullptr;
    PassCheck result;
    try {
        switch (fMode) {
        case pmEnter:
            result = fState.EnterPassword(edtPassword->text());
            break;
        case pmChange:
            result = fState.ChangePassword(db, edtOldPass->text(), edtPassword->text(),
                                           edtConfirmPassword->text());
            break;
        case pmSetNew:
            result = fState.SetNewPassword(db, edtPassword->text(), edtConfirmPassword->text());
            break;
        default:
            // An unknown mode has no result to judge, so the dialog simply stays open.
            return;
        }
    } catch (const EncodeError& e) {
        // Nothing was changed; typing again cannot help, so the dialog ends unsuccessful.
        Prompt()->ShowError(e.Message());
        reject();
        return;
    } catch (const SQLiteException& e) {
        Prompt()->ShowError(e.Message());
        reject();
        return;
    }
    // A refusal leaves the dialog open for another try. If Field is fConfirmPassword, for example,
    // the balloon appears under edtConfirmPassword and its text is selected, so that typing
    // replaces it.
    if (!result.Accepted) {
        QLineEdit* edit = EditOf(result.Field);
        Balloon->ShowHint(edit, Localized(QStringLiteral("Error!")), result.Message);
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        return;
    }
    accept();
}

void PasswordDialog::btnCancelClick()
{
    // Forgetting the key after a cancelled entry is CheckPass's part.
    reject();
}

// Any other field number falls back to edtPassword, so the caller can use the result without a
// null test.
QLineEdit* PasswordDialog::EditOf(int field) const
{
    switch (field) {
    case PassCheck::fOldPassword:
        return edtOldPass;
    case PassCheck::fConfirmPassword:
        return edtConfirmPassword;
    default:
        return edtPassword;
    }
}

// Centres on the parent's screen, or on the dialog's own without a parent. The size is settled
// first because the position is derived from it: with an available area of 1920 x 1040 at (0, 0)
// and a frame of 300 x 200, the centre is (959, 519) and the top left corner becomes (810, 420).
void PasswordDialog::CentreOnScreen()
{
    QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (!screen)
        return;
    adjustSize();
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void PasswordDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

// The balloon is a separate window placed in screen coordinates and would stay behind when the
// dialog moves.
void PasswordDialog::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    Balloon->HideHint();
}

// Covers every way of closing, and also stops a balloon that is still waiting to appear.
void PasswordDialog::hideEvent(QHideEvent* event)
{
    Balloon->HideHint();
    QDialog::hideEvent(event);
}
