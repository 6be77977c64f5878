#pragma once

#include "webinfo/WebInfoKind.h"

#include <QList>
#include <QObject>

struct TreeNode;

// What the runs of each kind found: links selected, successes and the nodes of the links
// for which nothing was found, in the order their workers ended. Written on the main
// thread only; the statistics window and the result views read it.
class WebInfoStatistics : public QObject
{
    Q_OBJECT
public:
    int TotalSelected(WebInfoKind kind) const { return fKinds[index(kind)].TotalSelected; }
    int OK(WebInfoKind kind) const { return fKinds[index(kind)].OK; }
    const QList<TreeNode*>& Unsuccessful(WebInfoKind kind) const { return fKinds[index(kind)].Unsuccessful; }

    // A run of `kind` starts over `selected` links: its counters start again.
    void RunStarted(WebInfoKind kind, int selected);
    void AddSuccess(WebInfoKind kind);
    void AddUnsuccessful(WebInfoKind kind, TreeNode* node);
    // Empties every list and zeroes every counter (a collection is opened or made).
    void ClearUnsuccessfulList();
    // A node is freed: it leaves every list, wherever it stands (a link selected twice
    // can be listed twice).
    void DeleteUnsuccessfulNodes(const TreeNode* node);

Q_SIGNALS:
    void changed(WebInfoKind kind);

private:
    struct TKind
    {
        int TotalSelected = 0;
        int OK = 0;
        QList<TreeNode*> Unsuccessful;
    };
    static constexpr size_t index(WebInfoKind kind) { return size_t(kind); }
    TKind fKinds[kWebInfoKinds.size()];
};
