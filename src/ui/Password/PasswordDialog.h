#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class BalloonHint;
class PasswordState;
class SQLiteDatabase;

// The password dialog in one of its three modes (PassMode): enter the password of a file
// being opened, change (or remove) the collection's password, set a new one. Its OK
// button does the mode's work on the password state it is given; refusals show a balloon at the edit they
// concern and keep the dialog open.
class PasswordDialog : public QDialog
{
    Q_OBJECT
    Q_CLASSINFO("FormName", "TformPassword")
public:
    // `state` is the password state of the collection; `database` gives the open connection
    // of the collection, or null when no file is open.
    PasswordDialog(int mode, PasswordState& state, std::function<SQLiteDatabase*()> database,
                   QWidget* parent = nullptr);

    int Mode() const { return fMode; }

    // Puts the (translated) texts on the controls; the change mode relabels two of them.
    void ChangeLanguage();

    QWidget* pnOldPass;
    QWidget* pnEnterPass;
    QWidget* pnConfirmPass;
    QLabel* lbOldPass;
    QLabel* lbEnterPass;
    QLabel* lbConfirmPass;
    QLineEdit* edtOldPass;
    QLineEdit* edtPassword;
    QLineEdit* edtConfirmPassword;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    BalloonHint* Balloon;

    // Handlers.
    void FormShow();
    void EditChange();
    void btnOKClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* MakePanel(QLabel*& label, QLineEdit*& edit, const char* editName);
    QLineEdit* EditOf(int field) const;
    void CentreOnScreen();

    int fMode;
    PasswordState& fState;
    std::function<SQLiteDatabase*()> fDatabase;
};

