#pragma once

#include <QDialog>
#include <QMenu>
#include <QPoint>

#include <functional>

// How the window's components run a modal dialog or a popup menu. The window owns one
// and hands it to the components that open dialogs or menus; tests replace its functions
// to look at a dialog or a menu instead of waiting for a user.
struct ModalRunner
{
    std::function<int(QDialog*)> ExecDialog = [](QDialog* dialog) { return dialog->exec(); };
    std::function<void(QMenu*, const QPoint&)> ExecMenu = [](QMenu* menu, const QPoint& pos) { menu->exec(pos); };
};
