// The main window's screenshot commands: "Get Screenshot" over the selection, and the views
// that show a thumbnail picking up a newly written file.
#include "ui/Main/MainWindow.h"

#include "common/UserPrompt.h"
#include "model/BookmarkRecord.h"
#include "model/CategoryTree.h"
#include "settings/LanguageFile.h"
#include "ui/Main/BookmarkThumbnailView.h"
#include "ui/Main/ThumbnailCache.h"
#include "webinfo/ScreenshotRenderer.h"
#include "webinfo/ThumbnailFile.h"
#include "webinfo/WebInfoRunner.h"

#include <QAction>
#include <QDockWidget>

namespace {
// The tag of "Get Screenshot" among the "Get info" commands.
constexpr int kScreenshotTag = 1;
} // namespace

// Turns the runner's finished results into the window's own thumbnailWritten signal, so the views
// depend on that signal and not on the runner. fWebInfoRunner must exist by now: a connect with a
// null sender is refused, and new pictures would never be announced.
void MainWindow::WireScreenshotCommands()
{
    QAction* action = Action(QStringLiteral("aGetScreenshot"));
    action->setData(kScreenshotTag);
    SetBuilt(action->objectName());
    connect(action, &QAction::triggered, this, [this, action]() { actGetAllExecute(action); });
    connect(fWebInfoRunner.get(), &WebInfoRunner::resultApplied, this,
            [this](WebInfoKind kind, TreeNode* node) {
                // Results of the other kinds arrive here too, and a node without a record has no
                // link to derive a file name from.
                if (kind == WebInfoKind::Screenshot && node->Record())
                    Q_EMIT thumbnailWritten(ThumbnailFile(node->Record()->Link()));
            });
    connect(this, &MainWindow::thumbnailWritten, this, &MainWindow::ThumbnailFileWritten);
}

void MainWindow::GetThumbnails(const QList<TreeNode*>& nodes)
{
    // One screenshot run at a time: a request made during a run is dropped, not queued.
    if (!fWebInfoRunner || fWebInfoRunner->Active(WebInfoKind::Screenshot))
        return;
    if (!HtmlSnapRegister()) {
        Prompt()->ShowMessage(Localized(QStringLiteral("No Chromium browser was found to take screenshots")) +
                              QStringLiteral("!"));
        return;
    }
    fWebInfoRunner->Start(WebInfoKind::Screenshot, nodes);
}

void MainWindow::UpdateScreenshotActions()
{
    if (fWebInfoRunner)
        Action(QStringLiteral("aGetScreenshot"))
            ->setEnabled(SelCountNodes() > 0 && !fWebInfoRunner->Active(WebInfoKind::Screenshot));
}

void MainWindow::ThumbnailFileWritten(const QString& file)
{
    // Forget the cached picture before asking for the repaint, or the view could draw the old one
    // again.
    thumbnailView->Cache()->Forget(file);
    thumbnailView->viewport()->update();
    // The edit panel reloads by comparing file names, not nodes, so a bookmark sharing its link
    // with the one just captured is refreshed as well. A hidden panel is left alone.
    const TreeNode* shown = pnEdit->isHidden() ? nullptr : EditedNode();
    const BookmarkRecord* record = shown ? shown->Record() : nullptr;
    if (record && !record->Folder() && ThumbnailFile(record->Link()) == file)
        LoadScreenshotFromFile(record->Link(), false);
}
