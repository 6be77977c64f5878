#pragma once

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QTimer>

class QLabel;

// The small borderless window that keeps the user waiting while work finishes:
// operation 1 stops every web-information run and closes when all have ended,
// operation 2 closes at its first tick.
class PleaseWaitWindow : public QDialog
{
    Q_OBJECT
    Q_CLASSINFO("FormName", "TfPleaseWait")
public:
    explicit PleaseWaitWindow(QWidget* parent = nullptr);

    // The please-wait window in existence, if any: there is never more than one.
    static PleaseWaitWindow* Current();

    void SetOperation(int operation);
    int Operation() const { return fOperation; }
    int Frame() const { return fFrame; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void CloseTimerTimer();
    void IconTimerTimer();

    QLabel* lbWait;
    QLabel* imgWait;
    QList<QPixmap> fFrames;
    QTimer fCloseTimer;
    QTimer fIconTimer;
    int fOperation = 0;
    int fFrame = 0;
};

// Shows the please-wait window for `operation`; modally and until it closes with `wait`.
// Does nothing while one is already shown.
void PleaseWaitForm(int operation, bool wait, QWidget* parent = nullptr);
