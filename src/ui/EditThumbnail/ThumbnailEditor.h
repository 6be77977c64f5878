#pragma once

#include <QDialog>
#include <QImage>
#include <QSize>
#include <QString>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;
class WebPageInfo;

// The thumbnail editor "Edit thumbnail": the link's screenshot at full size in a fixed
// viewing area, dragged with the mouse to choose the part that becomes the thumbnail, the
// result beside it, a scale for the next screenshot and "Save result". The scale changes
// the thumbnail size in "WebPageInfo.ini" only while the editor is open: closing puts back
// the size read at opening, so that a size set by hand outlives the editor.
class ThumbnailEditor : public QDialog
{
    Q_OBJECT
    Q_CLASSINFO("FormName", "TfEditThumbnail")
public:
    // The viewing area of the screenshot, frame included.
    static constexpr int ViewWidth = 272;
    static constexpr int ViewHeight = 221;

    // `file` is the link's thumbnail file, `folder` whether the subject is a folder (whose
    // result is never saved), `cell` the cell size of the bookmark list's thumbnail view,
    // which sizes the part taken, `getScreenshot` the window's command that takes a new
    // screenshot of the link, and `runs` the web-info settings whose screenshot size the
    // scale sets (null: the base size, nothing set).
    ThumbnailEditor(const QString& file, bool folder, const QSize& cell, QAction* getScreenshot,
                    WebPageInfo* runs, QWidget* parent = nullptr);
    ~ThumbnailEditor() override;

    // Loads the thumbnail file again and shows it from its top-left corner.
    void LoadPicture();
    // A thumbnail was written: reloads when it is this editor's file.
    void ThumbnailWritten(const QString& file);
    // Writes the result over the thumbnail file and closes; false, the editor staying
    // open, when it could not be written. Nothing happens for a folder.
    bool btSaveResultClick();
    // Whether "Save result" wrote the file.
    bool Saved() const { return fSaved; }
    // The picture's place in the viewing area (0,0 or negative).
    QPoint PictureOffset() const;
    // The result as built now.
    const QImage& Result() const { return mBit; }

    QGroupBox* gbOriginal;
    QGroupBox* gbResult;
    QFrame* pnScreenshot;
    QLabel* imgScreenshot;
    QLabel* imgResult;
    QLabel* Label1;
    QSpinBox* seScale;
    QToolButton* btGetScreenshot;
    QPushButton* btSaveResult;

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void seScaleChange(int scale);
    void RestoreSize();
    void BuildResult();

    int SX = 0;
    int SY = 0;
    int LX = 0;
    int LY = 0;
    QImage mBit;
    QImage MYBMP;
    QString ffilename;
    bool ffolder;
    QSize fCell;
    WebPageInfo* fRuns;
    QWidget* fViewport;
    int fOpenWidth;
    int fOpenHeight;
    bool fSaved = false;
    bool fScaled = false;
};
