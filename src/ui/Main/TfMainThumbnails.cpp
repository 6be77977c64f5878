// The main window's commands on the picture files of links: the thumbnail editor and the
// clean-up of thumbnails and favicons no bookmark uses.
#include "ui/Main/TfMain.h"

#include "common/Globals.h"
#include "model/BookmarkList.h"
#include "model/BookmarkObject.h"
#include "model/VirtualTree.h"
#include "ui/EditThumbnail/TfEditThumbnail.h"
#include "ui/Main/TBookmarkThumbnailDelegate.h"
#include "ui/Main/TBookmarkThumbnailView.h"
#include "webinfo/ThumbnailFile.h"
#include "webinfo/UnusedGraphics.h"

#include <QAction>

#include <memory>

void TfMain::WireThumbnailCommands()
{
    // The editor's subject is the list's focused bookmark, which is what the edit panel
    // shows whenever its "..." is enabled.
    OnEditThumbnail = [this](TVirtualNode*) { btEditScreenshotClick(); };
    connect(Action(QStringLiteral("miClearUnusedThbFav")), &QAction::triggered, this,
            &TfMain::miClearUnusedThbFavClick);
    SetBuilt(QStringLiteral("miClearUnusedThbFav"));
}

QSize TfMain::ThumbnailCellSize() const
{
    return TBookmarkThumbnailDelegate::CellSize(elBookmarksThumbnails->fontMetrics());
}

void TfMain::btEditScreenshotClick()
{
    if (LastUsedTree != elBookmarksView)
        return;
    const TMBookmarks* record = NodeRecord(elBookmarks->Node(elBookmarks->FocusedIndex()));
    if (!record || record->Folder())
        return;
    const QString link = record->Link();
    const QString file = ThumbnailFile(link);
    auto editor = std::make_unique<TfEditThumbnail>(file, false, ThumbnailCellSize(),
                                                    Action(QStringLiteral("aGetScreenshot")), this);
    connect(this, &TfMain::thumbnailWritten, editor.get(), &TfEditThumbnail::ThumbnailWritten);
    ExecDialog(editor.get());
    const bool saved = editor->Saved();
    editor.reset();
    if (!saved)
        return;
    LoadScreenshotFromFile(link, false);
    Q_EMIT thumbnailWritten(file);
}

void TfMain::miClearUnusedThbFavClick()
{
    DeleteUnsusedGraphics(FaviconFolder, QStringLiteral("*.ico"));
    DeleteUnsusedGraphics(ThumbnailFolder, QStringLiteral("*.jpg"));
}

int TfMain::DeleteUnsusedGraphics(const QString& folder, const QString& pattern)
{
    return ::DeleteUnsusedGraphics(vPVCategory, folder, pattern);
}
