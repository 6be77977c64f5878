/*
 * Declares the widget-based UserPrompt, so code that asks through the interface needs no knowledge
 * of dialogs.
 */
#pragma once

#include "common/UserPrompt.h"

class QWidget;

// Questions and notices as message boxes, file choices as file dialogs.
class MessagePrompt final : public UserPrompt
{
public:
    explicit MessagePrompt(QWidget* parent) : fParent(parent) {}

    bool Question(const QString& text) override;
    Answer QuestionYesNoCancel(const QString& text) override;
    void ShowMessage(const QString& text) override;
    void ShowError(const QString& text) override;
    QString GetOpenFileName(const QString& title, const QString& filter) override;
    QString GetSaveFileName(const QString& title, const QString& filter) override;
    bool InputPassword(const QString& title, QString& password) override;
    QString GetExistingDirectory(const QString& title, const QString& initialFolder) override;

private:
    // Not owned: it must outlive this object. With null the dialogs open without a parent window.
    QWidget* fParent;
};
