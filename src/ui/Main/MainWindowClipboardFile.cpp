// The main window keeps the links of the Clipboard folder in the program folder from one
// run to the next.
#include "ui/Main/MainWindow.h"

#include "common/Globals.h"
#include "common/UserPrompt.h"
#include "settings/LanguageFile.h"
#include "browsers/LegacyBookmarkFile.h"
#include "store/BookmarkCollection.h"

QString MainWindow::ClipboardLinksFileName()
{
    return ProgramDirectory + QStringLiteral("Clipboard.clipbrd");
}

void MainWindow::LoadClipboardLinks()
{
    // What cannot be read is lost: the links were only captured, never part of the collection.
    LoadPVBookmarks(categoryTree, fCollection->clipboardCapture(), ClipboardLinksFileName(),
                    fCollection->BrowserClipboardID());
}

bool MainWindow::SaveClipboardLinks()
{
    if (CreateOldBookmarkFile(categoryTree, fCollection->clipboardCapture(), ClipboardLinksFileName()))
        return true;
    Prompt()->ShowMessage(Localized(QStringLiteral("Clipboard links not saved")));
    return false;
}
