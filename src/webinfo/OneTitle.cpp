#include "webinfo/OneTitle.h"

#include "model/VirtualTree.h"
#include "settings/Proxy.h"
#include "webinfo/HttpClient.h"
#include "webinfo/PageInfo.h"
#include "webinfo/WebInfoRuns.h"

namespace {
// The browser number of links captured from the clipboard.
constexpr qint16 kCapturedBrowser = 100;
} // namespace

TOneTitle::TOneTitle(TVirtualTree* tree, QObject* parent) : QObject(parent), fTree(tree) {}

TOneTitle::~TOneTitle()
{
    if (fThread.joinable())
        fThread.join();
}

void TOneTitle::Add(TVirtualNode* node)
{
    const TMBookmarks* record = node ? node->Record() : nullptr;
    if (fClosing || !record || record->Folder() ||
        (record->BrowserID() != 0 && record->BrowserID() != kCapturedBrowser))
        return;
    {
        std::lock_guard lock(fMutex);
        fQueue.append({node->Id, record->Link()});
        if (fServing)
            return;
        fServing = true;
    }
    // The earlier thread has left its loop; its end notice may still be queued.
    if (fThreadAlive) {
        fThread.join();
        TWebInfoRuns::Instance().WorkerSlotFreed();
    }
    fThreadAlive = true;
    TWebInfoRuns::Instance().WorkerSlotTaken();
    const quint64 generation = ++fGeneration;
    fThread = std::thread([this, generation] { serve(generation); });
}

void TOneTitle::Close()
{
    fClosing = true;
    std::lock_guard lock(fMutex);
    fQueue.clear();
}

void TOneTitle::serve(quint64 generation)
{
    LowerWorkerPriority();
    THTTPSend client;
    if (Proxy)
        client.UseProxySettings(*Proxy);
    for (;;) {
        TWebInfoLink link;
        {
            std::lock_guard lock(fMutex);
            if (fQueue.isEmpty()) {
                fServing = false;
                break;
            }
            link = fQueue.takeFirst();
        }
        const QString title = GetPageInfo(client, TWebInfoKind::Title, link.Link);
        QMetaObject::invokeMethod(
            this, [&] { apply(link.Id, title); }, Qt::BlockingQueuedConnection);
    }
    QMetaObject::invokeMethod(
        this, [this, generation] { ended(generation); }, Qt::QueuedConnection);
}

void TOneTitle::apply(quint64 id, const QString& title)
{
    TVirtualNode* node = fClosing ? nullptr : fTree->NodeById(id);
    if (!node || !node->Record() || title.isEmpty())
        return;
    node->Record()->SetName(title);
    fTree->InvalidateNode(node);
}

void TOneTitle::ended(quint64 generation)
{
    if (generation != fGeneration || !fThreadAlive)
        return;
    fThread.join();
    fThreadAlive = false;
    TWebInfoRuns::Instance().WorkerSlotFreed();
}
