/*
 * Passes captured links from the main thread to one worker thread and brings their titles back.
 * Add() queues a link and starts serve() when no thread is taking from the queue; serve()
 * downloads without holding the mutex, runs apply() on the main thread for each link, and at last
 * posts ended(), which joins the thread and frees its worker slot.
 */
#include "webinfo/OneTitle.h"

#include "model/CategoryTree.h"
#include "settings/ProxySettings.h"
#include "webinfo/HttpClient.h"
#include "webinfo/PageInfo.h"
#include "webinfo/WebInfoRuns.h"

namespace {
// The browser number of links captured from the clipboard.
constexpr qint16 kCapturedBrowser = 100;
} // namespace

OneTitle::OneTitle(CategoryTree* tree, const ProxySettings* proxy, QObject* parent)
    : QObject(parent), fTree(tree), fProxy(proxy)
{
}

OneTitle::~OneTitle()
{
    if (fThread.joinable())
        fThread.join();
}

void OneTitle::Add(TreeNode* node)
{
    const BookmarkRecord* record = node ? node->Record() : nullptr;
    if (fClosing || !record || record->Folder() ||
        (record->BrowserID() != 0 && record->BrowserID() != kCapturedBrowser))
        return;
    {
        std::lock_guard lock(fMutex);
        fQueue.append({node->Id, record->Link()});
        if (fServing)
            return;
        // Set under the same lock in which serve() finds the queue empty, so a new link is either
        // taken by the running loop or starts a thread.
        fServing = true;
    }
    // The earlier thread has left its loop; its end notice may still be queued.
    if (fThreadAlive) {
        fThread.join();
        WebInfoRuns::Instance().WorkerSlotFreed();
    }
    fThreadAlive = true;
    WebInfoRuns::Instance().WorkerSlotTaken();
    const quint64 generation = ++fGeneration;
    fThread = std::thread([this, generation] { serve(generation); });
}

void OneTitle::Close()
{
    fClosing = true;
    std::lock_guard lock(fMutex);
    fQueue.clear();
}

void OneTitle::serve(quint64 generation)
{
    LowerWorkerPriority();
    HttpClient client;
    if (fProxy)
        client.UseProxySettings(*fProxy);
    for (;;) {
        WebInfoLink link;
        {
            std::lock_guard lock(fMutex);
            if (fQueue.isEmpty()) {
                fServing = false;
                break;
            }
            link = fQueue.takeFirst();
        }
        const QString title = GetPageInfo(client, WebInfoKind::Title, link.Link);
        // Waiting for apply() to return lets the lambda borrow link and title by reference.
        QMetaObject::invokeMethod(
            this, [&] { apply(link.Id, title); }, Qt::BlockingQueuedConnection);
    }
    QMetaObject::invokeMethod(
        this, [this, generation] { ended(generation); }, Qt::QueuedConnection);
}

void OneTitle::apply(quint64 id, const QString& title)
{
    // Looked up again by id, because the node may have gone during the download.
    TreeNode* node = fClosing ? nullptr : fTree->NodeById(id);
    if (!node || !node->Record() || title.isEmpty())
        return;
    node->Record()->SetName(title);
    fTree->InvalidateNode(node);
}

void OneTitle::ended(quint64 generation)
{
    // When Add() has already joined thread 1 and started thread 2, the late notice of 1 must not
    // join 2.
    if (generation != fGeneration || !fThreadAlive)
        return;
    fThread.join();
    fThreadAlive = false;
    WebInfoRuns::Instance().WorkerSlotFreed();
}
