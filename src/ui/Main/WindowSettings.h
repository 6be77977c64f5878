#pragma once

#include "ui/Main/Command.h"

#include <QList>

#include <span>

class CollectionWidget;
class CommandActions;
class QHeaderView;
class QMainWindow;
class QToolBar;
class ToolbarLook;

// The window's part of "settings.ini" (place and size, toolbars, search bars, display
// styles, zoom, the list's and the domain list's columns), read at start and written at
// close, and the toolbar layout and shortcuts in their own file.
class WindowSettings
{
public:
    WindowSettings(QMainWindow& window, CommandActions& commands, ToolbarLook& look, CollectionWidget& centre,
                   QHeaderView* domainHeader, QToolBar* mainBar, const QList<QToolBar*>& searchBars);

    void Load();
    // False when "settings.ini" could not be written.
    bool Save() const;
    void LoadToolbarLayout();
    bool SaveToolbarLayout() const;
    // OPTIONS/MINIMIZE: the program starts in the tray.
    bool StartInTray() const { return fStartInTray; }

private:
    void CheckGroup(std::span<const Command> ids, const QList<bool>& checked);

    QMainWindow& fWindow;
    CommandActions& fCommands;
    ToolbarLook& fLook;
    CollectionWidget& fCentre;
    QHeaderView* fDomainHeader;
    QToolBar* fMainBar;
    QList<QToolBar*> fSearchBars;
    bool fStartInTray = false;
};
