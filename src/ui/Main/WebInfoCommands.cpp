/*
 * Turns the web-information commands into runs of a WebInfoRunner and passes its reports on as
 * signals. A triggered command brings its tag and the selected nodes to GetInfoByIndex, which
 * starts one kind or all the kinds switched on; screenshots take a detour through GetThumbnails,
 * as they need a browser. The statistics window is made on demand and calls back into the runner,
 * so the runner has to outlive it. fSettings.Runs may be null: then no report opens by itself and
 * "Get all" starts nothing.
 */
#include "ui/Main/WebInfoCommands.h"

#include "common/UserPrompt.h"
#include "model/BookmarkRecord.h"
#include "model/CategoryTree.h"
#include "settings/LanguageFile.h"
#include "settings/WebPageInfo.h"
#include "ui/Main/CommandActions.h"
#include "ui/Main/NodeSelection.h"
#include "ui/WebInfo/StatisticsWindow.h"
#include "webinfo/ScreenshotRenderer.h"
#include "webinfo/ThumbnailFile.h"
#include "webinfo/WebInfoRunner.h"
#include "webinfo/WebInfoRuns.h"

#include <QAction>

namespace {

// The "Get info" commands and their tags: tags 1..6 name the kinds in the order "Get all"
// starts them, 0 is "Get all" itself.
const struct
{
    Command Id;
    int Tag;
} kGetInfoActions[] = {{Command::GetAllInfo, 0}, {Command::GetScreenshot, 1}, {Command::GetTitle, 2},
                       {Command::GetFavicon, 3}, {Command::CheckLinks, 4},    {Command::GetKeywords, 5},
                       {Command::GetDescription, 6}};

// Tags count from 1, so tag 2 gives element 1, the title. Tag 0 must not come here: 0 - 1 turned
// into size_t lies far beyond the array. GetInfoByIndex keeps it out.
WebInfoKind kindOfTag(int tag)
{
    return kWebInfoKinds[size_t(tag - 1)];
}

// Whether "Get all" starts `kind`.
bool switchedOn(const WebPageInfo& info, WebInfoKind kind)
{
    switch (kind) {
    case WebInfoKind::Screenshot:
        return info.GetThumbnail();
    case WebInfoKind::Title:
        return info.GetTitle();
    case WebInfoKind::Favicon:
        return info.GetFavicon();
    case WebInfoKind::Check:
        return info.GetCheck();
    case WebInfoKind::Keywords:
        return info.GetKeyword();
    case WebInfoKind::Description:
        return info.GetDescription();
    }
    // Reached only by a value outside the enumerators above; such a kind is not started.
    return false;
}

} // namespace

WebInfoCommands::WebInfoCommands(CategoryTree* tree, CategoryStore* store, WebInfoSettings settings,
                                 const CommandActions& commands, const NodeSelection& selection, QWidget* window)
    : QObject(window), fCommands(commands), fSelection(selection), fWindow(window),
      fRunner(std::make_unique<WebInfoRunner>(tree, store, settings)), fSettings(settings)
{
    // resultApplied goes out for each kind; a screenshot is also announced by its file name,
    // worked out from the record's link, so a node without a record is passed over.
    connect(fRunner.get(), &WebInfoRunner::resultApplied, this, [this](WebInfoKind kind, TreeNode* node) {
        Q_EMIT resultApplied(node);
        if (kind == WebInfoKind::Screenshot && node->Record())
            Q_EMIT thumbnailWritten(ThumbnailFile(node->Record()->Link()));
    });
    connect(fRunner.get(), &WebInfoRunner::runFinished, this, [this]() {
        ShowInfoResultForm();
        Q_EMIT runsChanged();
    });
    connect(&WebInfoRuns::Instance(), &WebInfoRuns::activityChanged, this, &WebInfoCommands::runsChanged);
    for (const auto& a : kGetInfoActions) {
        QAction* getInfo = commands[a.Id];
        getInfo->setData(a.Tag);
        // The selection is read at the click, not when the connection is made.
        connect(getInfo, &QAction::triggered, this,
                [this, tag = a.Tag]() { GetInfoByIndex(tag, fSelection.SelectedNodes()); });
    }
    connect(commands[Command::StopAllInfo], &QAction::triggered, this, &WebInfoCommands::StopAll);
    connect(commands[Command::WebInfoStatistics], &QAction::triggered, this, &WebInfoCommands::ShowStatisticsWindow);
}

// The order matters. The statistics window goes first, because its callbacks hold a bare pointer
// to the runner. Then the signals are cut, so that nothing sent while the runner is destroyed
// reaches this half-destroyed object. The runner goes last.
WebInfoCommands::~WebInfoCommands()
{
    delete fStatisticInfo;
    // Whatever the runs still report goes nowhere: the window is going.
    disconnect(fRunner.get(), nullptr, this, nullptr);
    disconnect(&WebInfoRuns::Instance(), nullptr, this, nullptr);
    fRunner.reset();
}

StatisticsWindow* WebInfoCommands::StatisticInfo() const
{
    return fStatisticInfo;
}

void WebInfoCommands::UpdateActions()
{
    const auto idle = [this](WebInfoKind kind) { return !fRunner->Active(kind); };
    // Only favicon and screenshot are tied to a selection here; the other commands may be enabled
    // without one, and GetInfoByIndex returns at once when it gets no nodes.
    const bool selected = fSelection.SelectedCount() > 0;
    fCommands[Command::GetAllInfo]->setEnabled(!fRunner->AnyActive());
    fCommands[Command::GetTitle]->setEnabled(idle(WebInfoKind::Title));
    fCommands[Command::GetFavicon]->setEnabled(selected && idle(WebInfoKind::Favicon));
    fCommands[Command::GetKeywords]->setEnabled(idle(WebInfoKind::Keywords));
    fCommands[Command::GetDescription]->setEnabled(idle(WebInfoKind::Description));
    fCommands[Command::StopAllInfo]->setEnabled(fRunner->AnyActive());
    fCommands[Command::GetScreenshot]->setEnabled(selected && idle(WebInfoKind::Screenshot));
}

void WebInfoCommands::GetInfoByIndex(int index, const QList<TreeNode*>& nodes)
{
    // Also guards kindOfTag, whose tag must lie between 1 and the number of kinds.
    if (nodes.isEmpty() || index < 0 || index > int(kWebInfoKinds.size()))
        return;
    if (fSettings.Runs && fSettings.Runs->GetShowReportStart())
        ShowStatisticsWindow();
    // Sent before the first start, so listeners can put away the old failures before new ones
    // arrive.
    Q_EMIT runStarting();
    const auto start = [this, &nodes](WebInfoKind kind) {
        if (kind == WebInfoKind::Screenshot)
            GetThumbnails(nodes);
        else
            fRunner->Start(kind, nodes);
    };
    if (index > 0) {
        start(kindOfTag(index));
    } else if (fSettings.Runs) {
        // The kinds start in the order of the array, each with the same nodes.
        for (const WebInfoKind kind : kWebInfoKinds)
            if (switchedOn(*fSettings.Runs, kind))
                start(kind);
    }
    // Sent once after all the starts, so the commands are brought up to date for the whole set.
    Q_EMIT actionsChanged();
}

void WebInfoCommands::GetThumbnails(const QList<TreeNode*>& nodes)
{
    // Asked before the browser check, so a second request during a run ends quietly, without a
    // message.
    if (fRunner->Active(WebInfoKind::Screenshot))
        return;
    if (!HtmlSnapRegister()) {
        Prompt()->ShowMessage(Localized(QStringLiteral("No Chromium browser was found to take screenshots")) +
                              QStringLiteral("!"));
        return;
    }
    fRunner->Start(WebInfoKind::Screenshot, nodes);
}

void WebInfoCommands::StopAll()
{
    fRunner->StopAll();
    Q_EMIT actionsChanged();
}

void WebInfoCommands::ShowStatisticsWindow()
{
    // fStatisticInfo is a QPointer and turns null when the window is destroyed, so the next call
    // makes a new one. While the window exists it is reused with its callbacks.
    if (!fStatisticInfo) {
        WebInfoRunner* runner = fRunner.get();
        fStatisticInfo = new StatisticsWindow(runner->Statistics(), fWindow);
        // The callbacks keep this bare pointer; it stays valid because the destructor deletes the
        // window before the runner.
        fStatisticInfo->IsActive = [runner](WebInfoKind kind) { return runner->Active(kind); };
        fStatisticInfo->OnStop = [this, runner](WebInfoKind kind) {
            runner->Stop(kind);
            Q_EMIT actionsChanged();
        };
        fStatisticInfo->OnStopAll = [this]() { StopAll(); };
        fStatisticInfo->OnOptions = [this]() { Q_EMIT optionsRequested(); };
        fStatisticInfo->OnViewUnsuccessful = [this](WebInfoKind kind) { Q_EMIT failedListRequested(kind); };
    }
    fStatisticInfo->show();
    fStatisticInfo->raise();
    fStatisticInfo->activateWindow();
}

void WebInfoCommands::ShowInfoResultForm()
{
    // Each finished run comes here, but while another kind is still active nothing opens: with
    // title and favicon running, only the end of the later one can show the window.
    if (fSettings.Runs && fSettings.Runs->GetShowReportEnd() && fSettings.Runs->CanShow() && !fRunner->AnyActive())
        ShowStatisticsWindow();
}

void WebInfoCommands::ClearUnsuccessfulList()
{
    fRunner->Statistics().ClearUnsuccessfulList();
}

void WebInfoCommands::ClearUnsuccessfulNodes(TreeNode* node)
{
    fRunner->Statistics().DeleteUnsuccessfulNodes(node);
}
