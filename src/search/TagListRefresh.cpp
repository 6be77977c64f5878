/*
 * Counts nested brackets, so that requests made inside them wait for the outermost one to close.
 */
#include "search/TagListRefresh.h"

void TagListRefresh::Request()
{
    if (fDepth > 0) {
        fPending = true;
        return;
    }
    if (OnRebuild)
        OnRebuild();
}

void TagListRefresh::EndUpdate()
{
    if (fDepth > 0 && --fDepth == 0 && fPending) {
        // Cleared before the call, so a bracket opened and closed within the rebuild does not
        // start another.
        fPending = false;
        if (OnRebuild)
            OnRebuild();
    }
}
