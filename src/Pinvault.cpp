#include "browsers/BrowserObject.h"
#include "common/Globals.h"
#include "ui/Main/TfMain.h"
#include "ui/TMessagePrompt.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pinvault"));
    QApplication::setApplicationVersion(QStringLiteral(PINVAULT_VERSION));
    // Closing to the tray must not end the program with the last window.
    QApplication::setQuitOnLastWindowClosed(false);
    InitProgramFolders(QApplication::applicationDirPath(), QApplication::applicationFilePath());

    TBrowsersID browsers;
    oBrowserID = &browsers;

    int result = 0;
    {
        // Messages of the start (a collection file that cannot be opened, its password)
        // already need message boxes, before the window exists to own them.
        TMessagePrompt startPrompt(nullptr);
        SetPrompt(&startPrompt);
        TfMain window;
        TMessagePrompt prompt(&window);
        SetPrompt(&prompt);
        QObject::connect(&window, &TfMain::closed, &app, &QApplication::quit);
        if (!window.StartInTray())
            window.show();
        result = app.exec();
        SetPrompt(nullptr);
    }
    return result;
}
