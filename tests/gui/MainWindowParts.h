#pragma once

// The main window with the headers of the components that tests reach through it.
#include "ui/Main/BookmarkListPanel.h"
#include "ui/Main/BrowserCommands.h"
#include "ui/Main/CategoryTreeModel.h"
#include "ui/Main/CategoryTreePane.h"
#include "ui/Main/CategoryTreeView.h"
#include "ui/Main/CollectionWidget.h"
#include "ui/Main/EditCommands.h"
#include "ui/Main/EditPanel.h"
#include "ui/Main/MainWindow.h"
#include "ui/Main/ViewSelection.h"

#include <QItemSelectionModel>
#include <QTreeView>
