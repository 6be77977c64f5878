#include "browsers/FirefoxStore.h"
#include "common/Globals.h"
#include "common/ProgramFolder.h"
#include "ui/Main/MainWindow.h"
#include "ui/MessagePrompt.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The pictures live in the window library, which does not register them by itself.
    Q_INIT_RESOURCE(pinvault);
    QApplication::setApplicationName(QStringLiteral("Pinvault"));
    QApplication::setApplicationVersion(QStringLiteral(PINVAULT_VERSION));
    // Every window and the tray show the application icon; the desktop entry's name lets
    // the desktop match the running program to its entry.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/pinvault.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("Pinvault"));
    // Closing to the tray must not end the program with the last window.
    QApplication::setQuitOnLastWindowClosed(false);
    InitProgramFolders(ProgramDataFolder(QApplication::applicationDirPath()),
                       QApplication::applicationFilePath());
    // Copies of browsers' stores that a run killed while reading them left behind.
    RemoveStaleStoreCopies();

    int result = 0;
    {
        // Messages of the start (a collection file that cannot be opened, its password)
        // already need message boxes, before the window exists to own them.
        MessagePrompt startPrompt(nullptr);
        SetPrompt(&startPrompt);
        MainWindow window;
        MessagePrompt prompt(&window);
        SetPrompt(&prompt);
        QObject::connect(&window, &MainWindow::closed, &app, &QApplication::quit);
        if (!window.StartInTray())
            window.show();
        result = app.exec();
        SetPrompt(nullptr);
    }
    return result;
}
