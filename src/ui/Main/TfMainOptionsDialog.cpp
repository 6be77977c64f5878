// The main window's way to the options dialog, and the relabelling of every open window
// when the dialog changes the language.
#include "ui/Main/TfMain.h"

#include "settings/Translation.h"
#include "ui/Options/TfOptions.h"

#include <QAction>
#include <QApplication>

void TfMain::WireOptionsCommands()
{
    connect(Action(QStringLiteral("actOptions")), &QAction::triggered, this, [this]() { actOptionsExecute(); });
    SetBuilt(QStringLiteral("actOptions"));
}

void TfMain::actOptionsExecute(int page)
{
    TfOptions dialog(Action(QStringLiteral("actGetAll")), this);
    dialog.OnLanguageChanged = [this]() { TranslateOpenForms(); };
    dialog.OnBrowsersChanged = [this]() {
        RepaintVT();
        vPVCategoryClick(vPVCategoryView);
    };
    dialog.OnFindPortableBrowsers = [this]() { aSearchPortableBrowsersExecute(); };
    dialog.SelectPage(page);
    ExecDialog(&dialog);
}

void TfMain::TranslateOpenForms()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == this)
            TranslateWindow();
        else if (auto* options = qobject_cast<TfOptions*>(window))
            options->Translate();
        else
            ChangeLanguage(window); // leaves any window without a translation list as it is
    }
}
