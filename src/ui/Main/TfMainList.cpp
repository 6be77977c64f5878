// The bookmark list's commands of the main window.
#include "ui/Main/TfMain.h"

#include "model/BookmarkList.h"

void TfMain::SortBookmarks(int column)
{
    Q_UNUSED(column);
}

void TfMain::elBookmarksDeleteSelected() {}

void TfMain::WireListCommands() {}

void TfMain::UpdateListActions() {}
