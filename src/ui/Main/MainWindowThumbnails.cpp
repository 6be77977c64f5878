// The main window's commands on the picture files of links: the thumbnail editor and the
// clean-up of thumbnails and favicons no bookmark uses.
#include "ui/Main/MainWindow.h"

#include "common/Globals.h"
#include "model/BookmarkList.h"
#include "model/BookmarkRecord.h"
#include "model/CategoryTree.h"
#include "store/BookmarkCollection.h"
#include "ui/EditThumbnail/ThumbnailEditor.h"
#include "ui/Main/BookmarkThumbnailDelegate.h"
#include "ui/Main/BookmarkThumbnailView.h"
#include "webinfo/ThumbnailFile.h"
#include "webinfo/UnusedGraphics.h"

#include <QAction>

#include <memory>

void MainWindow::WireThumbnailCommands()
{
    // The editor's subject is the list's focused bookmark, which is what the edit panel
    // shows whenever its "..." is enabled.
    connect(action(Command::ClearUnusedPictures), &QAction::triggered, this,
            &MainWindow::miClearUnusedThbFavClick);
}

QSize MainWindow::ThumbnailCellSize() const
{
    return BookmarkThumbnailDelegate::CellSize(thumbnailView->fontMetrics());
}

void MainWindow::btEditScreenshotClick()
{
    if (!fSelection->ListUsed())
        return;
    const BookmarkRecord* record = NodeRecord(bookmarkList->Node(bookmarkList->FocusedIndex()));
    if (!record || record->Folder())
        return;
    const QString link = record->Link();
    const QString file = ThumbnailFile(link);
    auto editor = std::make_unique<ThumbnailEditor>(file, false, ThumbnailCellSize(),
                                                    action(Command::GetScreenshot), fWebPageInfo.get(), this);
    connect(this, &MainWindow::thumbnailWritten, editor.get(), &ThumbnailEditor::ThumbnailWritten);
    fModal.ExecDialog(editor.get());
    const bool saved = editor->Saved();
    editor.reset();
    if (!saved)
        return;
    LoadScreenshotFromFile(link, false);
    Q_EMIT thumbnailWritten(file);
}

void MainWindow::miClearUnusedThbFavClick()
{
    // Without a collection file the folders are the shared ones that hold every
    // collection's pictures in folders of their own: none of them may go.
    if (fCollection->BookmarkFileName().isEmpty())
        return;
    DeleteUnusedGraphics(categoryTree, FaviconFolder, QStringLiteral("*.ico"));
    DeleteUnusedGraphics(categoryTree, ThumbnailFolder, QStringLiteral("*.jpg"));
}
