#pragma once

#include <QFrame>
#include <QPointer>
#include <QTimer>

class QLabel;

// A balloon hint pointing at one control: a bold title above a message. It appears a
// moment after it is asked for and goes away by itself after a while, or at once with
// HideHint (which the owner calls when it moves or the program loses the focus).
class BalloonHint : public QFrame
{
    Q_OBJECT
public:
    static constexpr int ShowDelay = 50;
    static constexpr int HideDelay = 5000;

    explicit BalloonHint(QWidget* owner);

    // Shows `title` and `text` below `target` after ShowDelay ms, for HideDelay ms. A hint
    // still showing is replaced.
    void ShowHint(QWidget* target, const QString& title, const QString& text);
    void HideHint();

    QString Title() const;
    QString Text() const;
    QWidget* Target() const { return fTarget; }
    // True from ShowHint until the hint is hidden, including the moment before it appears.
    bool IsActive() const { return fShowTimer.isActive() || isVisible(); }

private:
    void Appear();

    QLabel* lbTitle;
    QLabel* lbText;
    QPointer<QWidget> fTarget;
    QTimer fShowTimer;
    QTimer fHideTimer;
};
