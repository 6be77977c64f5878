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
        fModal.ExecDialog(&dialog);
    }
    ShowFocusedFolder();
}

void MainWindow::AddPortableSearchItem(QMenu* menu)
{
    menu->addSeparator();
    menu->addAction(action(Command::SearchPortableBrowsers));
}
