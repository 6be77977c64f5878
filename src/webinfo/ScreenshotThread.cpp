/*
 * Renders a list of links one by one on a background thread and reports each thumbnail to the main
 * thread. Start copies the links, file names, size and proxy into members before it creates the
 * thread, so walk reads them without a lock. Each result goes through UpdateNodesData while walk
 * waits, and walkEnded then joins the thread and emits finished. The main thread must keep
 * processing events, or walk stays blocked at its first result.
 */
#include "webinfo/ScreenshotThread.h"

#include "model/CategoryTree.h"
#include "settings/ProxySettings.h"
#include "settings/WebPageInfo.h"
#include "webinfo/ScreenshotRenderer.h"
#include "webinfo/ThumbnailFile.h"
#include "webinfo/WebInfoRuns.h"
#include "webinfo/WebInfoStatistics.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace {
// The thumbnail size when no settings are loaded.
constexpr int kDefaultWidth = 115;
constexpr int kDefaultHeight = 109;
} // namespace

ScreenshotThread::ScreenshotThread(CategoryTree* tree, WebInfoStatistics& statistics, WebInfoSettings settings,
                                   QObject* parent)
    : QObject(parent), fTree(tree), fStatistics(statistics), fSettings(settings),
      fTimeoutMs(ScreenshotRenderer::kDefaultTimeoutMs)
{
}

ScreenshotThread::~ScreenshotThread()
{
    // A plain join could deadlock here: walk may be blocked in its BlockingQueuedConnection call,
    // which returns only once this thread processes events.
    Close();
    // The thread ends with a queued notice to this object, so waiting for events is
    // waiting for the thread.
    while (fThread.joinable())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

bool ScreenshotThread::Start(const QList<WebInfoLink>& links)
{
    if (fWalking.load() || fClosing)
        return false;
    const QString executable = ChromiumExecutable();
    if (executable.isEmpty())
        return false;
    // A thread that has just left its walk is ending; its notice may still be queued.
    if (fThread.joinable())
        fThread.join();
    fJobs.clear();
    for (const WebInfoLink& link : links)
        fJobs.append({link.Id, link.Link, ThumbnailFile(link.Link)});
    fExecutable = executable;
    fWidth = fSettings.Runs ? fSettings.Runs->GetScreenWidth() : kDefaultWidth;
    fHeight = fSettings.Runs ? fSettings.Runs->GetScreeHeight() : kDefaultHeight;
    const ProxySettings* settings = fSettings.Proxy;
    const bool proxy = settings && settings->GetUseProxy();
    fProxyHost = proxy ? settings->GetHost() : QString();
    fProxyPort = proxy ? settings->GetPort() : QString();
    fProxyUser = proxy ? settings->GetUser() : QString();
    fProxyPass = proxy ? settings->GetPass() : QString();
    fStatistics.RunStarted(WebInfoKind::Screenshot, int(fJobs.size()));
    fStop = false;
    // Set here rather than in walk, so that a second Start right after this one is already
    // refused.
    fWalking = true;
    if (fRunHandle == 0)
        fRunHandle = WebInfoRuns::Instance().RunStarted([this] { Stop(); });
    const quint64 generation = ++fGeneration;
    fThread = std::thread([this, generation] { walk(generation); });
    return true;
}

void ScreenshotThread::Stop()
{
    fStop = true;
}

void ScreenshotThread::Close()
{
    fClosing = true;
    Stop();
}

void ScreenshotThread::walk(quint64 generation)
{
    LowerWorkerPriority();
    ScreenshotRenderer renderer(fExecutable);
    renderer.SetProxy(fProxyHost, fProxyPort, fProxyUser, fProxyPass);
    renderer.SetTimeout(fTimeoutMs);
    for (const Job& job : std::as_const(fJobs)) {
        if (fStop.load())
            break;
        const bool made = renderer.TakeScreenshot(job.Link, job.File, fWidth, fHeight, &fStop);
        if (!made && fStop.load())
            break; // abandoned, not failed
        // Because the call blocks, job stays valid while the lambda uses it by reference, and the
        // next render waits until this result is handled.
        QMetaObject::invokeMethod(
            this, [this, &job, made] { UpdateNodesData(job.Id, job.File, made); },
            Qt::BlockingQueuedConnection);
    }
    // Cleared before the notice is queued, because walkEnded returns without joining while
    // fWalking is true.
    fWalking = false;
    QMetaObject::invokeMethod(
        this, [this, generation] { walkEnded(generation); }, Qt::QueuedConnection);
}

void ScreenshotThread::UpdateNodesData(quint64 id, const QString& file, bool success)
{
    if (fClosing)
        return;
    TreeNode* node = fTree->NodeById(id);
    if (!node || !node->Record())
        return;
    if (!success) {
        fStatistics.AddUnsuccessful(WebInfoKind::Screenshot, node);
        return;
    }
    fStatistics.AddSuccess(WebInfoKind::Screenshot);
    Q_EMIT thumbnailApplied(node, file);
}

// If run 2 starts before the notice of run 1 is handled, that notice carries 1 while fGeneration
// is already 2, so it is ignored and finished comes once, after run 2.
void ScreenshotThread::walkEnded(quint64 generation)
{
    // A later run may have joined this thread already and started its own.
    if (generation != fGeneration || fWalking.load() || !fThread.joinable())
        return;
    fThread.join();
    if (fRunHandle != 0) {
        WebInfoRuns::Instance().RunFinished(fRunHandle);
        // Zeroed before finished is emitted, so a slot that starts the next run at once registers
        // it anew.
        fRunHandle = 0;
    }
    Q_EMIT finished();
}
