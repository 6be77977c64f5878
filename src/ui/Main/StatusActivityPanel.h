#pragma once

#include <QWidget>

// The status bar's second panel: while web information is gathered it shows the current
// frame of the please-wait animation and "Get webpage info" beside it.
class StatusActivityPanel : public QWidget
{
    Q_OBJECT
public:
    explicit StatusActivityPanel(QWidget* parent = nullptr);

    // Frame 0-7 to draw, or -1 for an empty panel.
    void SetFrame(int frame);
    int Frame() const { return fFrame; }
    QString Text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int fFrame = -1;
};
