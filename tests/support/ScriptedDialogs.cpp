/*
 * Stands in for the user by installing itself as the program's prompt for as long as it lives.
 * Each dialog call first records its text, then takes the oldest entry from the matching queue, so
 * a test must queue its replies in the order the dialogs will appear. An empty queue adds a test
 * failure and returns a cancelling or empty result, so the code under test carries on.
 */
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

ScriptedDialogs::ScriptedDialogs() : previous(SetPrompt(this)) {}

ScriptedDialogs::~ScriptedDialogs()
{
    // Nested instances must be destroyed in reverse order of creation, or a prompt that is already
    // gone would be put back.
    SetPrompt(previous);
    EXPECT_TRUE(answers.isEmpty()) << "scripted answers left unused: " << answers.size();
    EXPECT_TRUE(files.isEmpty()) << "scripted file names left unused: " << files.size();
    EXPECT_TRUE(passwords.isEmpty()) << "scripted passwords left unused: " << passwords.size();
}

UserPrompt::Answer ScriptedDialogs::next(const QString& text)
{
    questions << text;
    if (answers.isEmpty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return Cancel;
    }
    return answers.dequeue();
}

bool ScriptedDialogs::Question(const QString& text)
{
    return next(text) == Yes;
}

UserPrompt::Answer ScriptedDialogs::QuestionYesNoCancel(const QString& text)
{
    return next(text);
}

QString ScriptedDialogs::GetOpenFileName(const QString& title, const QString& filter)
{
    fileDialogs << title + '|' + filter;
    if (files.isEmpty()) {
        ADD_FAILURE() << "unexpected open dialog: " << title.toStdString();
        return {};
    }
    return files.dequeue();
}

QString ScriptedDialogs::GetSaveFileName(const QString& title, const QString& filter)
{
    // Open and save dialogs share one queue of names and one log.
    return GetOpenFileName(title, filter);
}

QString ScriptedDialogs::GetExistingDirectory(const QString& title, const QString&)
{
    fileDialogs << title;
    if (folders.isEmpty()) {
        ADD_FAILURE() << "unexpected folder dialog: " << title.toStdString();
        return {};
    }
    return folders.dequeue();
}

bool ScriptedDialogs::InputPassword(const QString& title, QString& password)
{
    passwordBoxes << title;
    // Runs before the queue is checked, so the callback may itself queue the password for this
    // box.
    if (whilePasswordAsked)
        whilePasswordAsked();
    if (passwords.isEmpty()) {
        ADD_FAILURE() << "unexpected password box: " << title.toStdString();
        return false;
    }
    const QString typed = passwords.dequeue();
    // Only a null text cancels; an empty but non-null one counts as typed. On cancel the caller's
    // password keeps its value.
    if (typed.isNull())
        return false;
    password = typed;
    return true;
}
