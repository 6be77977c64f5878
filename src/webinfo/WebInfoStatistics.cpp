#include "webinfo/WebInfoStatistics.h"

void TWebInfoStatistics::RunStarted(TWebInfoKind kind, int selected)
{
    fKinds[index(kind)] = TKind{selected, 0, {}};
    Q_EMIT changed(kind);
}

void TWebInfoStatistics::AddSuccess(TWebInfoKind kind)
{
    ++fKinds[index(kind)].OK;
    Q_EMIT changed(kind);
}

void TWebInfoStatistics::AddUnsuccessful(TWebInfoKind kind, TVirtualNode* node)
{
    fKinds[index(kind)].Unsuccessful.append(node);
    Q_EMIT changed(kind);
}

void TWebInfoStatistics::ClearUnsuccesfulList()
{
    for (TWebInfoKind kind : kWebInfoKinds) {
        fKinds[index(kind)] = TKind{};
        Q_EMIT changed(kind);
    }
}

void TWebInfoStatistics::DeleteUnsuccesfullNodes(const TVirtualNode* node)
{
    for (TWebInfoKind kind : kWebInfoKinds)
        if (fKinds[index(kind)].Unsuccessful.removeAll(node) > 0)
            Q_EMIT changed(kind);
}
