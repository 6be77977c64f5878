#include "webinfo/WebInfoRunner.h"

#include "common/DateTime.h"
#include "common/Globals.h"
#include "model/CategoryTree.h"
#include "settings/ProxySettings.h"
#include "store/CategoryStore.h"
#include "webinfo/FaviconClaims.h"
#include "webinfo/FaviconFetch.h"
#include "webinfo/HttpClient.h"
#include "webinfo/LinkCheck.h"
#include "webinfo/OneTitle.h"
#include "webinfo/PageInfo.h"
#include "webinfo/ScreenshotThread.h"
#include "webinfo/WebInfoRuns.h"
#include "webinfo/WebInfoWork.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

// What one worker found: the text of a page-info kind, the status of a link check, or
// whether an icon file is in place.
struct WebInfoRunner::TResult
{
    QString Text;
    int Status = -1;
    bool Success = false;
};

// The runs of one kind, one after another: a coordinator thread walks the links of the
// current run and hands them, one at a time, to the main thread, which owns the slots and
// starts a worker for the handed link in the next free one. The coordinator sleeps on a
// condition until its link has been taken. A slot is free again as soon as its worker's
// result is applied, since the worker has nothing left to download, and the main thread
// starts the next worker right then; the thread itself is joined when its end notice
// arrives, and the run is over only when every thread has been.
// Successive runs of the kind share the slots, so a run may start while workers of the
// previous one finish.
class WebInfoRunner::TRun
{
public:
    TRun(WebInfoRunner& owner, WebInfoKind kind) : fOwner(owner), fKind(kind), fSlots(WorkerSlots(kind)) {}
    ~TRun() { joinAll(); }

    bool Start(QList<WebInfoLink> links);
    bool Active() const { return fWalking.load(); }
    // Walking, or a thread of the kind has not finished yet.
    bool Busy() const { return fWalking.load() || fCoordinator.joinable() || !fWorkers.empty(); }
    void Stop();

private:
    void walk(quint64 generation);
    // Main thread: starts a worker for the handed link when a slot is free.
    void startHanded();
    void work(quint64 worker, const WebInfoLink& link);
    TResult find(HttpClient& client, const QString& link);
    void slotFreed();
    void workerEnded(quint64 worker);
    void walkEnded(quint64 generation);
    void finishIfIdle();
    void joinAll();

    WebInfoRunner& fOwner;
    const WebInfoKind fKind;
    QList<WebInfoLink> fLinks; // read by the coordinator only while it walks
    QString fFaviconFolder;     // copied at the start: workers never read globals
    std::thread fCoordinator;   // main thread
    const int fSlots;
    std::map<quint64, std::thread> fWorkers; // main thread: started and not yet joined
    quint64 fLastWorker = 0;                 // main thread
    quint64 fGeneration = 0;                 // main thread
    int fRunHandle = 0;                      // main thread
    mutable std::mutex fMutex;
    std::condition_variable fSlotFreed;
    int fBusySlots = 0;                  // guarded by fMutex; written by the main thread
    std::optional<WebInfoLink> fHanded; // guarded by fMutex: the link waiting for a slot
    std::atomic<bool> fStop{false};
    std::atomic<bool> fWalking{false};
    FaviconClaims fClaims; // favicon workers never write one file together
};

bool WebInfoRunner::TRun::Start(QList<WebInfoLink> links)
{
    if (fWalking.load())
        return false;
    // A coordinator that has just left its walk is ending; its notice may still be queued.
    if (fCoordinator.joinable())
        fCoordinator.join();
    fLinks = std::move(links);
    fFaviconFolder = FaviconFolder;
    fStop = false;
    fWalking = true;
    if (fRunHandle == 0)
        fRunHandle = WebInfoRuns::Instance().RunStarted([this] { Stop(); });
    const quint64 generation = ++fGeneration;
    fCoordinator = std::thread([this, generation] { walk(generation); });
    return true;
}

void WebInfoRunner::TRun::Stop()
{
    {
        std::lock_guard lock(fMutex);
        fStop = true;
        fHanded.reset();
    }
    fSlotFreed.notify_all();
}

void WebInfoRunner::TRun::walk(quint64 generation)
{
    LowerWorkerPriority();
    const auto taken = [this] { return fStop.load() || !fHanded; };
    for (const WebInfoLink& link : std::as_const(fLinks)) {
        std::unique_lock lock(fMutex);
        if (fStop.load())
            break;
        fHanded = link;
        if (fBusySlots < fSlots)
            QMetaObject::invokeMethod(
                &fOwner, [this] { startHanded(); }, Qt::QueuedConnection);
        fSlotFreed.wait(lock, taken);
    }
    fWalking = false;
    QMetaObject::invokeMethod(
        &fOwner, [this, generation] { walkEnded(generation); }, Qt::QueuedConnection);
}

void WebInfoRunner::TRun::startHanded()
{
    std::optional<WebInfoLink> link;
    {
        std::lock_guard lock(fMutex);
        if (!fHanded || fBusySlots >= fSlots)
            return;
        if (!fOwner.fClosing) {
            link = std::move(fHanded);
            ++fBusySlots;
        }
        fHanded.reset();
    }
    fSlotFreed.notify_all();
    if (!link)
        return;
    WebInfoRuns::Instance().WorkerSlotTaken();
    const quint64 worker = ++fLastWorker;
    fWorkers.emplace(worker, std::thread([this, worker, link = *link] { work(worker, link); }));
}

void WebInfoRunner::TRun::work(quint64 worker, const WebInfoLink& link)
{
    LowerWorkerPriority();
    TResult result;
    {
        HttpClient client;
        if (const ProxySettings* proxy = fOwner.fSettings.Proxy)
            client.UseProxySettings(*proxy);
        result = find(client, link.Link);
    }
    WebInfoRunner* owner = &fOwner;
    const WebInfoKind kind = fKind;
    const quint64 id = link.Id;
    QMetaObject::invokeMethod(
        owner,
        [&] {
            owner->applyResult(kind, id, result);
            slotFreed();
        },
        Qt::BlockingQueuedConnection);
    QMetaObject::invokeMethod(
        owner, [this, worker] { workerEnded(worker); }, Qt::QueuedConnection);
}

WebInfoRunner::TResult WebInfoRunner::TRun::find(HttpClient& client, const QString& link)
{
    TResult result;
    switch (fKind) {
    case WebInfoKind::Check:
        result.Status = GetResponseCode(client, link);
        break;
    case WebInfoKind::Favicon:
        result.Success = GetFavIcon(client, link, fFaviconFolder, fClaims);
        break;
    default:
        result.Text = GetPageInfo(client, fKind, link);
        break;
    }
    return result;
}

void WebInfoRunner::TRun::slotFreed()
{
    {
        std::lock_guard lock(fMutex);
        --fBusySlots;
    }
    WebInfoRuns::Instance().WorkerSlotFreed();
    startHanded();
}

void WebInfoRunner::TRun::workerEnded(quint64 worker)
{
    const auto ended = fWorkers.find(worker);
    ended->second.join();
    fWorkers.erase(ended);
    finishIfIdle();
}

void WebInfoRunner::TRun::walkEnded(quint64 generation)
{
    // A later run may have joined this coordinator already and started its own.
    if (generation != fGeneration || fWalking.load() || !fCoordinator.joinable())
        return;
    fCoordinator.join();
    finishIfIdle();
}

void WebInfoRunner::TRun::finishIfIdle()
{
    if (fRunHandle == 0 || Busy())
        return;
    WebInfoRuns::Instance().RunFinished(fRunHandle);
    fRunHandle = 0;
    Q_EMIT fOwner.runFinished(fKind);
}

void WebInfoRunner::TRun::joinAll()
{
    Stop();
    if (fCoordinator.joinable())
        fCoordinator.join();
    for (auto& [serial, worker] : fWorkers)
        worker.join();
}

// ---- The runner ----

namespace {

bool isLink(const TreeNode* node)
{
    const BookmarkRecord* record = node ? node->Record() : nullptr;
    return record && !record->Folder();
}

// The links of a selection in the order a run takes them: a folder stands for every link
// below it, in tree order.
QList<WebInfoLink> linksOf(const CategoryTree& tree, const QList<TreeNode*>& nodes)
{
    QList<WebInfoLink> links;
    for (TreeNode* node : nodes) {
        const BookmarkRecord* record = node ? node->Record() : nullptr;
        if (!record)
            continue;
        if (!record->Folder()) {
            links.append({node->Id, record->Link()});
            continue;
        }
        const TreeNode* end = tree.GetNextNoChild(node);
        for (TreeNode* below = tree.GetNext(node); below && below != end; below = tree.GetNext(below))
            if (isLink(below))
                links.append({below->Id, below->Record()->Link()});
    }
    return links;
}


} // namespace

WebInfoRunner::WebInfoRunner(CategoryTree* tree, CategoryStore* store, WebInfoSettings settings, QObject* parent)
    : QObject(parent), fTree(tree), fStore(store), fSettings(settings),
      fOneTitle(std::make_unique<OneTitle>(tree, settings.Proxy)),
      fScreenshots(std::make_unique<ScreenshotThread>(tree, fStatistics, settings))
{
    connect(fScreenshots.get(), &ScreenshotThread::thumbnailApplied, this,
            [this](TreeNode* node) { Q_EMIT resultApplied(WebInfoKind::Screenshot, node); });
    connect(fScreenshots.get(), &ScreenshotThread::finished, this,
            [this] { Q_EMIT runFinished(WebInfoKind::Screenshot); });
    for (WebInfoKind kind : kWebInfoKinds)
        if (WorkerSlots(kind) > 0)
            fRuns[size_t(kind)] = std::make_unique<TRun>(*this, kind);
}

WebInfoRunner::~WebInfoRunner()
{
    fClosing = true;
    StopAll();
    fOneTitle->Close();
    fScreenshots->Close();
    WaitForAll();
}

bool WebInfoRunner::Start(WebInfoKind kind, const QList<TreeNode*>& nodes)
{
    if (kind == WebInfoKind::Screenshot)
        return !fClosing && fScreenshots->Start(linksOf(*fTree, nodes));
    TRun* run = fRuns[size_t(kind)].get();
    if (!run || fClosing || run->Active())
        return false;
    QList<WebInfoLink> links = linksOf(*fTree, nodes);
    fStatistics.RunStarted(kind, int(links.size()));
    return run->Start(std::move(links));
}

bool WebInfoRunner::Active(WebInfoKind kind) const
{
    if (kind == WebInfoKind::Screenshot)
        return fScreenshots->Active();
    const TRun* run = fRuns[size_t(kind)].get();
    return run && run->Active();
}

bool WebInfoRunner::AnyActive() const
{
    for (WebInfoKind kind : kWebInfoKinds)
        if (Active(kind))
            return true;
    return false;
}

void WebInfoRunner::Stop(WebInfoKind kind)
{
    if (kind == WebInfoKind::Screenshot)
        fScreenshots->Stop();
    if (TRun* run = fRuns[size_t(kind)].get())
        run->Stop();
}

void WebInfoRunner::StopAll()
{
    for (WebInfoKind kind : kWebInfoKinds)
        Stop(kind);
}

void WebInfoRunner::WaitForAll()
{
    // Every thread ends with a queued notice to this thread, so waiting for events is
    // waiting for the threads.
    while (busy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void WebInfoRunner::FetchTitle(TreeNode* node)
{
    if (!fClosing)
        fOneTitle->Add(node);
}

bool WebInfoRunner::busy() const
{
    for (const auto& run : fRuns)
        if (run && run->Busy())
            return true;
    return fOneTitle->Busy() || fScreenshots->Busy();
}

void WebInfoRunner::applyResult(WebInfoKind kind, quint64 id, const TResult& result)
{
    if (fClosing)
        return;
    TreeNode* node = fTree->NodeById(id);
    if (!node || !node->Record())
        return;
    bool success = false;
    bool changed = false;
    switch (kind) {
    case WebInfoKind::Check: {
        const qint16 code = CheckCodeOfStatus(result.Status);
        changed = storeCheckCode(node, code);
        success = changed && CheckCodeWorks(code);
        break;
    }
    case WebInfoKind::Favicon:
        success = changed = result.Success;
        if (success)
            // The record keeps its icon in memory; setting the link again loads the new file.
            node->Record()->SetLink(node->Record()->Link());
        break;
    default:
        success = changed = applyText(kind, node, result.Text);
        break;
    }
    if (success)
        fStatistics.AddSuccess(kind);
    else
        fStatistics.AddUnsuccessful(kind, node);
    if (changed)
        Q_EMIT resultApplied(kind, node);
}

bool WebInfoRunner::applyText(WebInfoKind kind, TreeNode* node, const QString& text)
{
    if (TrimBlanks(text).isEmpty())
        return false;
    const BookProperties property = kind == WebInfoKind::Title      ? BookProperties::bpName
                                     : kind == WebInfoKind::Keywords ? BookProperties::bpTag
                                                                      : BookProperties::bpComment;
    if (fStore)
        return fStore->EditStringOfBookmark(text, fTree, property, node);
    BookmarkRecord* record = node->Record();
    if (property == BookProperties::bpName)
        record->SetName(text);
    else if (property == BookProperties::bpTag)
        record->SetTag(text);
    else
        record->SetComment(text);
    return true;
}

bool WebInfoRunner::storeCheckCode(TreeNode* node, qint16 code)
{
    BookmarkRecord* record = node->Record();
    CategoryStore* store = fStore;
    // The store writes the code with the time of the check; records outside the collection
    // (browser sections) it leaves alone, so they get both here.
    if (store && record->BrowserID() == 0)
        return store->EditIntegerOfBookmark(code, fTree, BookProperties::bpCheckCode, node);
    record->SetCheckCode(code);
    record->SetDateCheck(Now());
    return true;
}
