/*
 * Shows a small animated window while work ends and closes it by polling. PleaseWaitForm creates
 * the window, registers it as the current one and starts the operation; a timer then tests every
 * 100 ms whether the work is done and finishes the dialog. That clears the registration and
 * schedules the deletion, so a new window can follow.
 */
#include "ui/PleaseWait/PleaseWaitWindow.h"

#include "settings/LanguageFile.h"
#include "webinfo/WebInfoRuns.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace {

PleaseWaitWindow* currentWindow = nullptr;

} // namespace

PleaseWaitWindow* PleaseWaitWindow::Current()
{
    return currentWindow;
}

PleaseWaitWindow::PleaseWaitWindow(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("fPleaseWait"));
    setFixedSize(212, 82);
    for (int i = 0; i < 8; ++i)
        fFrames << QPixmap(QStringLiteral(":/wait/frame%1.svg").arg(i))
                       .scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    imgWait = new QLabel(this);
    imgWait->setFixedSize(32, 32);
    imgWait->setPixmap(fFrames.value(0));
    lbWait = new QLabel(Localized(QStringLiteral("Please wait")) + QStringLiteral("..."), this);
    lbWait->setObjectName(QStringLiteral("lbWait"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(imgWait);
    layout->addWidget(lbWait, 1);
    fCloseTimer.setInterval(100);
    fIconTimer.setInterval(100);
    connect(&fCloseTimer, &QTimer::timeout, this, &PleaseWaitWindow::CloseTimerTimer);
    connect(&fIconTimer, &QTimer::timeout, this, &PleaseWaitWindow::IconTimerTimer);
    fIconTimer.start();
    // With the window's own centre at (105, 40), a parent centred at (500, 400) puts the top left
    // corner at (395, 360).
    if (parent)
        move(parent->geometry().center() - rect().center());
}

void PleaseWaitWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(0xF4, 0xF8, 0xFF));
    gradient.setColorAt(1, QColor(0xC8, 0xD8, 0xF0));
    painter.fillRect(rect(), gradient);
    painter.setPen(QColor(0x2B, 0x4D, 0x7A));
    // drawRect with a one-pixel pen reaches one pixel past the width and height, so the rectangle
    // is shrunk to keep the right and bottom edges visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void PleaseWaitWindow::SetOperation(int operation)
{
    fOperation = operation;
    fCloseTimer.start();
    if (operation == 1)
        WebInfoRuns::Instance().StopAll();
}

void PleaseWaitWindow::CloseTimerTimer()
{
    // Operation 1 has to pass both tests in the same tick; an operation other than 1 or 2 does not
    // close the window here.
    const bool finishedWork = fOperation == 2 || (fOperation == 1 && ThreadsIsClosed() &&
                                                  WebInfoRuns::Instance().OccupiedSlots() == 0);
    if (finishedWork) {
        fCloseTimer.stop();
        done(QDialog::Accepted);
    }
}

void PleaseWaitWindow::IconTimerTimer()
{
    fFrame = (fFrame + 1) % 8;
    imgWait->setPixmap(fFrames.value(fFrame));
}

void PleaseWaitForm(int operation, bool wait, QWidget* parent)
{
    if (currentWindow)
        return;
    auto* form = new PleaseWaitWindow(parent);
    currentWindow = form;
    QObject::connect(form, &QDialog::finished, form, [form]() {
        if (currentWindow == form)
            currentWindow = nullptr;
        // Deletion is deferred because the signal comes from the form itself, which is still in
        // use while done() and exec() return.
        form->deleteLater();
    });
    form->SetOperation(operation);
    if (wait)
        form->exec();
    else
        form->show();
}
