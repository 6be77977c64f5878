#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <span>

class BrowserSet;

// Portable browsers travel in folders of a removable drive. They are found by walking a
// folder tree once for executables with known names and for files named like each
// browser's bookmark store. The walk touches no browser object, so it may run on a worker;
// the main thread then puts what it found into the browsers' candidate lists.

// Lower-case words in the names of each browser's executables.
inline constexpr const char* IEKeyword[] = {"internet explorer", "iexplore", "ie8", "ie9"};
inline constexpr const char* FirefoxKeyword[] = {"firefox", "firefoxportable"};
inline constexpr const char* OperaKeyword[] = {"opera", "operaportable"};
inline constexpr const char* ChromeKeyword[] = {"chrome", "googlechromeportable"};
using TKeywords = std::span<const char* const>;

// Whether `inText` (a path) names an executable of the browser of `str`: lower-cased, it
// holds a keyword followed by ".exe" anywhere, or its last part (the file name) holds a
// keyword and ends in that keyword, "-bin", ".sh" or ".appimage" (the names of this
// system's launchers; a drive prepared for either system is found).
bool FoundKeyword(TKeywords str, const QString& inText);
// Whether the file at `path` is a candidate executable of the browser of `str`: a name
// that FoundKeyword accepts, and, unless the ".exe" rule accepted it, the execute bit.
bool IsBrowserCandidate(TKeywords str, const QString& path);
// The keyword array of browser id `id` (1 to 4); empty for any other id.
TKeywords BrowserKeywords(int id);

// What the walk looks for on behalf of one browser.
struct PortableSearchPattern
{
    int ID = 0;
    TKeywords Keywords;
    QString FileMask; // the browser's store name, a wildcard pattern, letter case ignored
};

// What the walk found for one browser, in walk order: executables in the folders below
// the searched one, store files in it and below it.
struct PortableCandidates
{
    int ID = 0;
    QStringList Executables;
    QStringList Stores;
};

struct PortableSearchResult
{
    QList<PortableCandidates> Browsers;
    int Folders = 0;        // folders visited
    bool Cancelled = false; // the walk stopped early; what it holds is incomplete
    // The candidates of browser `id`, or null when the walk had no pattern for it.
    const PortableCandidates* Of(int id) const;
};

// The patterns of the browser objects of ids 1 to Count - 1 that `browsers` holds. Main thread.
QList<PortableSearchPattern> PortableSearchPatterns(const BrowserSet& browsers);

// Walks `directory` and all folders below it, each once (links that lead back into the
// walk are not followed again), a folder's entries in name order. A folder that cannot be
// read is passed over. `progress` gets the number of folders visited so far; `cancel` is
// looked at before each folder. Safe on any thread.
PortableSearchResult SearchPortableFolder(const QString& directory,
                                           const QList<PortableSearchPattern>& patterns,
                                           const std::atomic<bool>& cancel,
                                           const std::function<void(int folders)>& progress = {});

// The candidate lists of browser `iID` of `browsers` become what `found` holds for it: all
// executables, duplicates kept; the stores without duplicates (letter case ignored) or, for
// Internet Explorer, the folders of its shortcut files, a folder replacing its sub-folders
// found before it. Main thread.
void CreateBrowsersPathList(BrowserSet& browsers, const PortableSearchResult& found, int iID);
void CreateBookmarksPathList(BrowserSet& browsers, const PortableSearchResult& found, int iID);
// The number of executable and store candidates browser `iID` has (0 without object).
int PortableCandidateCount(const BrowserSet& browsers, int iID);
