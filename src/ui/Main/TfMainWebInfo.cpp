// The main window's web-information commands: starting and stopping runs over the
// selection, the statistics window, and keeping the views and the failed lists in step
// with what the runs find.
#include "ui/Main/TfMain.h"

#include "model/BookmarkList.h"
#include "model/VirtualTree.h"
#include "settings/WebPageInfo.h"
#include "store/CategoryStore.h"
#include "store/PVPB.h"
#include "ui/Main/TSearchResultModel.h"
#include "ui/Options/TfOptions.h"
#include "ui/WebInfo/TfStatisticInfo.h"
#include "webinfo/WebInfoRunner.h"
#include "webinfo/WebInfoRuns.h"

#include <QAction>
#include <QDockWidget>

namespace {

// The "Get info" actions and their tags; "Get Screenshot" (tag 1) is wired with the
// screenshot commands.
const struct
{
    // The object name Action() looks the action up by; WireWebInfoCommands also passes it on to
    // SetBuilt.
    const char* Name;
    // 0 stands for "Get all"; any other value is a position in kWebInfoKinds counted from 1.
    int Tag;
} kGetInfoActions[] = {{"actGetAll", 0}, {"aGetTitle", 2},    {"aGetFavicon", 3},
                       {"aCheck", 4},    {"aGetKeywords", 5}, {"aGetDescription", 6}};

// Tags 1..6 name the kinds in the order "Get all" starts them.
TWebInfoKind kindOfTag(int tag)
{
    // Tag 2 reads element 1. Tag 0 must not come here: the subtraction would wrap to a huge index.
    // GetInfoByIndex keeps to this by calling only for an index above 0 and within the array's
    // size.
    return kWebInfoKinds[size_t(tag - 1)];
}

// Whether "Get all" starts `kind`.
bool switchedOn(const TWebPageInfo& info, TWebInfoKind kind)
{
    switch (kind) {
    case TWebInfoKind::Screenshot:
        return info.GetThumbnail();
    case TWebInfoKind::Title:
        return info.GetTitle();
    case TWebInfoKind::Favicon:
        return info.GetFavicon();
    case TWebInfoKind::Check:
        return info.GetCheck();
    case TWebInfoKind::Keywords:
        return info.GetKeyword();
    case TWebInfoKind::Description:
        return info.GetDescription();
    }
    return false;
}

} // namespace

// Needs oPinvault and vPVCategory in place, and runs once per runner: a second call would connect
// the actions again, and one click would then start a command twice.
void TfMain::WireWebInfoCommands()
{
    fWebInfoRunner = std::make_unique<TWebInfoRunner>(vPVCategory);
    connect(fWebInfoRunner.get(), &TWebInfoRunner::resultApplied, this,
            [this](TWebInfoKind, TVirtualNode* node) { WebInfoResultApplied(node); });
    connect(fWebInfoRunner.get(), &TWebInfoRunner::runFinished, this, [this]() {
        ShowInfoResultForm();
        ScheduleUpdateActions();
    });
    connect(&TWebInfoRuns::Instance(), &TWebInfoRuns::activityChanged, this, &TfMain::ScheduleUpdateActions);
    // The tag travels in the action's data, so one handler serves all these actions. The lambda
    // holds the action itself, and actGetAllExecute reads the tag back from it.
    for (const auto& a : kGetInfoActions) {
        QAction* action = Action(QString::fromLatin1(a.Name));
        action->setData(a.Tag);
        SetBuilt(action->objectName());
        connect(action, &QAction::triggered, this, [this, action]() { actGetAllExecute(action); });
    }
    SetBuilt(QStringLiteral("actStopAll"));
    connect(Action(QStringLiteral("actStopAll")), &QAction::triggered, this, &TfMain::actStopAllExecute);
    SetBuilt(QStringLiteral("aInfoStatistic"));
    connect(Action(QStringLiteral("aInfoStatistic")), &QAction::triggered, this,
            &TfMain::aInfoStatisticExecute);
    // A node the store forgets must leave the failed lists too. This handler stays set after
    // FreeWebInfoRunner, which is why ClearUnsuccesfullNodes checks for the runner.
    oPinvault->Store()->OnForgetNode = [this](TVirtualNode* node) { ClearUnsuccesfullNodes(node); };
}

// The order matters. The statistics window goes first, because it was built on the runner's
// statistics and its callbacks hold a plain pointer to the runner. The signals are cut next, so
// that nothing emitted while the runner is torn down reaches this window.
void TfMain::FreeWebInfoRunner()
{
    delete fStatisticInfo;
    if (!fWebInfoRunner)
        return;
    disconnect(fWebInfoRunner.get(), nullptr, this, nullptr);
    disconnect(&TWebInfoRuns::Instance(), nullptr, this, nullptr);
    fWebInfoRunner.reset();
}

// "Get all" waits until no kind is running, while a single kind waits only for its own run. The
// favicon action also needs a selection.
void TfMain::UpdateWebInfoActions()
{
    const TWebInfoRunner* runner = fWebInfoRunner.get();
    if (!runner)
        return;
    const auto idle = [runner](TWebInfoKind kind) { return !runner->Active(kind); };
    Action(QStringLiteral("actGetAll"))->setEnabled(!runner->AnyActive());
    Action(QStringLiteral("aGetTitle"))->setEnabled(idle(TWebInfoKind::Title));
    Action(QStringLiteral("aGetFavicon"))->setEnabled(SelCountNodes() > 0 && idle(TWebInfoKind::Favicon));
    Action(QStringLiteral("aGetKeywords"))->setEnabled(idle(TWebInfoKind::Keywords));
    Action(QStringLiteral("aGetDescription"))->setEnabled(idle(TWebInfoKind::Description));
    Action(QStringLiteral("actStopAll"))->setEnabled(runner->AnyActive());
    UpdateScreenshotActions();
}

// The view used last decides: the list's selected items if it was the bookmark list, otherwise the
// tree's selection. List items whose node is null are left out.
QList<TVirtualNode*> TfMain::WebInfoSelection() const
{
    if (LastUsedTree != elBookmarksView)
        return vPVCategory->GetSortedSelection();
    QList<TVirtualNode*> nodes;
    for (int index : elBookmarks->SelectedIndexes())
        if (TVirtualNode* node = elBookmarks->Node(index))
            nodes << node;
    return nodes;
}

void TfMain::actGetAllExecute(const QAction* action)
{
    GetInfoByIndex(action->data().toInt(), WebInfoSelection());
}

// Index 0 starts each kind switched on in the settings, and none if there are no settings; 1 up to
// the array's size starts that one kind, switched on or not. The upper bound is inclusive because
// the index counts from 1: with six kinds, 6 is valid and reads element 5.
void TfMain::GetInfoByIndex(int index, const QList<TVirtualNode*>& nodes)
{
    if (nodes.isEmpty() || !fWebInfoRunner || index < 0 || index > int(kWebInfoKinds.size()))
        return;
    if (GetWebPageInfo && GetWebPageInfo->GetShowReportStart())
        ShowGetInfoStatisticWindow();
    // A failed list on show would mix the last runs' failures with the new ones.
    if (SearchTypeOther == tThumbnail || SearchTypeOther == tTitle || SearchTypeOther == tFavicon ||
        SearchTypeOther == tDeadCheck)
        SearchResults()->Clear();
    // Screenshots go through GetThumbnails instead of the runner's Start. The node list is
    // captured by reference, so this lambda must not outlive the call.
    const auto start = [this, &nodes](TWebInfoKind kind) {
        if (kind == TWebInfoKind::Screenshot)
            GetThumbnails(nodes);
        else
            fWebInfoRunner->Start(kind, nodes);
    };
    if (index > 0) {
        start(kindOfTag(index));
    } else if (GetWebPageInfo) {
        for (const TWebInfoKind kind : kWebInfoKinds)
            if (switchedOn(*GetWebPageInfo, kind))
                start(kind);
    }
    UpdateActions();
}

void TfMain::actStopAllExecute()
{
    if (fWebInfoRunner)
        fWebInfoRunner->StopAll();
    UpdateActions();
}

void TfMain::aInfoStatisticExecute()
{
    ShowGetInfoStatisticWindow();
}

void TfMain::ShowGetInfoStatisticWindow()
{
    if (!fWebInfoRunner)
        return;
    // The window is built on first use and then shown again, so its callbacks are set once. They
    // capture the runner directly and are valid only as long as it lives.
    if (!fStatisticInfo) {
        TWebInfoRunner* runner = fWebInfoRunner.get();
        fStatisticInfo = new TfStatisticInfo(runner->Statistics(), this);
        fStatisticInfo->IsActive = [runner](TWebInfoKind kind) { return runner->Active(kind); };
        fStatisticInfo->OnStop = [this, runner](TWebInfoKind kind) {
            runner->Stop(kind);
            UpdateActions();
        };
        fStatisticInfo->OnStopAll = [this]() { actStopAllExecute(); };
        fStatisticInfo->OnOptions = [this]() { actOptionsExecute(TfOptions::pgWebInfo); };
        // The handler is tested at the time of the click, so it may be set after the window was
        // built.
        fStatisticInfo->OnViewUnsuccessful = [this](TWebInfoKind kind) {
            if (ShowUnsuccessfulList)
                ShowUnsuccessfulList(kind);
        };
    }
    fStatisticInfo->show();
    // Showing a window that is already visible does not bring it to the front, hence the two
    // further calls.
    fStatisticInfo->raise();
    fStatisticInfo->activateWindow();
}

TfStatisticInfo* TfMain::StatisticInfo() const
{
    return fStatisticInfo;
}

// Runs at the end of each run, but opens the window only when none is active any more: if three
// kinds were started together, the ends of the first two change nothing while the third still
// runs.
void TfMain::ShowInfoResultForm()
{
    if (fWebInfoRunner && GetWebPageInfo && GetWebPageInfo->GetShowReportEnd() && GetWebPageInfo->CanShow() &&
        !fWebInfoRunner->AnyActive())
        ShowGetInfoStatisticWindow();
}

void TfMain::ClearUnsuccesfulList()
{
    if (fWebInfoRunner)
        fWebInfoRunner->Statistics().ClearUnsuccesfulList();
}

void TfMain::ClearUnsuccesfullNodes(TVirtualNode* node)
{
    if (fWebInfoRunner)
        fWebInfoRunner->Statistics().DeleteUnsuccesfullNodes(node);
}

// The list is refreshed only if it can contain the node: its parent folder is focused, or the
// focused node is one IsEmptyNodes accepts, where the parent says nothing about what is listed.
// The node must not be null, since its parent is read.
void TfMain::WebInfoResultApplied(TVirtualNode* node)
{
    const TVirtualNode* listed = vPVCategory->FocusedNode();
    if (listed && (oPinvault->IsEmptyNodes(listed) || listed == node->Parent))
        UpdateNodesOfSelectedCategory(node);
    // Only the record the panel shows, so that a field being typed elsewhere stays.
    if (!pnEdit->isHidden() && EditedNode() == node)
        vChange(LastUsedTree);
}
