#include "common/UserPrompt.h"

#include <QDebug>

namespace {

// Used before any window exists (and by command-line tools): answers like a user who
// cancels, and prints notices, so that nothing blocks without a window.
class ConsolePrompt final : public UserPrompt
{
public:
    bool Question(const QString&) override { return false; }
    Answer QuestionYesNoCancel(const QString&) override { return Cancel; }
    void ShowMessage(const QString& text) override { qInfo().noquote() << text; }
    void ShowError(const QString& text) override { qWarning().noquote() << text; }
    QString GetOpenFileName(const QString&, const QString&) override { return {}; }
    QString GetSaveFileName(const QString&, const QString&) override { return {}; }
};

ConsolePrompt consolePrompt;
UserPrompt* current = &consolePrompt;

} // namespace

QString UserPrompt::GetExistingDirectory(const QString&, const QString&)
{
    return QString();
}

bool UserPrompt::InputPassword(const QString&, QString&)
{
    return false;
}

UserPrompt* Prompt()
{
    return current;
}

UserPrompt* SetPrompt(UserPrompt* prompt)
{
    UserPrompt* previous = current;
    current = prompt ? prompt : &consolePrompt;
    return previous;
}
