// The main window's web-information commands: starting and stopping runs over the
// selection, the statistics window, and keeping the views and the failed lists in step
// with what the runs find.
#include "ui/Main/MainWindow.h"

#include "model/BookmarkList.h"
#include "model/CategoryTree.h"
#include "settings/WebPageInfo.h"
#include "store/CategoryStore.h"
#include "store/BookmarkCollection.h"
#include "ui/Main/SearchResultModel.h"
#include "ui/Options/OptionsDialog.h"
#include "ui/WebInfo/StatisticsWindow.h"
#include "webinfo/WebInfoRunner.h"
#include "webinfo/WebInfoRuns.h"

#include <QAction>
#include <QDockWidget>

namespace {

// The "Get info" actions and their tags; "Get Screenshot" (tag 1) is wired with the
// screenshot commands.
const struct
{
    const char* Name;
    int Tag;
} kGetInfoActions[] = {{"actGetAll", 0}, {"aGetTitle", 2},    {"aGetFavicon", 3},
                       {"aCheck", 4},    {"aGetKeywords", 5}, {"aGetDescription", 6}};

// Tags 1..6 name the kinds in the order "Get all" starts them.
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
    return false;
}

} // namespace

void MainWindow::WireWebInfoCommands()
{
    fWebInfoRunner = std::make_unique<WebInfoRunner>(categoryTree);
    connect(fWebInfoRunner.get(), &WebInfoRunner::resultApplied, this,
            [this](WebInfoKind, TreeNode* node) { WebInfoResultApplied(node); });
    connect(fWebInfoRunner.get(), &WebInfoRunner::runFinished, this, [this]() {
        ShowInfoResultForm();
        ScheduleUpdateActions();
    });
    connect(&WebInfoRuns::Instance(), &WebInfoRuns::activityChanged, this, &MainWindow::ScheduleUpdateActions);
    for (const auto& a : kGetInfoActions) {
        QAction* action = Action(QString::fromLatin1(a.Name));
        action->setData(a.Tag);
        SetBuilt(action->objectName());
        connect(action, &QAction::triggered, this, [this, action]() { actGetAllExecute(action); });
    }
    SetBuilt(QStringLiteral("actStopAll"));
    connect(Action(QStringLiteral("actStopAll")), &QAction::triggered, this, &MainWindow::actStopAllExecute);
    SetBuilt(QStringLiteral("aInfoStatistic"));
    connect(Action(QStringLiteral("aInfoStatistic")), &QAction::triggered, this,
            &MainWindow::aInfoStatisticExecute);
    oPinvault->Store()->OnForgetNode = [this](TreeNode* node) { ClearUnsuccessfulNodes(node); };
}

void MainWindow::FreeWebInfoRunner()
{
    delete fStatisticInfo;
    if (!fWebInfoRunner)
        return;
    disconnect(fWebInfoRunner.get(), nullptr, this, nullptr);
    disconnect(&WebInfoRuns::Instance(), nullptr, this, nullptr);
    fWebInfoRunner.reset();
}

void MainWindow::UpdateWebInfoActions()
{
    const WebInfoRunner* runner = fWebInfoRunner.get();
    if (!runner)
        return;
    const auto idle = [runner](WebInfoKind kind) { return !runner->Active(kind); };
    Action(QStringLiteral("actGetAll"))->setEnabled(!runner->AnyActive());
    Action(QStringLiteral("aGetTitle"))->setEnabled(idle(WebInfoKind::Title));
    Action(QStringLiteral("aGetFavicon"))->setEnabled(SelCountNodes() > 0 && idle(WebInfoKind::Favicon));
    Action(QStringLiteral("aGetKeywords"))->setEnabled(idle(WebInfoKind::Keywords));
    Action(QStringLiteral("aGetDescription"))->setEnabled(idle(WebInfoKind::Description));
    Action(QStringLiteral("actStopAll"))->setEnabled(runner->AnyActive());
    UpdateScreenshotActions();
}

QList<TreeNode*> MainWindow::WebInfoSelection() const
{
    if (LastUsedTree != bookmarkView)
        return categoryTree->GetSortedSelection();
    QList<TreeNode*> nodes;
    for (int index : bookmarkList->SelectedIndexes())
        if (TreeNode* node = bookmarkList->Node(index))
            nodes << node;
    return nodes;
}

void MainWindow::actGetAllExecute(const QAction* action)
{
    GetInfoByIndex(action->data().toInt(), WebInfoSelection());
}

void MainWindow::GetInfoByIndex(int index, const QList<TreeNode*>& nodes)
{
    if (nodes.isEmpty() || !fWebInfoRunner || index < 0 || index > int(kWebInfoKinds.size()))
        return;
    if (GetWebPageInfo && GetWebPageInfo->GetShowReportStart())
        ShowGetInfoStatisticWindow();
    // A failed list on show would mix the last runs' failures with the new ones.
    if (SearchTypeOther == tThumbnail || SearchTypeOther == tTitle || SearchTypeOther == tFavicon ||
        SearchTypeOther == tDeadCheck)
        SearchResults()->Clear();
    const auto start = [this, &nodes](WebInfoKind kind) {
        if (kind == WebInfoKind::Screenshot)
            GetThumbnails(nodes);
        else
            fWebInfoRunner->Start(kind, nodes);
    };
    if (index > 0) {
        start(kindOfTag(index));
    } else if (GetWebPageInfo) {
        for (const WebInfoKind kind : kWebInfoKinds)
            if (switchedOn(*GetWebPageInfo, kind))
                start(kind);
    }
    UpdateActions();
}

void MainWindow::actStopAllExecute()
{
    if (fWebInfoRunner)
        fWebInfoRunner->StopAll();
    UpdateActions();
}

void MainWindow::aInfoStatisticExecute()
{
    ShowGetInfoStatisticWindow();
}

void MainWindow::ShowGetInfoStatisticWindow()
{
    if (!fWebInfoRunner)
        return;
    if (!fStatisticInfo) {
        WebInfoRunner* runner = fWebInfoRunner.get();
        fStatisticInfo = new StatisticsWindow(runner->Statistics(), this);
        fStatisticInfo->IsActive = [runner](WebInfoKind kind) { return runner->Active(kind); };
        fStatisticInfo->OnStop = [this, runner](WebInfoKind kind) {
            runner->Stop(kind);
            UpdateActions();
        };
        fStatisticInfo->OnStopAll = [this]() { actStopAllExecute(); };
        fStatisticInfo->OnOptions = [this]() { actOptionsExecute(OptionsDialog::pgWebInfo); };
        fStatisticInfo->OnViewUnsuccessful = [this](WebInfoKind kind) {
            if (ShowUnsuccessfulList)
                ShowUnsuccessfulList(kind);
        };
    }
    fStatisticInfo->show();
    fStatisticInfo->raise();
    fStatisticInfo->activateWindow();
}

StatisticsWindow* MainWindow::StatisticInfo() const
{
    return fStatisticInfo;
}

void MainWindow::ShowInfoResultForm()
{
    if (fWebInfoRunner && GetWebPageInfo && GetWebPageInfo->GetShowReportEnd() && GetWebPageInfo->CanShow() &&
        !fWebInfoRunner->AnyActive())
        ShowGetInfoStatisticWindow();
}

void MainWindow::ClearUnsuccessfulList()
{
    if (fWebInfoRunner)
        fWebInfoRunner->Statistics().ClearUnsuccessfulList();
}

void MainWindow::ClearUnsuccessfulNodes(TreeNode* node)
{
    if (fWebInfoRunner)
        fWebInfoRunner->Statistics().DeleteUnsuccessfulNodes(node);
}

void MainWindow::WebInfoResultApplied(TreeNode* node)
{
    const TreeNode* listed = categoryTree->FocusedNode();
    if (listed && (oPinvault->IsEmptyNodes(listed) || listed == node->Parent))
        UpdateNodesOfSelectedCategory(node);
    // Only the record the panel shows, so that a field being typed elsewhere stays.
    if (!pnEdit->isHidden() && EditedNode() == node)
        vChange(LastUsedTree);
}
