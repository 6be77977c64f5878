#pragma once

#include "ui/Main/Command.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <array>

class QAction;
class QWidget;

// The actions of the command table, made once for the window that owns them, the switches
// checkable and the display styles in their groups. They start enabled; each component
// keeps the state of its own commands up to date.
class CommandActions
{
public:
    explicit CommandActions(QWidget* owner);

    QAction* operator[](Command id) const { return fActions[std::size_t(id)]; }
    // The action whose design name is `objectName`, or null: for data that names actions,
    // such as the toolbar layout and the language files.
    QAction* Named(const QString& objectName) const;

    // A per-browser command's action for browser `browserId` and side, captioned `caption`.
    QAction* AddBrowserAction(BrowserCommand kind, int browserId, bool portable, const QString& caption);
    // That action, or null while the browser has none.
    QAction* BrowserAction(BrowserCommand kind, int browserId, bool portable) const;

private:
    static QString BrowserActionName(BrowserCommand kind, int browserId, bool portable);
    QWidget* fOwner;
    QHash<QString, QPointer<QAction>> fBrowserActions;
    std::array<QAction*, std::size_t(Command::Count)> fActions{};
};
