#pragma once

#include "common/UserPrompt.h"

#include <QQueue>
#include <QStringList>

#include <functional>

// Answers every question and file dialog from a script and records what was asked.
// A question the script has no answer for fails the test.
class ScriptedDialogs final : public UserPrompt
{
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    void answer(Answer a) { answers.enqueue(a); }
    void pickFile(const QString& name) { files.enqueue(name); }
    // The next folder chooser returns `folder` (empty: cancelled).
    void pickFolder(const QString& folder) { folders.enqueue(folder); }
    // The next password input box receives `password`, or is cancelled.
    void typePassword(const QString& password) { passwords.enqueue(password); }
    void cancelPassword() { passwords.enqueue(QString()); }

    bool Question(const QString& text) override;
    Answer QuestionYesNoCancel(const QString& text) override;
    void ShowMessage(const QString& text) override { messages << text; }
    void ShowError(const QString& text) override { errors << text; }
    QString GetOpenFileName(const QString& title, const QString& filter) override;
    QString GetSaveFileName(const QString& title, const QString& filter) override;
    bool InputPassword(const QString& title, QString& password) override;
    QString GetExistingDirectory(const QString& title, const QString& initialFolder) override;

    QStringList questions;
    QStringList messages;
    QStringList errors;
    QStringList fileDialogs;
    QStringList passwordBoxes; // titles of the password input boxes shown
    // Runs while a password box is open, before the script answers it: what the user
    // sees behind the box.
    std::function<void()> whilePasswordAsked;

private:
    Answer next(const QString& text);

    QQueue<Answer> answers;
    QQueue<QString> files;
    QQueue<QString> folders;
    QQueue<QString> passwords; // a null text stands for Cancel
    UserPrompt* previous;
};
