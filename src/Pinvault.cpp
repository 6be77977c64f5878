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

    int result = 0;
    {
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
