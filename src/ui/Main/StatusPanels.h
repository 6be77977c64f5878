#pragma once

#include <QObject>
#include <QTimer>

class QLabel;
class QStatusBar;
class StatusActivityPanel;

// The panels of the window's status bar (sbPanel0 to sbPanel3, the second one the activity
// panel sbActivity) and the animation the activity panel shows while web information is
// fetched. It lives as long as the status bar it fills.
class StatusPanels : public QObject
{
    Q_OBJECT
public:
    explicit StatusPanels(QStatusBar* bar);

    // The next of the animation's eight frames.
    void AdvanceActivityFrame();
    // The count of the rows the search in the list found.
    void ShowFoundCount(int count);

    StatusActivityPanel* sbActivity;
    // Runs while any web information is fetched; its "tag" property is the current frame.
    QTimer activityTimer;

private:
    QLabel* fFoundPanel;
};
