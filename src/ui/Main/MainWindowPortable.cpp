// The main window's way to the search for portable browsers and their stores.
#include "ui/Main/MainWindow.h"

#include "ui/FindPortableBrowser/PortableBrowserDialog.h"

#include <QAction>
#include <QMenu>

void MainWindow::WirePortableCommands()
{
    connect(action(Command::SearchPortableBrowsers), &QAction::triggered, this,
            &MainWindow::aSearchPortableBrowsersExecute);
}

void MainWindow::aSearchPortableBrowsersExecute()
{
    {
        PortableBrowserDialog dialog(*fBrowsers, this);
        ExecDialog(&dialog);
    }
    vPVCategoryClick(categoryView);
}

void MainWindow::AddPortableSearchItem(QMenu* menu)
{
    menu->addSeparator();
    menu->addAction(action(Command::SearchPortableBrowsers));
}
