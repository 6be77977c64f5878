#pragma once

#include <QColorDialog>
#include <QDialog>
#include <QMenu>
#include <QPoint>

#include <functional>
#include <optional>

// How the window's components run a modal dialog, a popup menu or the colour chooser. The window owns one
// and hands it to the components that open dialogs or menus; tests replace its functions
// to look at a dialog or a menu instead of waiting for a user.
struct ModalRunner
{
    std::function<int(QDialog*)> ExecDialog = [](QDialog* dialog) { return dialog->exec(); };
    std::function<void(QMenu*, const QPoint&)> ExecMenu = [](QMenu* menu, const QPoint& pos) { menu->exec(pos); };
    // Asks for a colour, preset to `current`; nothing when cancelled.
    std::function<std::optional<QColor>(const QColor& current, QWidget* parent)> ChooseColor =
        [](const QColor& current, QWidget* parent) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(current, parent);
        return chosen.isValid() ? std::optional(chosen) : std::nullopt;
    };
};
