// The main window's screenshot commands: "Get Screenshot" over the selection, and the views
// that show a thumbnail picking up a newly written file.
#include "ui/Main/TfMain.h"

#include "common/UserPrompt.h"
#include "model/BookmarkObject.h"
#include "model/VirtualTree.h"
#include "settings/Language.h"
#include "ui/Main/TBookmarkThumbnailView.h"
#include "ui/Main/TThumbnailCache.h"
#include "webinfo/ScreenshotRenderer.h"
#include "webinfo/ThumbnailFile.h"
#include "webinfo/WebInfoRunner.h"

#include <QAction>
#include <QDockWidget>

namespace {
// The tag of "Get Screenshot" among the "Get info" commands.
constexpr int kScreenshotTag = 1;
} // namespace

void TfMain::WireScreenshotCommands()
{
    QAction* action = Action(QStringLiteral("aGetScreenshot"));
    // The whole action is handed to actGetAllExecute below, so the tag set here travels with it.
    action->setData(kScreenshotTag);
    SetBuilt(action->objectName());
    connect(action, &QAction::triggered, this, [this, action]() { actGetAllExecute(action); });
    // The runner has to exist before this wiring, as the connection is made to the object itself;
    // the methods below test the pointer instead.
    connect(fWebInfoRunner.get(), &TWebInfoRunner::resultApplied, this,
            [this](TWebInfoKind kind, TVirtualNode* node) {
                if (kind == TWebInfoKind::Screenshot && node->Record())
                    Q_EMIT thumbnailWritten(ThumbnailFile(node->Record()->Link()));
            });
    connect(this, &TfMain::thumbnailWritten, this, &TfMain::ThumbnailFileWritten);
}

// A run in progress is checked for first, so a second request ends silently and the
// missing-browser message appears only when a new run could really begin.
void TfMain::GetThumbnails(const QList<TVirtualNode*>& nodes)
{
    if (!fWebInfoRunner || fWebInfoRunner->Active(TWebInfoKind::Screenshot))
        return;
    if (!HtmlSnapRegister()) {
        Prompt()->ShowMessage(Localized(QStringLiteral("No Chromium browser was found to take screenshots")) +
                              QStringLiteral("!"));
        return;
    }
    fWebInfoRunner->Start(TWebInfoKind::Screenshot, nodes);
}

void TfMain::UpdateScreenshotActions()
{
    if (fWebInfoRunner)
        Action(QStringLiteral("aGetScreenshot"))
            ->setEnabled(SelCountNodes() > 0 && !fWebInfoRunner->Active(TWebInfoKind::Screenshot));
}

void TfMain::ThumbnailFileWritten(const QString& file)
{
    // The cached picture has to go before the repaint, or the view could draw the old one again.
    elBookmarksThumbnails->Cache()->Forget(file);
    elBookmarksThumbnails->viewport()->update();
    const TVirtualNode* shown = pnEdit->isHidden() ? nullptr : EditedNode();
    const TMBookmarks* record = shown ? shown->Record() : nullptr;
    // The comparison is by file and not by node, so the edit panel also reloads when another
    // bookmark with the same link got the screenshot. A hidden panel or a folder is left alone.
    if (record && !record->Folder() && ThumbnailFile(record->Link()) == file)
        LoadScreenshotFromFile(record->Link(), false);
}
