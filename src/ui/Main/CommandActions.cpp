#include "ui/Main/CommandActions.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

CommandActions::CommandActions(QWidget* owner) : fOwner(owner)
{
    for (const CommandRow& row : CommandTable()) {
        auto* action = new QAction(QString::fromUtf8(row.Caption), owner);
        action->setObjectName(QString::fromLatin1(row.ObjectName));
        if (*row.Shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(row.Shortcut)));
        // Shortcuts work wherever the keyboard is in the window, menus shown or not.
        owner->addAction(action);
        fActions[std::size_t(row.Id)] = action;
    }
}

QAction* CommandActions::Named(const QString& objectName) const
{
    for (QAction* action : fActions)
        if (action->objectName() == objectName)
            return action;
    const QPointer<QAction> browserAction = fBrowserActions.value(objectName);
    return browserAction.data();
}

QString CommandActions::BrowserActionName(BrowserCommand kind, int browserId, bool portable)
{
    return QString::fromLatin1(BrowserCommandName(kind)) + QString::number(browserId) +
           (portable ? QStringLiteral("P") : QString());
}

QAction* CommandActions::AddBrowserAction(BrowserCommand kind, int browserId, bool portable, const QString& caption)
{
    auto* action = new QAction(caption, fOwner);
    action->setObjectName(BrowserActionName(kind, browserId, portable));
    fBrowserActions.insert(action->objectName(), action);
    return action;
}

QAction* CommandActions::BrowserAction(BrowserCommand kind, int browserId, bool portable) const
{
    return fBrowserActions.value(BrowserActionName(kind, browserId, portable)).data();
}
