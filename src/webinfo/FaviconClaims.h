#pragma once

#include <QSet>
#include <QString>

#include <condition_variable>
#include <mutex>

// The icon files favicon workers are writing. A worker claims its file before it looks at
// the cache and gives it back when done; a second worker of the same domain waits, and
// then finds the fresh file in the cache instead of fetching it again.
class FaviconClaims
{
public:
    // Waits until no other worker holds `fileName`, then holds it.
    void Claim(const QString& fileName);
    void Release(const QString& fileName);

private:
    std::mutex fMutex;
    std::condition_variable fReleased;
    QSet<QString> fHeld;
};

// Holds a claim for the life of a scope.
class FaviconClaim
{
public:
    FaviconClaim(FaviconClaims& claims, const QString& fileName) : fClaims(claims), fFileName(fileName)
    {
        fClaims.Claim(fFileName);
    }
    ~FaviconClaim() { fClaims.Release(fFileName); }
    FaviconClaim(const FaviconClaim&) = delete;
    FaviconClaim& operator=(const FaviconClaim&) = delete;

private:
    FaviconClaims& fClaims;
    QString fFileName;
};
