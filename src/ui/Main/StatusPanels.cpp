/*
 * Fills the status bar with its fixed-width panels and runs the activity animation. WebInfoRuns
 * starts and stops the timer through activityChanged, and each timeout moves the activity panel
 * one frame on.
 */
#include "ui/Main/StatusPanels.h"

#include "settings/LanguageFile.h"
#include "ui/Main/StatusActivityPanel.h"
#include "webinfo/WebInfoRuns.h"

#include <QLabel>
#include <QStatusBar>

StatusPanels::StatusPanels(QStatusBar* bar) : QObject(bar), activityTimer(this)
{
    // The index only names the panel; its place comes from the order of the addWidget calls, so
    // the activity panel must be added between 0 and 2.
    const auto addPanel = [bar](int index, int width) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("sbPanel%1").arg(index));
        panel->setFixedWidth(width);
        bar->addWidget(panel);
        return panel;
    };
    addPanel(0, 400);
    sbActivity = new StatusActivityPanel(bar);
    sbActivity->setObjectName(QStringLiteral("sbActivity"));
    bar->addWidget(sbActivity);
    fFoundPanel = addPanel(2, 150);
    addPanel(3, 50);
    activityTimer.setInterval(150);
    activityTimer.setProperty("tag", 0);
    connect(&activityTimer, &QTimer::timeout, this, &StatusPanels::AdvanceActivityFrame);
    connect(&WebInfoRuns::Instance(), &WebInfoRuns::activityChanged, this, [this](bool active) {
        if (active) {
            activityTimer.start();
        } else {
            activityTimer.stop();
            // Stopping the timer would leave the last frame standing, so the panel is emptied too.
            // The "tag" property is kept, and the next run goes on from there.
            sbActivity->SetFrame(-1);
        }
    });
}

void StatusPanels::AdvanceActivityFrame()
{
    // Wraps from 7 to 0. At 150 ms a step, one round takes 1.2 seconds.
    const int tag = (activityTimer.property("tag").toInt() + 1) % 8;
    activityTimer.setProperty("tag", tag);
    sbActivity->SetFrame(tag);
}

void StatusPanels::ShowFoundCount(int count)
{
    fFoundPanel->setText(Localized(QStringLiteral("Found: ")) + QString::number(count));
}
