// The main window's way to the options dialog, and the relabelling of every open window
// when the dialog changes the language.
#include "ui/Main/MainWindow.h"
#include "ui/Main/BookmarkListPanel.h"

#include "settings/FormTranslations.h"
#include "ui/Main/BrowserCommands.h"
#include "ui/Options/OptionsDialog.h"

#include <QAction>
#include <QApplication>

void MainWindow::WireOptionsCommands()
{
    connect(action(Command::Options), &QAction::triggered, this, [this]() { actOptionsExecute(); });
}

void MainWindow::actOptionsExecute(int page)
{
    OptionsDialog dialog(*fBrowsers, *fProxy, *fWebPageInfo, action(Command::GetAllInfo), this);
    dialog.OnLanguageChanged = [this]() { TranslateOpenForms(); };
    dialog.OnBrowsersChanged = [this]() {
        ListPanel().ApplyDisplayStyles();
        ShowFocusedFolder();
    };
    dialog.OnFindPortableBrowsers = [this]() { fBrowsing->SearchPortableBrowsers(); };
    dialog.SelectPage(page);
    fModal.ExecDialog(&dialog);
}

void MainWindow::TranslateOpenForms()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == this)
            TranslateWindow();
        else if (auto* options = qobject_cast<OptionsDialog*>(window))
            options->Translate();
        else
            ChangeLanguage(window); // leaves any window without a translation list as it is
    }
}
