/*
 * Draws one numbered picture with a short text beside it; the caller animates it through SetFrame,
 * and a negative frame leaves the panel blank.
 */
#include "ui/Main/TStatusActivityPanel.h"

#include "settings/Language.h"

#include <QPainter>
#include <QPixmap>

TStatusActivityPanel::TStatusActivityPanel(QWidget* parent) : QWidget(parent)
{
    setFixedWidth(200);
}

void TStatusActivityPanel::SetFrame(int frame)
{
    fFrame = frame;
    update();
}

QString TStatusActivityPanel::Text() const
{
    return fFrame < 0 ? QString() : Localized(QStringLiteral("Get webpage info"));
}

void TStatusActivityPanel::paintEvent(QPaintEvent*)
{
    if (fFrame < 0)
        return;
    QPainter painter(this);
    // A panel lower than 16 pixels shrinks the picture. At height 24 the side is 16 and the top
    // offset 4.
    const int side = qMin(16, height());
    const QPixmap frame = QPixmap(QStringLiteral(":/wait/frame%1.svg").arg(fFrame))
                              .scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawPixmap(0, (height() - side) / 2, frame);
    painter.drawText(rect().adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, Text());
}
