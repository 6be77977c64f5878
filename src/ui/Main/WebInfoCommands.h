#pragma once

#include "webinfo/WebInfoSettings.h"

#include <QObject>
#include <QPointer>

#include <memory>

class CategoryStore;
class CategoryTree;
class CommandActions;
class NodeSelection;
class QAction;
class QWidget;
class StatisticsWindow;
class WebInfoRunner;
enum class WebInfoKind : int;
struct TreeNode;

// The web-information commands of the window: "Get info" and "Get Screenshot" over the
// selection, "Stop all" and "Statistics...". It owns the runs over the category tree and
// their statistics window; made after the tree and gone before it, ending every run and
// its threads first.
class WebInfoCommands : public QObject
{
    Q_OBJECT
public:
    // Results are written through `store`, the store of the collection whose tree `tree`
    // is; the runs follow `settings`, whose run settings also say which kinds "Get info"
    // starts and whether the reports are shown. `window` parents the statistics window and
    // carries the prompts.
    WebInfoCommands(CategoryTree* tree, CategoryStore* store, WebInfoSettings settings,
                    const CommandActions& commands, const NodeSelection& selection, QWidget* window);
    ~WebInfoCommands() override;

    WebInfoRunner* Runner() const { return fRunner.get(); }
    // The statistics window while it is open, else null.
    StatisticsWindow* StatisticInfo() const;

    // Starts, over `nodes`, every kind switched on in "WebPageInfo.ini" (index 0) or the
    // one kind of index 1..6 (screenshot, title, favicon, check, keywords, description).
    void GetInfoByIndex(int index, const QList<TreeNode*>& nodes);
    void StopAll();
    // Opens the statistics window, or brings the open one to the front.
    void ShowStatisticsWindow();
    // A collection is made or opened: the failed lists and counters start empty.
    void ClearUnsuccessfulList();
    // A node is freed: it leaves the failed lists.
    void ClearUnsuccessfulNodes(TreeNode* node);
    // The enabled state of the commands, for the selection of now.
    void UpdateActions();

Q_SIGNALS:
    // A command started or stopped runs: the window brings its commands up to date now.
    void actionsChanged();
    // Runs ended or changed on their own: the window brings its commands up to date soon.
    void runsChanged();
    // A run is about to start: a failed list on show would mix the last runs' failures
    // with the new ones.
    void runStarting();
    // A run wrote a result into `node`'s record.
    void resultApplied(TreeNode* node);
    // A new thumbnail picture of a link was written to `file`.
    void thumbnailWritten(const QString& file);
    // The statistics window asks for the failed list of a kind, or for the options page
    // of the web information.
    void failedListRequested(WebInfoKind kind);
    void optionsRequested();

private:
    void GetThumbnails(const QList<TreeNode*>& nodes);
    // The end of a run: the statistics window opens when the settings ask for it and no
    // run is left.
    void ShowInfoResultForm();

    const CommandActions& fCommands;
    const NodeSelection& fSelection;
    QWidget* fWindow;
    std::unique_ptr<WebInfoRunner> fRunner;
    WebInfoSettings fSettings;
    QPointer<StatisticsWindow> fStatisticInfo;
};
