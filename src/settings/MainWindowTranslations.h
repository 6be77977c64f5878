#pragma once

#include "settings/Translation.h"

// The translation list of the main window MainWindow: toolbar, menus, context menus, path
// menus of the browser sections, list and tree headers, edit panel and tag panels.
std::span<const Translation> MainWindowTranslations();
