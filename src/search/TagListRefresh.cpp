#include "search/TagListRefresh.h"

void TTagListRefresh::Request()
{
    if (fDepth > 0) {
        fPending = true;
        return;
    }
    if (OnRebuild)
        OnRebuild();
}

void TTagListRefresh::EndUpdate()
{
    if (fDepth > 0 && --fDepth == 0 && fPending) {
        fPending = false;
        if (OnRebuild)
            OnRebuild();
    }
}
