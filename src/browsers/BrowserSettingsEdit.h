#pragma once

#include <QString>

class BrowserSet;

// Changes of the browser registry that the options dialog and the main window's browser
// menus make. Each acts on the browser object of id `number` (1 to 4) of `browsers` on the
// installed or the portable side and does nothing for an id without object. The choosers
// go through the prompt seam.

// The folder chooser titled "Please choose directory", starting at `initialFolder`: the
// chosen folder with a trailing delimiter, or `initialFolder` as it stands when the user
// cancels. The prompt seam's chooser offers no way to forbid new folders, so
// `mayCreateNewFolder` is taken as a wish.
QString GetFolder(const QString& initialFolder, bool mayCreateNewFolder);

// Asks for the executable of the browser (any file may be picked: this system marks
// programs by their execute bit, not by a name ending). A file that cannot be started is
// refused with a message. True when the path was changed.
bool EditBrowserPath(BrowserSet& browsers, int number, bool portable, const QString& path);
// Asks for the bookmark store (a folder for Internet Explorer, else a file) and reads
// that store into the tree again. True when the path was changed.
bool EditBookmarkPath(BrowserSet& browsers, int number, bool portable, const QString& path);
void SetParameter(BrowserSet& browsers, const QString& parameter, int number, bool portable);

// The filter of the file dialog that picks the bookmark store of browser `number`;
// empty for a browser whose store is a folder or whose file has no fixed name.
QString BookmarkFileFilter(int number);

// Makes the desktop's default browser open links without a browser of their own.
void UseSystemBrowser(BrowserSet& browsers);
// Makes browser `number`, on the chosen side, open those links.
void UseBrowserAsDefault(BrowserSet& browsers, int number, bool portable);
