/*
 * Drives a small two-label window with two single-shot timers. ShowHint fills the labels and
 * starts the first timer, whose timeout runs Appear; that places the window under its target and
 * starts the second, whose timeout hides it. HideHint stops both timers, so ShowHint calls it
 * first and no timeout left from an earlier hint can cut the new one short.
 */
#include "ui/Password/BalloonHint.h"

#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>

BalloonHint::BalloonHint(QWidget* owner)
    : QFrame(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("TBalloonHint"));
    setFrameShape(QFrame::Box);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);

    lbTitle = new QLabel(this);
    QFont bold = lbTitle->font();
    bold.setBold(true);
    lbTitle->setFont(bold);
    lbText = new QLabel(this);
    lbText->setTextFormat(Qt::PlainText);
    lbTitle->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(lbTitle);
    layout->addWidget(lbText);

    fShowTimer.setSingleShot(true);
    fShowTimer.setInterval(ShowDelay);
    connect(&fShowTimer, &QTimer::timeout, this, &BalloonHint::Appear);
    fHideTimer.setSingleShot(true);
    fHideTimer.setInterval(HideDelay);
    connect(&fHideTimer, &QTimer::timeout, this, &BalloonHint::HideHint);
    // The hint is a window of its own, so it has to be hidden when the program stops being active.
    // Passing `this` as the context ends the connection when the hint is destroyed.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            HideHint();
    });
}

void BalloonHint::ShowHint(QWidget* target, const QString& title, const QString& text)
{
    HideHint();
    fTarget = target;
    lbTitle->setText(title);
    lbText->setText(text);
    fShowTimer.start();
}

void BalloonHint::HideHint()
{
    fShowTimer.stop();
    fHideTimer.stop();
    hide();
}

QString BalloonHint::Title() const
{
    return lbTitle->text();
}

QString BalloonHint::Text() const
{
    return lbText->text();
}

void BalloonHint::Appear()
{
    // The target may be hidden or destroyed during the delay; fTarget is a QPointer and is then
    // null.
    if (!fTarget || !fTarget->isVisible())
        return;
    adjustSize();
    // Below the control, starting at its middle, as a balloon points at what it is about.
    move(fTarget->mapToGlobal(QPoint(fTarget->width() / 2, fTarget->height())));
    show();
    raise();
    fHideTimer.start();
}
