/*
 * Shows a link's picture in a fixed viewing area and cuts the thumbnail from the part the user
 * drags into place. LoadPicture reads the file and sets the drag limits, eventFilter moves the
 * label within them, and both end in BuildResult, which redraws mBit from the label's position;
 * btSaveResultClick writes that image over the file. The scale box takes another path: it writes a
 * size into fRuns for later screenshots, and RestoreSize puts the opening size back when the
 * dialog finishes or is destroyed. fRuns is not owned and must outlive the dialog.
 */
#include "ui/EditThumbnail/ThumbnailEditor.h"

#include "common/UserPrompt.h"
#include "settings/LanguageFile.h"
#include "settings/FormTranslations.h"
#include "settings/WebPageInfo.h"
#include "webinfo/ThumbnailFile.h"

#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The thumbnail size the scale multiplies.
constexpr int kBaseWidth = 115;
constexpr int kBaseHeight = 109;
constexpr int kJpegQuality = 100;

} // namespace

ThumbnailEditor::ThumbnailEditor(const QString& file, bool folder, const QSize& cell, QAction* getScreenshot,
                                 WebPageInfo* runs, QWidget* parent)
    : QDialog(parent), ffilename(file), ffolder(folder), fCell(cell), fRuns(runs)
{
    setObjectName(QStringLiteral("fEditThumbnail"));
    setWindowTitle(QStringLiteral("Edit thumbnail"));
    // The size read here serves twice: it fixes the size of the result, which later scale changes
    // leave alone, and it is what RestoreSize writes back.
    fOpenWidth = fRuns ? fRuns->GetScreenWidth() : kBaseWidth;
    fOpenHeight = fRuns ? fRuns->GetScreeHeight() : kBaseHeight;

    gbOriginal = new QGroupBox(QStringLiteral("Web page screenshot"), this);
    gbOriginal->setObjectName(QStringLiteral("gbOriginal"));
    pnScreenshot = new QFrame(gbOriginal);
    pnScreenshot->setObjectName(QStringLiteral("pnScreenshot"));
    pnScreenshot->setFrameStyle(QFrame::Box | QFrame::Plain);
    pnScreenshot->setLineWidth(1);
    pnScreenshot->setFixedSize(ViewWidth, ViewHeight);
    // The picture is clipped by the inner area, so it never covers the frame.
    fViewport = new QWidget(pnScreenshot);
    fViewport->setGeometry(pnScreenshot->contentsRect());
    imgScreenshot = new QLabel(fViewport);
    imgScreenshot->setObjectName(QStringLiteral("imgScreenshot"));
    imgScreenshot->setCursor(Qt::SizeAllCursor);
    imgScreenshot->installEventFilter(this);
    Label1 = new QLabel(QStringLiteral("Scale"), gbOriginal);
    Label1->setObjectName(QStringLiteral("Label1"));
    seScale = new QSpinBox(gbOriginal);
    seScale->setObjectName(QStringLiteral("seScale"));
    seScale->setRange(100, 1200);
    seScale->setSingleStep(100);
    seScale->setValue(100);
    seScale->setSuffix(QStringLiteral(" %"));
    Label1->setBuddy(seScale);
    // Connected after the starting value is set, so that building the dialog does not count as a
    // scale change and fScaled stays false.
    connect(seScale, &QSpinBox::valueChanged, this, &ThumbnailEditor::seScaleChange);
    btGetScreenshot = new QToolButton(gbOriginal);
    btGetScreenshot->setObjectName(QStringLiteral("btGetScreenshot"));
    btGetScreenshot->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    if (getScreenshot)
        btGetScreenshot->setDefaultAction(getScreenshot);
    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(Label1);
    scaleRow->addWidget(seScale);
    scaleRow->addStretch();
    scaleRow->addWidget(btGetScreenshot);
    auto* original = new QVBoxLayout(gbOriginal);
    original->addWidget(pnScreenshot);
    original->addLayout(scaleRow);

    gbResult = new QGroupBox(QStringLiteral("Result"), this);
    gbResult->setObjectName(QStringLiteral("gbResult"));
    imgResult = new QLabel(gbResult);
    imgResult->setObjectName(QStringLiteral("imgResult"));
    imgResult->setFixedSize(fOpenWidth, fOpenHeight);
    btSaveResult = new QPushButton(QStringLiteral("Save result"), gbResult);
    btSaveResult->setObjectName(QStringLiteral("btSaveResult"));
    // Keeps Enter in the scale box from pressing this button and overwriting the file.
    btSaveResult->setAutoDefault(false);
    connect(btSaveResult, &QPushButton::clicked, this, &ThumbnailEditor::btSaveResultClick);
    auto* result = new QVBoxLayout(gbResult);
    result->addWidget(imgResult, 0, Qt::AlignHCenter);
    result->addStretch();
    result->addWidget(btSaveResult);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(gbOriginal);
    layout->addWidget(gbResult);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Must exist before LoadPicture, whose BuildResult paints into it.
    mBit = QImage(fOpenWidth, fOpenHeight, QImage::Format_RGB32);
    ChangeLanguage(this);
    LoadPicture();
}

void ThumbnailEditor::LoadPicture()
{
    // A missing or unreadable file gives a null image of size 0 by 0: the limits turn positive, so
    // nothing can be dragged, and the result is plain white.
    MYBMP = QFileInfo(ffilename).isFile() ? QImageReader(ffilename).read() : QImage();
    imgScreenshot->setPixmap(QPixmap::fromImage(MYBMP));
    imgScreenshot->resize(MYBMP.size());
    imgScreenshot->move(0, 0);
    // A picture 1024 wide in an area 270 wide gives LX = -754. A picture no larger than the area
    // gives zero or more, and eventFilter then never moves it on that axis.
    LX = fViewport->width() - MYBMP.width();
    LY = fViewport->height() - MYBMP.height();
    BuildResult();
}

void ThumbnailEditor::ThumbnailWritten(const QString& file)
{
    if (file == ffilename)
        LoadPicture();
}

QPoint ThumbnailEditor::PictureOffset() const
{
    return imgScreenshot->pos();
}

void ThumbnailEditor::seScaleChange(int scale)
{
    if (!fRuns)
        return;
    fScaled = true;
    // At 150 % the size becomes 173 by 164, from 172.5 and 163.5 rounded away from zero.
    fRuns->SetScreenWidth(int(std::lround(scale / 100.0 * kBaseWidth)));
    fRuns->SetScreenHeight(int(std::lround(scale / 100.0 * kBaseHeight)));
}

void ThumbnailEditor::BuildResult()
{
    // The part taken is as wide as a cell of the thumbnail view and keeps the cell's
    // proportion turned on its side.
    const int width = fCell.width();
    // A cell of 120 by 150 takes a part 120 wide and 120 * 120 / 150 = 96 high. A cell height of 0
    // takes nothing, which avoids the division.
    const int height = fCell.height() > 0 ? int(std::lround(double(width) * width / fCell.height())) : 0;
    mBit.fill(Qt::white);
    if (!MYBMP.isNull() && width > 0 && height > 0) {
        QPainter painter(&mBit);
        // The negated offset is the picture point at the area's corner: with the label at (-40,
        // -25) the part starts at (40, 25). It is drawn unscaled, so mBit clips what is larger and
        // stays white where the part is smaller.
        painter.drawImage(QPoint(0, 0), MYBMP, QRect(-PictureOffset(), QSize(width, height)));
    }
    imgResult->setPixmap(QPixmap::fromImage(mBit));
}

bool ThumbnailEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != imgScreenshot)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            SX = int(mouse->position().x());
            SY = int(mouse->position().y());
            return true;
        }
    } else if (event->type() == QEvent::MouseMove) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() & Qt::LeftButton) {
            QPoint place = imgScreenshot->pos();
            // Mouse positions are relative to the label, which itself moves, so the distance from
            // the grabbed point is added to the label's place. With the label at -10, grabbed at
            // 50 and the mouse now at 45, left is -15.
            const int left = place.x() + int(mouse->position().x()) - SX;
            const int top = place.y() + int(mouse->position().y()) - SY;
            // Never right of or below the area's corner, never past the picture's far edges.
            if (left < 0 && left > LX)
                place.setX(left);
            if (top < 0 && top > LY)
                place.setY(top);
            imgScreenshot->move(place);
            BuildResult();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool ThumbnailEditor::btSaveResultClick()
{
    if (ffolder)
        return false;
    QImage picture(mBit.size(), QImage::Format_RGB32);
    QPainter(&picture).drawImage(0, 0, mBit);
    if (!SaveThumbnail(picture, ffilename, kJpegQuality)) {
        Prompt()->ShowError(Localized(QStringLiteral("The thumbnail could not be saved")));
        return false;
    }
    fSaved = true;
    // Ends in done(), which puts the screenshot size back.
    accept();
    return true;
}

ThumbnailEditor::~ThumbnailEditor()
{
    // Covers a dialog destroyed without done(); after done() it writes the same two values again.
    RestoreSize();
}

void ThumbnailEditor::done(int result)
{
    RestoreSize();
    QDialog::done(result);
}

void ThumbnailEditor::RestoreSize()
{
    // Written only when the scale changed it, so that an editor merely opened writes nothing.
    if (!fRuns || !fScaled)
        return;
    fRuns->SetScreenWidth(fOpenWidth);
    fRuns->SetScreenHeight(fOpenHeight);
}
