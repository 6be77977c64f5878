// The thumbnail editor opened from the edit panel: the scale and the size it leaves behind,
// panning the screenshot, "Save result", and no editor for folders; and "Clear unused
// thumbnails and favicons" from the Tools menu.
#include "EditPanelFixture.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "model/BookmarkList.h"
#include "model/CategoryTree.h"
#include "settings/WebPageInfo.h"
#include "store/BookmarkCollection.h"
#include "ui/EditThumbnail/ThumbnailEditor.h"
#include "ui/Main/BookmarkListPanel.h"
#include "ui/Main/CategoryTreeModel.h"
#include "ui/Main/EditPanel.h"
#include "MainWindowParts.h"
#include "webinfo/ThumbnailFile.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// Drives the thumbnail editor through the main window and checks what it leaves behind: the
// picture file, the size in the settings file and the window's signal. Where pixels matter, a test
// first writes a known screenshot to the path of the link of "Top", because the editor needs it on
// disk when it opens. editTop then runs the test's function on the open editor, and what outlives
// the editor is checked after it returns. The last two tests open no editor: they put files into
// the picture folders and trigger the clearing command.
class ThumbnailEditorTest : public EditPanelFixture
{
protected:
    // Opens the editor with "..." on the bookmark "Top" and runs `use` on it while it is open.
    int editTop(MainWindow& w, const std::function<void(ThumbnailEditor*)>& use)
    {
        int opened = 0;
        // Stands in for the modal run: the dialog is shown without an event loop of its own, `use`
        // does its work, and the result it left is handed back. The click below returns only when
        // all this is done, so `opened` can be read straight after it.
        w.Modal().ExecDialog = [&](QDialog* dialog) {
            ++opened;
            auto* editor = qobject_cast<ThumbnailEditor*>(dialog);
            EXPECT_NE(editor, nullptr);
            dialog->show();
            if (editor)
                use(editor);
            return dialog->result();
        };
        clickInList(w, named(w, "Top"));
        QTest::mouseClick(w.Edit().Panel()->btEditScreenshot, Qt::LeftButton);
        return opened;
    }

    // A screenshot of 600 x 500 pixels, white with a red block at (40,30)-(239,229), kept
    // without loss so that pixels can be compared.
    QString writeScreenshot() const
    {
        QImage shot(600, 500, QImage::Format_RGB32);
        shot.fill(Qt::white);
        for (int y = 30; y < 230; ++y)
            for (int x = 40; x < 240; ++x)
                shot.setPixelColor(x, y, Qt::red);
        const QString file = ThumbnailFile(PlainLinks["Top"]);
        // PNG is named outright, since save() would otherwise choose the format from the file
        // name's extension, and a lossy one would change pixels along the edges of the block.
        EXPECT_TRUE(shot.save(file, "PNG"));
        return file;
    }

    // Presses the left button at `from` on the picture and moves it to `to`.
    static void drag(QWidget* picture, QPoint from, QPoint to)
    {
        QMouseEvent press(QEvent::MouseButtonPress, from, picture->mapToGlobal(from), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(picture, &press);
        QMouseEvent move(QEvent::MouseMove, to, picture->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(picture, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, picture->mapToGlobal(to), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(picture, &release);
    }

    // The size the file says, read afresh.
    QSize sizeInFile() const
    {
        // A new object is built from the file because the window's own settings would show the
        // value in memory even if it was never written.
        const WebPageInfo file(ProgramDirectory + "WebPageInfo.ini");
        return {file.GetScreenWidth(), file.GetScreeHeight()};
    }
};

TEST_F(ThumbnailEditorTest, TheScaleSizesTheNextScreenshotUntilTheEditorClosesAndThenTheOldSizeIsBack)
{
    MainWindow w;
    open(w);
    // 200 x 150 is no multiple of 115 x 109, so it can't be mistaken for a size that the scale
    // produced.
    w.WebPageSettings().SetScreenWidth(200);
    w.WebPageSettings().SetScreenHeight(150);
    const int opened = editTop(w, [&](ThumbnailEditor* editor) {
        EXPECT_EQ(editor->windowTitle(), "Edit thumbnail");
        EXPECT_EQ(editor->seScale->minimum(), 100);
        EXPECT_EQ(editor->seScale->maximum(), 1200);
        EXPECT_EQ(editor->seScale->singleStep(), 100);
        // The result has the size read at opening.
        EXPECT_EQ(editor->Result().size(), QSize(200, 150));
        editor->seScale->setValue(300);
        // The scale is a percentage of 115 x 109 and is written at once: 300 gives 3 * 115 = 345
        // by 3 * 109 = 327, and 1200 gives 1380 by 1308.
        EXPECT_EQ(sizeInFile(), QSize(345, 327));
        editor->seScale->setValue(1200);
        EXPECT_EQ(sizeInFile(), QSize(1380, 1308));
        editor->close();
        // Checked while the editor still exists: closing it restores the size, not its
        // destruction.
        EXPECT_EQ(sizeInFile(), QSize(200, 150));
    });
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(sizeInFile(), QSize(200, 150));
}

TEST_F(ThumbnailEditorTest, ThePictureMovesOnlyLeftAndUpWithinItsEdgesAndTheResultFollowsIt)
{
    MainWindow w;
    open(w);
    writeScreenshot();
    editTop(w, [&](ThumbnailEditor* editor) {
        QWidget* picture = editor->imgScreenshot;
        EXPECT_EQ(picture->size(), QSize(600, 500));
        EXPECT_EQ(editor->PictureOffset(), QPoint(0, 0));
        EXPECT_EQ(editor->Result().pixelColor(5, 5), QColor(Qt::white));

        drag(picture, {100, 100}, {150, 140}); // right and down
        EXPECT_EQ(editor->PictureOffset(), QPoint(0, 0));
        EXPECT_EQ(editor->Result().pixelColor(5, 5), QColor(Qt::white));

        drag(picture, {100, 100}, {60, 70}); // left and up
        EXPECT_EQ(editor->PictureOffset(), QPoint(-40, -30));
        // Result pixel (x,y) is now picture pixel (x+40, y+30). So (0,0) shows (40,30), the first
        // red pixel, and (114,108), the last pixel of a 115 x 109 result, shows (154,138), still
        // within the block.
        EXPECT_EQ(editor->Result().pixelColor(0, 0), QColor(Qt::red));
        EXPECT_EQ(editor->Result().pixelColor(114, 108), QColor(Qt::red));

        // Past the far edges: the picture stays where it was.
        drag(picture, {100, 100}, {100 - 1000, 100 - 1000});
        // A step that goes too far is dropped whole and not cut to the edge; cutting would leave
        // (115 - 600, 109 - 500) = (-485, -391).
        EXPECT_EQ(editor->PictureOffset(), QPoint(-40, -30));
        editor->reject();
    });
}

TEST_F(ThumbnailEditorTest, SaveResultWritesAJpegOfTheResultSizeAndTheViewsHearOfIt)
{
    MainWindow w;
    open(w);
    const QString file = writeScreenshot();
    QSignalSpy written(&w, &MainWindow::thumbnailWritten);
    editTop(w, [&](ThumbnailEditor* editor) {
        drag(editor->imgScreenshot, {100, 100}, {60, 70});
        QTest::mouseClick(editor->btSaveResult, Qt::LeftButton);
        EXPECT_EQ(editor->result(), int(QDialog::Accepted));
    });
    QImageReader reader(file);
    // writeScreenshot left a PNG at this very path, so "jpeg" proves that the file was replaced.
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage saved = reader.read();
    EXPECT_EQ(saved.size(), QSize(115, 109));
    // After the drag, (57,54) shows (97,84) of the screenshot, well inside the red block. The
    // limits leave room for the small colour errors of JPEG.
    const QColor middle = saved.pixelColor(57, 54);
    EXPECT_GT(middle.red(), 240);
    EXPECT_LT(middle.green(), 20);
    ASSERT_EQ(written.count(), 1);
    EXPECT_EQ(written.at(0).at(0).toString(), file);
    EXPECT_FALSE(w.Edit().Panel()->imgEdit->pixmap().isNull());
}

TEST_F(ThumbnailEditorTest, TheEditorFollowsANewScreenshotOfItsLink)
{
    MainWindow w;
    open(w);
    const QString file = writeScreenshot();
    editTop(w, [&](ThumbnailEditor* editor) {
        drag(editor->imgScreenshot, {100, 100}, {60, 70});
        QImage larger(900, 800, QImage::Format_RGB32);
        larger.fill(Qt::blue);
        ASSERT_TRUE(larger.save(file, "PNG"));
        // The larger file is already on disk, but a signal for another path must not make the
        // editor reload; only the one for its own path does.
        Q_EMIT w.thumbnailWritten(ThumbnailFolder + "another.jpg");
        EXPECT_EQ(editor->imgScreenshot->size(), QSize(600, 500));
        Q_EMIT w.thumbnailWritten(file);
        EXPECT_EQ(editor->imgScreenshot->size(), QSize(900, 800));
        EXPECT_EQ(editor->PictureOffset(), QPoint(0, 0));
        EXPECT_EQ(editor->Result().pixelColor(0, 0), QColor(Qt::blue));
        editor->reject();
    });
}

TEST_F(ThumbnailEditorTest, NoEditorOpensForAFolderAndAFolderSavesNothing)
{
    MainWindow w;
    open(w);
    int opened = 0;
    w.Modal().ExecDialog = [&](QDialog*) {
        ++opened;
        return int(QDialog::Rejected);
    };
    clickInTree(w, named(w, "Work"));
    QTest::mouseClick(w.Edit().Panel()->btEditScreenshot, Qt::LeftButton);
    QTest::mouseClick(w.Edit().Panel()->imgEdit, Qt::LeftButton);
    Q_EMIT w.Edit().thumbnailEditorRequested();
    EXPECT_EQ(opened, 0);

    const QString file = ThumbnailFolder + "folder.jpg";
    // The window gives no way in for a folder, so the editor is built directly to reach its save
    // button.
    ThumbnailEditor editor(file, true, w.ListPanel().ThumbnailCellSize(), nullptr, &w.WebPageSettings());
    QTest::mouseClick(editor.btSaveResult, Qt::LeftButton);
    EXPECT_FALSE(editor.Saved());
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(ThumbnailEditorTest, ClearUnusedRemovesOnlyThePicturesNoBookmarkUses)
{
    MainWindow w;
    open(w);
    const QStringList kept{ThumbnailFile(PlainLinks["Top"]), FaviconFolder + "B.Example.ico"};
    const QStringList gone{ThumbnailFolder + "nobody.jpg", FaviconFolder + "nobody.ico"};
    // A single "x" is no image, so what is kept can't depend on the contents. Each QFile closes at
    // the end of its turn, which completes the file before the command runs.
    for (const QString& name : kept + gone) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write("x");
    }
    w.action(Command::ClearUnusedPictures)->trigger();
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(name)) << name.toStdString();
    for (const QString& name : gone)
        EXPECT_FALSE(QFile::exists(name)) << name.toStdString();
}

TEST_F(ThumbnailEditorTest, ClearUnusedLeavesEveryCollectionsPicturesAloneWithoutACollectionFile)
{
    MainWindow w;
    SetCollectionFolders(QString()); // no collection file: the shared folders
    // Built after SetCollectionFolders, which decides where FaviconFolder points. No bookmark uses
    // this file, yet it has to survive: without a collection file, the subfolder may belong to
    // another collection.
    const QString other = FaviconFolder + "other/site.example.ico";
    ASSERT_TRUE(QDir().mkpath(FaviconFolder + "other"));
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_TRUE(w.Collection().BookmarkFileName().isEmpty());
    w.action(Command::ClearUnusedPictures)->trigger();
    EXPECT_TRUE(QFile::exists(other));
}

} // namespace
