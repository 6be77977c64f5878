#include "ui/Main/TrayIcon.h"

#include "ui/Main/CommandActions.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

TrayIcon::TrayIcon(QMainWindow* window, const CommandActions& commands) : QObject(window), fWindow(window)
{
    auto* icon = new QSystemTrayIcon(QIcon(QStringLiteral(":/icons/pinvault.svg")), this);
    icon->setObjectName(QStringLiteral("TrayIcon1"));
    auto* pmTray = new QMenu(window);
    pmTray->setObjectName(QStringLiteral("pmTray"));
    pmTray->addAction(commands[Command::TrayExit]);
    icon->setContextMenu(pmTray);
    icon->setToolTip(QStringLiteral("Pinvault"));
    connect(icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            ToggleFromTray();
    });
    icon->show();
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            NoteDeactivation();
    });
}

void TrayIcon::ToggleFromTray()
{
    if (fWindow->isMinimized()) {
        fWindow->showNormal();
        fWindow->show();
        fWindow->raise();
        fWindow->activateWindow();
        return;
    }
    // A click on the tray icon takes the activation away first; a window that had it
    // until then goes to the tray.
    const bool wasActive = fWindow->isVisible() && (fWindow->isActiveWindow() || fToTray);
    if (wasActive) {
        fToTray = false;
        fWindow->hide();
        return;
    }
    fWindow->show();
    fWindow->raise();
    fWindow->activateWindow();
}

void TrayIcon::NoteDeactivation()
{
    fToTray = fWindow->isVisible();
    // Only a click that follows the deactivation at once belongs to it.
    QTimer::singleShot(500, this, [this]() { fToTray = false; });
}
