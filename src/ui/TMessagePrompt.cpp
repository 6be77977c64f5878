/*
 * Answers the program's prompts with Qt's modal message, file and input dialogs, all parented to
 * fParent. Each call blocks until the user has answered, and cancelling a question or a choice
 * shows in the result: false, Cancel or an empty string.
 */
#include "ui/TMessagePrompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

bool TMessagePrompt::Question(const QString& text)
{
    // Closing the box without choosing Yes counts as No.
    return QMessageBox::question(fParent, QApplication::applicationName(), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

TUserPrompt::Answer TMessagePrompt::QuestionYesNoCancel(const QString& text)
{
    switch (QMessageBox::question(fParent, QApplication::applicationName(), text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Yes;
    case QMessageBox::No:
        return No;
    // Escape and closing the box land here too, since Cancel is the escape button.
    default:
        return Cancel;
    }
}

void TMessagePrompt::ShowMessage(const QString& text)
{
    QMessageBox::information(fParent, QApplication::applicationName(), text);
}

void TMessagePrompt::ShowError(const QString& text)
{
    QMessageBox::critical(fParent, QApplication::applicationName(), text);
}

QString TMessagePrompt::GetOpenFileName(const QString& title, const QString& filter)
{
    // The empty folder argument leaves the starting place to Qt, and cancelling gives a null
    // string.
    return QFileDialog::getOpenFileName(fParent, title, QString(), filter);
}

QString TMessagePrompt::GetSaveFileName(const QString& title, const QString& filter)
{
    // The dialog itself asks before overwriting an existing file.
    return QFileDialog::getSaveFileName(fParent, title, QString(), filter);
}

QString TMessagePrompt::GetExistingDirectory(const QString& title, const QString& initialFolder)
{
    return QFileDialog::getExistingDirectory(fParent, title, initialFolder);
}

bool TMessagePrompt::InputPassword(const QString& title, QString& password)
{
    bool ok = false;
    const QString typed =
        QInputDialog::getText(fParent, title, QString(), QLineEdit::Password, QString(), &ok);
    // Cancel leaves the caller's string untouched; OK on an empty field returns true with an empty
    // password.
    if (ok)
        password = typed;
    return ok;
}
