/*
 * Implements UserPrompt with Qt's modal dialogs, all opened over fParent and, for messages, titled
 * with the application name. Each call blocks until the user answers and turns the dialog's result
 * into a plain value.
 */
#include "ui/MessagePrompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

bool MessagePrompt::Question(const QString& text)
{
    // Anything but Yes counts as a refusal, including closing the box.
    return QMessageBox::question(fParent, QApplication::applicationName(), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

UserPrompt::Answer MessagePrompt::QuestionYesNoCancel(const QString& text)
{
    switch (QMessageBox::question(fParent, QApplication::applicationName(), text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Yes;
    case QMessageBox::No:
        return No;
    // Closing the box without a choice also lands here.
    default:
        return Cancel;
    }
}

void MessagePrompt::ShowMessage(const QString& text)
{
    QMessageBox::information(fParent, QApplication::applicationName(), text);
}

void MessagePrompt::ShowError(const QString& text)
{
    QMessageBox::critical(fParent, QApplication::applicationName(), text);
}

// Returns an empty string when the user cancels, as do the other two file choices.
QString MessagePrompt::GetOpenFileName(const QString& title, const QString& filter)
{
    return QFileDialog::getOpenFileName(fParent, title, QString(), filter);
}

QString MessagePrompt::GetSaveFileName(const QString& title, const QString& filter)
{
    // The dialog itself asks before overwriting an existing file.
    return QFileDialog::getSaveFileName(fParent, title, QString(), filter);
}

QString MessagePrompt::GetExistingDirectory(const QString& title, const QString& initialFolder)
{
    return QFileDialog::getExistingDirectory(fParent, title, initialFolder);
}

bool MessagePrompt::InputPassword(const QString& title, QString& password)
{
    bool ok = false;
    const QString typed =
        QInputDialog::getText(fParent, title, QString(), QLineEdit::Password, QString(), &ok);
    // On cancel the caller's password stays untouched; an empty one that was confirmed still
    // returns true.
    if (ok)
        password = typed;
    return ok;
}
