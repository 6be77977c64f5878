/*
 * Lets one worker at a time hold an icon file; Release wakes all waiters because each waits for
 * its own name.
 */
#include "webinfo/FaviconClaims.h"

void FaviconClaims::Claim(const QString& fileName)
{
    std::unique_lock lock(fMutex);
    fReleased.wait(lock, [&] { return !fHeld.contains(fileName); });
    fHeld.insert(fileName);
}

void FaviconClaims::Release(const QString& fileName)
{
    {
        std::lock_guard lock(fMutex);
        fHeld.remove(fileName);
    }
    fReleased.notify_all();
}
