#pragma once

#include "webinfo/WebInfoKind.h"
#include "webinfo/WebInfoSettings.h"
#include "webinfo/WebInfoStatistics.h"

#include <QList>
#include <QObject>

#include <memory>

class OneTitle;
class ScreenshotThread;
class CategoryStore;
class CategoryTree;
struct TreeNode;

// Starts, stops and waits for the web-information runs of one category tree. Each run has
// a coordinator thread and a pool of worker threads (WorkerSlots of its kind), each worker
// with an HTTP client of its own. Workers never touch the tree: at the start the main
// thread hands the run a flat list of (node id, link); every result comes back to the main
// thread by a blocking queued call that looks the node up by its id, so a node deleted
// meanwhile simply gets no result. Screenshots have a run of their own without workers
// (ScreenshotThread), started, stopped and waited for here like the others. Lives on the
// main thread.
class WebInfoRunner : public QObject
{
    Q_OBJECT
public:
    // Results for nodes of the collection are written through `store`, the store of the
    // collection whose tree `tree` is (null: nothing is written to a file).
    // Downloads and screenshots follow `settings`.
    WebInfoRunner(CategoryTree* tree, CategoryStore* store, WebInfoSettings settings = {},
                  QObject* parent = nullptr);
    // Stops every run and waits until all its threads have finished.
    ~WebInfoRunner() override;

    // Starts a run of `kind` over `nodes`: a link counts once per time it is selected, a
    // folder stands for every link below it at any depth, in tree order. Does nothing
    // and answers false while a run of that kind is active, or for screenshots when no
    // browser to render them is there.
    bool Start(WebInfoKind kind, const QList<TreeNode*>& nodes);
    // Whether a run of `kind` is still walking its links (its last workers may be
    // finishing after it no longer is).
    bool Active(WebInfoKind kind) const;
    bool AnyActive() const;
    // Asks a run / every run to stop: no new link is started, downloads under way finish
    // and their results are applied.
    void Stop(WebInfoKind kind);
    void StopAll();
    // Processes events until no run is active and every thread has finished.
    void WaitForAll();

    // Fetches the title of a link captured from the clipboard (browser number 0 or 100) and
    // sets only its record's name; one queue thread serves every such fetch and counts as a
    // busy worker until its queue is empty. No counter and no database row is touched.
    void FetchTitle(TreeNode* node);

    // The screenshot run, for its render time limit.
    ScreenshotThread& Screenshots() { return *fScreenshots; }

    WebInfoStatistics& Statistics() { return fStatistics; }
    const WebInfoStatistics& Statistics() const { return fStatistics; }

Q_SIGNALS:
    // A result changed `node`'s record (its name, tag, comment, check code) or its icon
    // file: views showing it refresh it.
    void resultApplied(WebInfoKind kind, TreeNode* node);
    // A run walked all its links or was stopped, and its last worker has finished.
    void runFinished(WebInfoKind kind);

private:
    class TRun;
    struct TResult;
    // A result of a worker of `kind` for the node with `id`; main thread.
    void applyResult(WebInfoKind kind, quint64 id, const TResult& result);
    // Each answers whether the record took the result.
    bool applyText(WebInfoKind kind, TreeNode* node, const QString& text);
    bool storeCheckCode(TreeNode* node, qint16 code);
    bool busy() const;

    CategoryTree* fTree;
    CategoryStore* fStore;
    WebInfoSettings fSettings;
    WebInfoStatistics fStatistics;
    std::unique_ptr<TRun> fRuns[kWebInfoKinds.size()];
    std::unique_ptr<OneTitle> fOneTitle;
    std::unique_ptr<ScreenshotThread> fScreenshots;
    // Set while the runner is destroyed: results still arriving are dropped.
    bool fClosing = false;
};
