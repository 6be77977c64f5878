/*
 * Paints one animation frame with its caption, or nothing while the frame is negative; SetFrame
 * only stores the number and schedules the repaint.
 */
#include "ui/Main/StatusActivityPanel.h"

#include "settings/LanguageFile.h"

#include <QPainter>
#include <QPixmap>

StatusActivityPanel::StatusActivityPanel(QWidget* parent) : QWidget(parent)
{
    setFixedWidth(200);
}

void StatusActivityPanel::SetFrame(int frame)
{
    fFrame = frame;
    update();
}

QString StatusActivityPanel::Text() const
{
    return fFrame < 0 ? QString() : Localized(QStringLiteral("Get webpage info"));
}

void StatusActivityPanel::paintEvent(QPaintEvent*)
{
    if (fFrame < 0)
        return;
    QPainter painter(this);
    // The picture shrinks in a bar lower than 16 pixels. At a height of 22 it is 16 high and
    // starts at 3; the text begins at 20, leaving a gap of 4.
    const int side = qMin(16, height());
    const QPixmap frame = QPixmap(QStringLiteral(":/wait/frame%1.svg").arg(fFrame))
                              .scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawPixmap(0, (height() - side) / 2, frame);
    painter.drawText(rect().adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, Text());
}
