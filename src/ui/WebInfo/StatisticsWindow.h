#pragma once

#include "webinfo/WebInfoKind.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class WebInfoStatistics;

// The heading the result view shows above the unsuccessful list of `kind`, localised.
QString UnsuccessfulHeading(WebInfoKind kind);

// The non-modal "Webpage statistics" window: per kind of web-info run the links selected,
// found and failed with a progress bar and a stop button, and the totals. It reads the
// statistics five times a second and freshly on showing; what it may not know itself
// (whether a run is active, stopping, showing a failed list) it asks through its hooks.
// Deletes itself when closed, after storing its place in "settings.ini".
class StatisticsWindow : public QWidget
{
    Q_OBJECT
    Q_CLASSINFO("FormName", "TfStatisticInfo")
public:
    explicit StatisticsWindow(const WebInfoStatistics& statistics, QWidget* parent = nullptr);

    // Whether a run of the kind is active; none is without it.
    std::function<bool(WebInfoKind)> IsActive;
    std::function<void(WebInfoKind)> OnStop;
    std::function<void()> OnStopAll;
    // The "N  view..." link of a row was clicked.
    std::function<void(WebInfoKind)> OnViewUnsuccessful;
    // The "Options..." link was clicked.
    std::function<void()> OnOptions;

    // Reads the statistics into every row and the totals.
    void Refresh();

    // The states a progress bar shows, readable as its "state" property.
    enum class ProgressState
    {
        Normal,
        Error,
        Warning
    };
    // Normal without failures, error when failures outnumber successes, warning otherwise.
    static ProgressState progressState(int errors, int OKs);
    static void ProgressColor(int errors, int OKs, QProgressBar* bar);

    QProgressBar* Bar(WebInfoKind kind) const { return row(kind).Bar; }
    QLabel* SelectedLabel(WebInfoKind kind) const { return row(kind).Selected; }
    QLabel* OKLabel(WebInfoKind kind) const { return row(kind).OK; }
    QPushButton* UnsuccessfulLink(WebInfoKind kind) const { return row(kind).Unsuccessful; }
    QPushButton* StopButton(WebInfoKind kind) const { return row(kind).Stop; }
    QProgressBar* TotalBar() const { return fTotal; }
    QProgressBar* TotalOKBar() const { return fTotalOK; }
    QProgressBar* TotalUnsuccessfulBar() const { return fTotalUnsuccessful; }
    QPushButton* OptionsLink() const { return fOptions; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct TRow
    {
        QProgressBar* Bar = nullptr;
        QLabel* Selected = nullptr;
        QLabel* OK = nullptr;
        QPushButton* Unsuccessful = nullptr;
        QPushButton* Stop = nullptr;
    };
    const TRow& row(WebInfoKind kind) const { return fRows[size_t(kind)]; }
    void CreateControls();
    void RefreshRow(WebInfoKind kind);
    void RefreshTotals();

    const WebInfoStatistics& fStatistics;
    TRow fRows[kWebInfoKinds.size()];
    QProgressBar* fTotal = nullptr;
    QProgressBar* fTotalOK = nullptr;
    QProgressBar* fTotalUnsuccessful = nullptr;
    QPushButton* fOptions = nullptr;
    QTimer fRefreshTimer;
};
