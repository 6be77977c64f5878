#pragma once

#include <QObject>

class CommandActions;
class QMainWindow;

// The program's icon in the system tray: a click shows the window or sends it to the tray,
// its menu (pmTray) offers Exit.
class TrayIcon : public QObject
{
    Q_OBJECT
public:
    TrayIcon(QMainWindow* window, const CommandActions& commands);

    // The click on the icon: a minimized or hidden window comes to the front, the window
    // the user was working in goes to the tray.
    void ToggleFromTray();
    // The program lost the activation; a click on the icon right after it took it away.
    void NoteDeactivation();

    // Whether the window was shown when the program lost the activation just now: a click
    // on the icon then sends it to the tray.
    bool fToTray = false;

private:
    QMainWindow* fWindow;
};
