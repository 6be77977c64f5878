// The edit panel's commands of the main window.
#include "ui/Main/TfMain.h"

void TfMain::vChange(QWidget* sender)
{
    Q_UNUSED(sender);
}

void TfMain::UpdateDataFromEditWindow() {}

void TfMain::aEditExecute() {}

void TfMain::WireEditCommands() {}

void TfMain::UpdateEditActions() {}
