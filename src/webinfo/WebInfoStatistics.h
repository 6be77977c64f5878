#pragma once

#include "webinfo/WebInfoKind.h"

#include <QList>
#include <QObject>

struct TVirtualNode;

// What the runs of each kind found: links selected, successes and the nodes of the links
// for which nothing was found, in the order their workers ended. Written on the main
// thread only; the statistics window and the result views read it.
class TWebInfoStatistics : public QObject
{
    Q_OBJECT
public:
    int TotalSelected(TWebInfoKind kind) const { return fKinds[index(kind)].TotalSelected; }
    int OK(TWebInfoKind kind) const { return fKinds[index(kind)].OK; }
    const QList<TVirtualNode*>& Unsuccessful(TWebInfoKind kind) const { return fKinds[index(kind)].Unsuccessful; }

    // A run of `kind` starts over `selected` links: its counters start again.
    void RunStarted(TWebInfoKind kind, int selected);
    void AddSuccess(TWebInfoKind kind);
    void AddUnsuccessful(TWebInfoKind kind, TVirtualNode* node);
    // Empties every list and zeroes every counter (a collection is opened or made).
    void ClearUnsuccesfulList();
    // A node is freed: it leaves every list, wherever it stands (a link selected twice
    // can be listed twice).
    void DeleteUnsuccesfullNodes(const TVirtualNode* node);

Q_SIGNALS:
    void changed(TWebInfoKind kind);

private:
    struct TKind
    {
        int TotalSelected = 0;
        int OK = 0;
        QList<TVirtualNode*> Unsuccessful;
    };
    static constexpr size_t index(TWebInfoKind kind) { return size_t(kind); }
    TKind fKinds[kWebInfoKinds.size()];
};
