#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class CommandActions;
class QAction;
class QLabel;
class QLineEdit;
class QPixmap;
class QToolBar;
class QToolButton;

// The content of the edit panel: the fields of the shown record, each with a small save
// button inside, the browser and web-page-info button rows, the attribute buttons, login
// and password with the copy button, and the thumbnail. It lays the controls out and
// filters typing; what is shown and where it is saved the window decides.
class EditPanel : public QWidget
{
    Q_OBJECT
public:
    // The panel places the window's web-page-info and attribute actions, which stay the window's.
    explicit EditPanel(const CommandActions& commands, QWidget* parent = nullptr);

    QLineEdit* edName;
    QLineEdit* edLink;
    QLineEdit* edComment;
    QLineEdit* edTag;
    QLineEdit* edLogin;
    QLineEdit* edPass;
    // The bookmark's browser buttons; filled by the browser commands.
    QToolBar* tbEditSetBrowser;
    // Opens the thumbnail editor; enabled while a bookmark is shown.
    QToolButton* btEditScreenshot;
    QToolButton* btPassCopyToClipboard;
    // The command of btPassCopyToClipboard.
    QAction* aPassToClipboardButton;
    QLabel* imgEdit;
    // Says that logins and passwords are only obscured, while the collection has no
    // password to seal them with.
    QLabel* lbSecretsObscured;

    // The six edits, in the order of the panel.
    QList<QLineEdit*> Edits() const;
    // Disables and empties all six edits, in the colour of disabled fields.
    void ClearEditData();
    // Gives an edit the colour of its state: white when enabled, button face when not.
    void SetColorToEdit(QLineEdit* edit);
    // Enables `edit` with `text`, or disables and empties it; colours it either way.
    void ShowField(QLineEdit* edit, bool enabled, const QString& text = QString());
    // The thumbnail, fitted into the frame; a null picture clears it.
    void SetPicture(const QPixmap& picture);
    // Puts the focus into the name field when it is enabled.
    void FocusName();

Q_SIGNALS:
    // Enter in an edit or a click on its small button.
    void saveRequested(QLineEdit* edit);
    // The thumbnail or "..." was clicked while "..." is enabled.
    void thumbnailEditorRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A panel that appears is there to edit: the name takes the focus.
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* makeEdit(const char* name);
    QToolBar* makeWebInfoBar(const CommandActions& commands);
    QToolBar* makeAttributeBar(const CommandActions& commands);
    QWidget* makePasswordRow();
    QLabel* makePicture();
};
