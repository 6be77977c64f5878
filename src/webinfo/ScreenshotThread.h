#pragma once

#include "webinfo/WebInfoSettings.h"
#include "webinfo/WebInfoWork.h"

#include <QList>
#include <QObject>

#include <atomic>
#include <thread>

class CategoryTree;
class WebInfoStatistics;
struct TreeNode;

// The screenshot run: one thread that renders the links of a selection one after the other
// (a headless browser per page, ScreenshotRenderer) and writes each thumbnail file. It is
// handed the links by node id at the start and never touches the tree: each result comes
// back to the main thread by a blocking queued call (UpdateNodesData), which counts it and
// looks the node up by its id, so a node deleted meanwhile gets no result. Asking the run
// to stop ends the walk before the next link and abandons the page being rendered (its
// browser is killed; the link counts neither way). Lives on the main thread.
class ScreenshotThread : public QObject
{
    Q_OBJECT
public:
    ScreenshotThread(CategoryTree* tree, WebInfoStatistics& statistics, WebInfoSettings settings,
                     QObject* parent = nullptr);
    // Drops results still coming, stops the run and waits for its thread.
    ~ScreenshotThread() override;

    // Starts a run over `links` in their order: the counters of screenshots start again
    // (TotalSelectedSCR the links, OKScreen 0, the failed list empty). The thumbnail size
    // of "WebPageInfo.ini", the proxy of "Proxy.ini" and the thumbnail files are taken
    // now. Does nothing and answers false while a run is active or when no browser to
    // render with is there (HtmlSnapRegister).
    bool Start(const QList<WebInfoLink>& links);
    // Walking its links.
    bool Active() const { return fWalking.load(); }
    // Walking, or its thread has not been joined yet.
    bool Busy() const { return fWalking.load() || fThread.joinable(); }
    void Stop();
    // Results still coming are dropped: the owner is closing.
    void Close();
    // A render that takes longer fails; the default is ScreenshotRenderer's.
    void SetRenderTimeout(int milliseconds) { fTimeoutMs = milliseconds; }

Q_SIGNALS:
    // A new thumbnail of `node`'s link is in `file`.
    void thumbnailApplied(TreeNode* node, const QString& file);
    // The run walked all its links or was stopped, and its thread has ended.
    void finished();

private:
    struct Job
    {
        quint64 Id = 0;
        QString Link;
        QString File;
    };
    void walk(quint64 generation);
    // Main thread: one link's result.
    void UpdateNodesData(quint64 id, const QString& file, bool success);
    void walkEnded(quint64 generation);

    CategoryTree* fTree;
    WebInfoStatistics& fStatistics;
    std::thread fThread; // main thread
    // Taken at the start, read by the thread only while it walks.
    QList<Job> fJobs;
    QString fExecutable;
    WebInfoSettings fSettings;
    QString fProxyHost, fProxyPort, fProxyUser, fProxyPass;
    int fWidth = 0;
    int fHeight = 0;
    int fTimeoutMs;
    quint64 fGeneration = 0; // main thread
    int fRunHandle = 0;      // main thread
    bool fClosing = false;   // main thread
    std::atomic<bool> fStop{false};
    std::atomic<bool> fWalking{false};
};
