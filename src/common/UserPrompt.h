#pragma once

#include <QString>
#include <QStringList>

// Every question, notice and file dialog the program shows goes through the prompt in
// force. The window layer installs one made of message boxes and file dialogs; tests
// install a scripted stand-in. Core code asks through it without knowing widgets.
class UserPrompt
{
public:
    enum Answer
    {
        Yes,
        No,
        Cancel
    };

    virtual ~UserPrompt() = default;

    // Yes/No confirmation; true for Yes.
    virtual bool Question(const QString& text) = 0;
    virtual Answer QuestionYesNoCancel(const QString& text) = 0;
    // A plain OK box.
    virtual void ShowMessage(const QString& text) = 0;
    // An error box for a failed operation.
    virtual void ShowError(const QString& text) = 0;
    // File dialogs; an empty result means the user cancelled. `filter` uses the
    // "Description (*.ext)" form of Qt file dialogs.
    virtual QString GetOpenFileName(const QString& title, const QString& filter) = 0;
    virtual QString GetSaveFileName(const QString& title, const QString& filter) = 0;
    // A small input box titled `title` whose edit hides what is typed. False when the
    // user cancels; `password` is then left as it was. Without a window nothing can be
    // typed, so the base answers like a user who cancels.
    virtual bool InputPassword(const QString& title, QString& password);
    // A folder chooser titled `title`, starting at `initialFolder`; the chosen folder, or
    // empty when the user cancelled. Without a window nothing can be chosen.
    virtual QString GetExistingDirectory(const QString& title, const QString& initialFolder);
};

// The prompt in force; never null once the program or a test has installed one.
UserPrompt* Prompt();
// Installs `prompt` (not owned) and returns the previous one.
UserPrompt* SetPrompt(UserPrompt* prompt);

// Shorthands of the program's documented helpers.
inline bool Question(const QString& text)
{
    return Prompt()->Question(text);
}
inline void ShowMessage(const QString& text)
{
    Prompt()->ShowMessage(text);
}
