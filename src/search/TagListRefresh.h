#pragma once

#include "common/UpdateGuard.h"

#include <functional>

// Rebuilds the list of all tags once per operation: requests made inside a bracket are
// gathered and answered by one rebuild when the outermost bracket closes; outside a
// bracket a request rebuilds at once. Main thread.
class TagListRefresh
{
public:
    // The rebuild itself (the window re-lists its tags).
    std::function<void()> OnRebuild;

    void Request();
    void BeginUpdate() { ++fDepth; }
    void EndUpdate();
    bool IsUpdating() const { return fDepth > 0; }

private:
    int fDepth = 0;
    bool fPending = false;
};

// Closes a tag-list bracket on every path.
using TagListBatch = UpdateGuard<TagListRefresh>;
