#pragma once

#include "webinfo/WebInfoWork.h"

#include <QList>
#include <QObject>

#include <mutex>
#include <thread>

class CategoryTree;
class ProxySettings;
struct TreeNode;

// Fetches the titles of links captured from the clipboard, one after another on a single
// queue thread, and sets each record's name on the main thread. Captured links live in a
// file of their own, so no counter, list or database row is touched. The thread ends when
// its queue is empty; while it runs it counts as a busy worker, so closing waits for it.
// Lives on the main thread.
class OneTitle : public QObject
{
    Q_OBJECT
public:
    // Downloads go through `proxy` when it is given and switched on.
    OneTitle(CategoryTree* tree, const ProxySettings* proxy, QObject* parent = nullptr);
    // Close() must have run and the thread must have ended (Busy() false).
    ~OneTitle() override;

    // Queues the node's link when it is a captured one (browser number 0 or 100).
    void Add(TreeNode* node);
    // The queue thread has not finished yet.
    bool Busy() const { return fThreadAlive; }
    // Forgets what is queued and drops results still coming: the owner is closing.
    void Close();

private:
    void serve(quint64 generation);
    void apply(quint64 id, const QString& title);
    void ended(quint64 generation);

    CategoryTree* fTree;
    const ProxySettings* fProxy;
    std::thread fThread;       // main thread
    bool fThreadAlive = false; // main thread: from start until its end notice is handled
    quint64 fGeneration = 0;   // main thread
    bool fClosing = false;     // main thread
    std::mutex fMutex;
    QList<WebInfoLink> fQueue; // guarded by fMutex
    bool fServing = false;      // guarded by fMutex: the thread still takes from the queue
};
