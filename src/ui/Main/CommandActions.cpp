/*
 * Turns each row of the command table into a QAction on the owner widget and files it in an array
 * indexed by command. Browser actions are added later, one at a time, under a composed name in a
 * separate hash. Both loops at the end of the constructor reach the actions through that array, so
 * it has to be filled first.
 */
#include "ui/Main/CommandActions.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QWidget>

#include <initializer_list>

namespace {

// The commands that are switches, and the groups of which one is checked at a time.
const Command kSwitches[] = {Command::ShowThumbnails, Command::ProtectFolder};
const std::initializer_list<Command> kExclusiveGroups[] = {
    {Command::ZoomExtraLarge, Command::ZoomLarge, Command::ZoomMedium, Command::ZoomSmall},
    {Command::LinkAllBrowsersAndText, Command::LinkChangedBrowsersAndText, Command::LinkText},
    {Command::CommentSymbolAndText, Command::CommentText},
    {Command::TagSymbolAndText, Command::TagIconsAndText, Command::TagText},
    {Command::HintDetails, Command::HintText, Command::HintDisable}};

} // namespace

CommandActions::CommandActions(QWidget* owner) : fOwner(owner)
{
    for (const CommandRow& row : CommandTable()) {
        auto* action = new QAction(QString::fromUtf8(row.Caption), owner);
        action->setObjectName(QString::fromLatin1(row.ObjectName));
        // A row without a shortcut holds an empty string, not a null pointer, since the first
        // character is read unconditionally.
        if (*row.Shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(row.Shortcut)));
        // Shortcuts work wherever the keyboard is in the window, menus shown or not.
        owner->addAction(action);
        // The slot comes from the row's Id, not its position. Every value below Count needs a row,
        // because Named dereferences each slot.
        fActions[std::size_t(row.Id)] = action;
    }
    for (const Command id : kSwitches)
        (*this)[id]->setCheckable(true);
    for (const auto& group : kExclusiveGroups) {
        // A QActionGroup is exclusive by default, so checking one member unchecks the others.
        // Nothing is checked here.
        auto* actionGroup = new QActionGroup(owner);
        for (const Command id : group) {
            (*this)[id]->setCheckable(true);
            actionGroup->addAction((*this)[id]);
        }
    }
    // The Toolbars menu lists "Synchronize", but no command of the window stands behind it.
    (*this)[Command::SyncToolbarVisible]->setEnabled(false);
}

QAction* CommandActions::Named(const QString& objectName) const
{
    for (QAction* action : fActions)
        if (action->objectName() == objectName)
            return action;
    // An unknown name and an action deleted in the meantime both come out as null, the latter
    // because QPointer clears itself.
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
    // A second insert under the same name replaces only the hash entry; the earlier action lives
    // on as a child of the owner.
    fBrowserActions.insert(action->objectName(), action);
    return action;
}

QAction* CommandActions::BrowserAction(BrowserCommand kind, int browserId, bool portable) const
{
    return fBrowserActions.value(BrowserActionName(kind, browserId, portable)).data();
}
