// The main window keeps the links of the Clipboard folder in the program folder from one
// run to the next.
#include "ui/Main/TfMain.h"

#include "common/Globals.h"
#include "common/UserPrompt.h"
#include "settings/Language.h"
#include "store/LegacyBookmarkFile.h"
#include "store/PVPB.h"

QString TfMain::ClipboardLinksFileName()
{
    return ProgramDirectory + QStringLiteral("Clipboard.clipbrd");
}

void TfMain::LoadClipboardLinks()
{
    // What cannot be read is lost: the links were only captured, never part of the collection.
    LoadPVBookmarks(vPVCategory, oPinvault->ClipboardCapture(), ClipboardLinksFileName(),
                    oPinvault->BrowserClipboardID());
}

bool TfMain::SaveClipboardLinks()
{
    if (CreateOldBookmarkFile(vPVCategory, oPinvault->ClipboardCapture(), ClipboardLinksFileName()))
        return true;
    Prompt()->ShowMessage(Localized(QStringLiteral("Clipboard links not saved")));
    return false;
}
