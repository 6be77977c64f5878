#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class CommandActions;
class QMainWindow;
class QMenu;
class QWidget;

// The menus of the window's menu bar and the context menu the tree and the list share,
// made from the command table's actions in the order of one table. Each menu is known by
// its objectName; the opening of any of them says aboutToShowMenu, so that the window
// brings the commands up to date first.
class MainMenus : public QObject
{
    Q_OBJECT
public:
    MainMenus(QMainWindow* window, const CommandActions& commands);

    // The menu named `name`, or null.
    QMenu* Menu(const QString& name) const { return fMenus.value(name, nullptr); }
    // Puts `menu` into the context menu in front of its item at `position`; it is known by
    // its objectName from then on.
    void InsertContextSubmenu(QMenu* menu, int position);

    // The context menu of the category tree and of the bookmark list's views.
    QMenu* pmCategory;

Q_SIGNALS:
    void aboutToShowMenu();

private:
    // Makes the menu of the table row `name` below `parent`, with its submenus.
    QMenu* Build(const char* name, QWidget* parent);

    const CommandActions& fCommands;
    QHash<QString, QMenu*> fMenus;
};
