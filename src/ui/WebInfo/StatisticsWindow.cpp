/*
 * Shows the progress of web-information runs, one row per kind plus totals, from a statistics
 * object it only reads. The constructor builds the controls from kRows, then translates them and
 * restores the stored place; the hooks can be set afterwards. Showing the window refreshes it and
 * starts a 200 ms timer whose ticks call Refresh, and closing stops the timer, stores the place
 * and deletes the window. The statistics are held by reference and must outlive it.
 */
#include "ui/WebInfo/StatisticsWindow.h"

#include "common/Globals.h"
#include "common/INI.h"
#include "settings/LanguageFile.h"
#include "settings/ProgramSettings.h"
#include "settings/FormTranslations.h"
#include "webinfo/WebInfoStatistics.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One row of the window, top to bottom; the object names are those the translation
// table of the window knows.
struct RowDesign
{
    // Also the index into fRows, so the order of the rows here is independent of the order of the
    // enumerators.
    WebInfoKind Kind;
    const char* Name; // suffix of the row's control names
    const char* CaptionObject;
    const char* Caption;
    const char* StopObject;
    const char* Heading; // of the unsuccessful list in the result view
};

// Each kind needs exactly one row: a kind left out would have null controls in fRows, which
// RefreshRow dereferences, and a second row for a kind would overwrite the pointers of the first.
constexpr RowDesign kRows[] = {
    {WebInfoKind::Screenshot, "Screenshot", "lbScreenshot", "Screenshots:", "aStopScreenshot",
     "Failed to get screenshots"},
    {WebInfoKind::Title, "Titles", "lbTitles", "Titles:", "aStopTitles", "Failed to get page titles"},
    {WebInfoKind::Description, "Description", "lbDescription", "Descriptions:", "aStopDescription",
     "Failed to get page description"},
    {WebInfoKind::Keywords, "Keywords", "lbKeywords", "Keywords:", "aStopKeywords",
     "Failed to get page keywords"},
    {WebInfoKind::Favicon, "Favicons", "lbFavicons", "Favicons:", "aStopFavicon", "Failed to get favicons"},
    {WebInfoKind::Check, "Checked", "lbChecked", "Checked:", "aStopCheck", "Unsuccessful checked links"},
};

const RowDesign& design(WebInfoKind kind)
{
    for (const RowDesign& d : kRows)
        if (d.Kind == kind)
            return d;
    // Reaching this point is undefined behaviour, so a new WebInfoKind has to get its row in kRows
    // before UnsuccessfulHeading is called with it.
    Q_UNREACHABLE();
}

const QString kSection = QStringLiteral("STATISTICINFO");

// Flat buttons that read as links: blue, underlined under the mouse.
const QString kLinkStyle = QStringLiteral("QPushButton { border: none; color: blue; text-align: left; }"
                                          "QPushButton:hover { text-decoration: underline; }"
                                          "QPushButton:disabled { color: palette(mid); }");

QPushButton* linkButton(const QString& name, QWidget* parent)
{
    auto* link = new QPushButton(parent);
    link->setObjectName(name);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(kLinkStyle);
    return link;
}

// The filled part of a bar in `color`; the style's own without one.
QString chunkStyle(const char* color)
{
    // An empty sheet removes an earlier colour, which is how a bar returns from red or yellow to
    // normal.
    return color ? QStringLiteral("QProgressBar::chunk { background-color: %1; }").arg(QLatin1String(color))
                 : QString();
}

QProgressBar* gauge(const QString& name, const char* chunkColor, QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setTextVisible(false);
    bar->setStyleSheet(chunkStyle(chunkColor));
    return bar;
}

// A bar of `maximum` at `position`, clamped; an empty maximum shows an empty bar, never
// the busy indicator that a range of nothing would show.
void setProgress(QProgressBar* bar, int maximum, int position)
{
    // A maximum of 0 becomes the range 0 to 1 with value 0. With a maximum of 10, a position of 12
    // is held at 10, because QProgressBar ignores a value outside its range.
    bar->setRange(0, qMax(maximum, 1));
    bar->setValue(qBound(0, position, qMax(maximum, 0)));
}

const char* stateName(StatisticsWindow::ProgressState state)
{
    switch (state) {
    case StatisticsWindow::ProgressState::Normal:
        return "normal";
    case StatisticsWindow::ProgressState::Error:
        return "error";
    case StatisticsWindow::ProgressState::Warning:
        return "warning";
    }
    return "normal";
}

const char* stateColor(StatisticsWindow::ProgressState state)
{
    switch (state) {
    case StatisticsWindow::ProgressState::Normal:
        return nullptr;
    case StatisticsWindow::ProgressState::Error:
        return "#d03030";
    case StatisticsWindow::ProgressState::Warning:
        return "#e0b000";
    }
    return nullptr;
}

} // namespace

QString UnsuccessfulHeading(WebInfoKind kind)
{
    return Localized(QString::fromLatin1(design(kind).Heading));
}

StatisticsWindow::StatisticsWindow(const WebInfoStatistics& statistics, QWidget* parent)
    : QWidget(parent, Qt::Tool), fStatistics(statistics), fRefreshTimer(this)
{
    setObjectName(QStringLiteral("fStatisticInfo"));
    // The window has to be created with new, and pointers to it dangle once it has closed and been
    // deleted.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Webpage statistics"));
    CreateControls();
    // ChangeLanguage is given the whole window, so the controls have to exist by now.
    ChangeLanguage(this);
    ProgramSettings place;
    place.Load(IniFile(ProgramOptions));
    move(place.StatisticLeft, place.StatisticTop);
    // Only the interval is set here; showEvent starts the timer, so a window not yet shown does no
    // polling.
    fRefreshTimer.setInterval(200);
    connect(&fRefreshTimer, &QTimer::timeout, this, &StatisticsWindow::Refresh);
}

void StatisticsWindow::CreateControls()
{
    auto* grid = new QGridLayout;
    const auto heading = [this, grid](const char* name, const char* text, int column) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setObjectName(QString::fromLatin1(name));
        grid->addWidget(label, 0, column);
    };
    heading("lbSelected", "Selected", 2);
    heading("lbOK", "OK", 3);
    heading("lbUnsuccesfull", "Unsuccessful", 4);
    int line = 1;
    for (const RowDesign& d : kRows) {
        const QString name = QString::fromLatin1(d.Name);
        auto* caption = new QLabel(QString::fromLatin1(d.Caption), this);
        caption->setObjectName(QString::fromLatin1(d.CaptionObject));
        // The slot is chosen by the kind's value, as in row(), while the grid line follows the
        // order of kRows.
        TRow& r = fRows[size_t(d.Kind)];
        r.Bar = gauge(QStringLiteral("pb") + name, nullptr, this);
        r.Selected = new QLabel(this);
        r.Selected->setObjectName(QStringLiteral("lbSelected") + name);
        r.OK = new QLabel(this);
        r.OK->setObjectName(QStringLiteral("lbOK") + name);
        r.Unsuccessful = linkButton(QStringLiteral("lbUnsuccessful") + name, this);
        r.Stop = new QPushButton(QStringLiteral("Stop"), this);
        r.Stop->setObjectName(QString::fromLatin1(d.StopObject));
        // Copied by value into both lambdas, which run long after this loop has ended.
        const WebInfoKind kind = d.Kind;
        connect(r.Unsuccessful, &QPushButton::clicked, this, [this, kind]() {
            // The hook is looked up at the click, so it may be set or changed after construction;
            // an empty one is skipped, as calling it would throw std::bad_function_call.
            if (OnViewUnsuccessful)
                OnViewUnsuccessful(kind);
        });
        connect(r.Stop, &QPushButton::clicked, this, [this, kind]() {
            if (OnStop)
                OnStop(kind);
            Refresh();
        });
        grid->addWidget(caption, line, 0);
        grid->addWidget(r.Bar, line, 1);
        grid->addWidget(r.Selected, line, 2);
        grid->addWidget(r.OK, line, 3);
        grid->addWidget(r.Unsuccessful, line, 4);
        grid->addWidget(r.Stop, line, 5);
        ++line;
    }
    auto* total = new QLabel(QStringLiteral("Total links:"), this);
    total->setObjectName(QStringLiteral("lbTotal"));
    fTotal = gauge(QStringLiteral("pbTotal"), nullptr, this);
    fTotalOK = gauge(QStringLiteral("pbTotalOK"), "#30a030", this);
    fTotalUnsuccessful = gauge(QStringLiteral("pbTotalUnsuccessful"), "#d03030", this);
    grid->addWidget(total, line, 0);
    grid->addWidget(fTotal, line, 1);
    grid->addWidget(fTotalOK, line + 1, 1);
    grid->addWidget(fTotalUnsuccessful, line + 2, 1);

    fOptions = linkButton(QStringLiteral("lbOptions"), this);
    fOptions->setText(QStringLiteral("Options..."));
    connect(fOptions, &QPushButton::clicked, this, [this]() {
        if (OnOptions)
            OnOptions();
    });
    auto* stopAll = new QPushButton(QStringLiteral("Stop all"), this);
    stopAll->setObjectName(QStringLiteral("btStopAll"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("btClose"));
    connect(stopAll, &QPushButton::clicked, this, [this]() {
        if (OnStopAll)
            OnStopAll();
        Refresh();
    });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(fOptions);
    buttons->addStretch();
    buttons->addWidget(stopAll);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

StatisticsWindow::ProgressState StatisticsWindow::progressState(int errors, int OKs)
{
    if (errors == 0)
        return ProgressState::Normal;
    // With 3 errors, 2 successes give Error and 3 give Warning, since a tie is not more.
    return errors > OKs ? ProgressState::Error : ProgressState::Warning;
}

void StatisticsWindow::ProgressColor(int errors, int OKs, QProgressBar* bar)
{
    const ProgressState state = progressState(errors, OKs);
    // On a fresh bar the property is unset and reads as an empty string, which differs from each
    // state name, so the first call styles the bar.
    const QLatin1String name(stateName(state));
    // Restyling on every refresh would make the bar flicker.
    if (bar->property("state").toString() == name)
        return;
    bar->setProperty("state", name);
    bar->setStyleSheet(chunkStyle(stateColor(state)));
}

void StatisticsWindow::Refresh()
{
    for (const WebInfoKind kind : kWebInfoKinds)
        RefreshRow(kind);
    RefreshTotals();
}

void StatisticsWindow::RefreshRow(WebInfoKind kind)
{
    const TRow& r = row(kind);
    const int selected = fStatistics.TotalSelected(kind);
    const int ok = fStatistics.OK(kind);
    const int failed = int(fStatistics.Unsuccessful(kind).size());
    // Failures count as progress: with 10 selected, 6 found and 1 failed the bar stands at 7 and
    // is coloured as a warning.
    setProgress(r.Bar, selected, ok + failed);
    ProgressColor(failed, ok, r.Bar);
    r.Selected->setText(QString::number(selected));
    r.OK->setText(QString::number(ok));
    // Without failures the link is blank and disabled, so a click cannot ask for an empty list.
    r.Unsuccessful->setText(failed > 0 ? QString::number(failed) + QStringLiteral("  view...") : QString());
    r.Unsuccessful->setEnabled(failed > 0);
    r.Stop->setEnabled(IsActive && IsActive(kind));
}

void StatisticsWindow::RefreshTotals()
{
    int selected = 0, ok = 0, progress = 0;
    for (const WebInfoKind kind : kWebInfoKinds) {
        selected += fStatistics.TotalSelected(kind);
        ok += fStatistics.OK(kind);
        progress += fStatistics.OK(kind) + int(fStatistics.Unsuccessful(kind).size());
    }
    // The three bars share one maximum, so their lengths compare directly: 20 selected, 9 found
    // and 3 failed give 12, 9 and 3 of 20.
    setProgress(fTotal, selected, progress);
    setProgress(fTotalOK, selected, ok);
    setProgress(fTotalUnsuccessful, selected, progress - ok);
}

void StatisticsWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The timer first fires after 200 ms, so without this call old or empty figures would show
    // until then.
    Refresh();
    fRefreshTimer.start();
}

void StatisticsWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StatisticsWindow::closeEvent(QCloseEvent* event)
{
    fRefreshTimer.stop();
    IniFile ini(ProgramOptions);
    // pos() counts the window frame just as the constructor's move() does, so the window comes
    // back to the same spot.
    ini.WriteInteger(kSection, QStringLiteral("LEFT"), pos().x());
    ini.WriteInteger(kSection, QStringLiteral("TOP"), pos().y());
    QWidget::closeEvent(event);
}
