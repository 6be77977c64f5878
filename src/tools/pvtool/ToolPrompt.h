#pragma once

#include "common/UserPrompt.h"

#include <QTextStream>

// The collection's questions and messages on the command line: nobody answers, so every
// question is answered No; errors and notices become lines of the error stream.
class ToolPrompt final : public UserPrompt
{
public:
    explicit ToolPrompt(QTextStream& err) : fErr(err), fPrevious(SetPrompt(this)) {}
    ~ToolPrompt() override { SetPrompt(fPrevious); }
    ToolPrompt(const ToolPrompt&) = delete;
    ToolPrompt& operator=(const ToolPrompt&) = delete;

    bool Question(const QString&) override { return false; }
    Answer QuestionYesNoCancel(const QString&) override { return Cancel; }
    void ShowMessage(const QString& text) override { say(text); }
    void ShowError(const QString& text) override
    {
        ++Errors;
        say(text);
    }
    QString GetOpenFileName(const QString&, const QString&) override { return QString(); }
    QString GetSaveFileName(const QString&, const QString&) override { return QString(); }

    int Errors = 0;

private:
    void say(const QString& text)
    {
        fErr << "pvtool: " << QString(text).replace(u'\n', u' ') << '\n';
        fErr.flush();
    }

    QTextStream& fErr;
    UserPrompt* fPrevious;
};
