#include "webinfo/WebInfoStatistics.h"

void WebInfoStatistics::RunStarted(WebInfoKind kind, int selected)
{
    fKinds[index(kind)] = TKind{selected, 0, {}};
    Q_EMIT changed(kind);
}

void WebInfoStatistics::AddSuccess(WebInfoKind kind)
{
    ++fKinds[index(kind)].OK;
    Q_EMIT changed(kind);
}

void WebInfoStatistics::AddUnsuccessful(WebInfoKind kind, TreeNode* node)
{
    fKinds[index(kind)].Unsuccessful.append(node);
    Q_EMIT changed(kind);
}

void WebInfoStatistics::ClearUnsuccessfulList()
{
    for (WebInfoKind kind : kWebInfoKinds) {
        fKinds[index(kind)] = TKind{};
        Q_EMIT changed(kind);
    }
}

void WebInfoStatistics::DeleteUnsuccessfulNodes(const TreeNode* node)
{
    for (WebInfoKind kind : kWebInfoKinds)
        if (fKinds[index(kind)].Unsuccessful.removeAll(node) > 0)
            Q_EMIT changed(kind);
}
