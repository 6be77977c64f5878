// The main window's way to the search for portable browsers and their stores.
#include "ui/Main/TfMain.h"

#include "ui/FindPortableBrowser/TfFindPortableBrowser.h"

#include <QAction>
#include <QMenu>

void TfMain::WirePortableCommands()
{
    connect(Action(QStringLiteral("aSearchPortableBrowsers")), &QAction::triggered, this,
            &TfMain::aSearchPortableBrowsersExecute);
    SetBuilt(QStringLiteral("aSearchPortableBrowsers"));
}

void TfMain::aSearchPortableBrowsersExecute()
{
    {
        // The inner block destroys the dialog before the category is shown again below.
        TfFindPortableBrowser dialog(this);
        ExecDialog(&dialog);
    }
    // Runs however the dialog was closed, since the result of ExecDialog is not looked at, so the
    // list is refreshed even after a cancelled search.
    vPVCategoryClick(vPVCategoryView);
}

void TfMain::AddPortableSearchItem(QMenu* menu)
{
    menu->addSeparator();
    menu->addAction(Action(QStringLiteral("aSearchPortableBrowsers")));
}
