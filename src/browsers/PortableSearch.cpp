#include "browsers/PortableSearch.h"

#include "browsers/BrowserObject.h"
#include "browsers/BrowserSet.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

bool keywordBeforeExe(const QString& lower, TKeywords keywords)
{
    for (const char* keyword : keywords)
        if (lower.contains(QLatin1String(keyword) + QStringLiteral(".exe")))
            return true;
    return false;
}

// This system's launchers carry no extension, or one of a script or a packed program;
// only the name is looked at, so that a folder named like a browser does not make every
// script inside it a candidate.
bool keywordEndsName(const QString& lower, TKeywords keywords)
{
    const QString name = lower.mid(lower.lastIndexOf('/') + 1);
    static const QLatin1String endings[] = {QLatin1String("-bin"), QLatin1String(".sh"),
                                            QLatin1String(".appimage")};
    for (const char* keyword : keywords) {
        const QLatin1String word(keyword);
        if (!name.contains(word))
            continue;
        if (name.endsWith(word))
            return true;
        for (const QLatin1String& ending : endings)
            if (name.endsWith(ending))
                return true;
    }
    return false;
}

// The walk's view of one pattern: the store name compiled once per walk, on its thread.
struct Matcher
{
    TKeywords Keywords;
    QRegularExpression StoreName;
};

std::vector<Matcher> matchersOf(const QList<PortableSearchPattern>& patterns)
{
    std::vector<Matcher> matchers;
    for (const PortableSearchPattern& pattern : patterns)
        matchers.push_back(
            {pattern.Keywords,
             QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern.FileMask),
                                QRegularExpression::CaseInsensitiveOption)});
    return matchers;
}

void matchFile(const QFileInfo& file, bool belowSearched, const std::vector<Matcher>& matchers,
               QList<PortableCandidates>& found)
{
    const QString path = file.filePath();
    for (size_t i = 0; i < matchers.size(); ++i) {
        if (matchers[i].StoreName.match(file.fileName()).hasMatch())
            found[qsizetype(i)].Stores << path;
        // Programs lying loose in the searched folder itself are not offered.
        if (belowSearched && IsBrowserCandidate(matchers[i].Keywords, path))
            found[qsizetype(i)].Executables << path;
    }
}

} // namespace

bool FoundKeyword(TKeywords str, const QString& inText)
{
    const QString lower = inText.toLower();
    return keywordBeforeExe(lower, str) || keywordEndsName(lower, str);
}

bool IsBrowserCandidate(TKeywords str, const QString& path)
{
    const QString lower = path.toLower();
    if (keywordBeforeExe(lower, str))
        return QFileInfo(path).isFile();
    if (!keywordEndsName(lower, str))
        return false;
    const QFileInfo file(path);
    return file.isFile() && file.isExecutable();
}

TKeywords BrowserKeywords(int id)
{
    switch (id) {
    case 1:
        return IEKeyword;
    case 2:
        return FirefoxKeyword;
    case 3:
        return OperaKeyword;
    case 4:
        return ChromeKeyword;
    default:
        return {};
    }
}

const PortableCandidates* PortableSearchResult::Of(int id) const
{
    for (const PortableCandidates& candidates : Browsers)
        if (candidates.ID == id)
            return &candidates;
    return nullptr;
}

QList<PortableSearchPattern> PortableSearchPatterns(const BrowserSet& browsers)
{
    QList<PortableSearchPattern> patterns;
    for (int id = 1; id < BrowserRegistry::Count(); ++id)
        if (const BrowserObject* browser = browsers.Object(id))
            patterns.append({id, BrowserKeywords(id), browser->Bookmarks().FileMask()});
    return patterns;
}

PortableSearchResult SearchPortableFolder(const QString& directory,
                                           const QList<PortableSearchPattern>& patterns,
                                           const std::atomic<bool>& cancel,
                                           const std::function<void(int folders)>& progress)
{
    PortableSearchResult result;
    for (const PortableSearchPattern& pattern : patterns)
        result.Browsers.append({pattern.ID, {}, {}});
    const std::vector<Matcher> matchers = matchersOf(patterns);

    struct Pending
    {
        QString Path;
        bool Below; // false for the searched folder itself
    };
    std::vector<Pending> pending{{directory, false}};
    // Real places already walked: a link back up the tree is met again under another
    // name, and must not start the walk over.
    QSet<QString> visited;
    while (!pending.empty()) {
        if (cancel.load()) {
            result.Cancelled = true;
            break;
        }
        const Pending folder = std::move(pending.back());
        pending.pop_back();
        const QString real = QFileInfo(folder.Path).canonicalFilePath();
        if (real.isEmpty() || visited.contains(real))
            continue;
        visited.insert(real);
        ++result.Folders;
        if (progress)
            progress(result.Folders);
        // An unreadable folder lists nothing, which is all the walk needs to know.
        const QFileInfoList entries =
            QDir(folder.Path)
                .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                               QDir::Name);
        const size_t firstChild = pending.size();
        for (const QFileInfo& entry : entries) {
            if (entry.isDir())
                pending.push_back({entry.filePath(), true});
            else if (entry.isFile())
                matchFile(entry, folder.Below, matchers, result.Browsers);
        }
        // The stack gives back the last pushed first; reversed, sub-folders go in name order.
        std::reverse(pending.begin() + std::ptrdiff_t(firstChild), pending.end());
    }
    return result;
}

void CreateBrowsersPathList(BrowserSet& browsers, const PortableSearchResult& found, int iID)
{
    BrowserObject* browser = browsers.Object(iID);
    if (!browser)
        return;
    QStringList& list = browser->browser().Portable().BrowsersList();
    list.clear();
    if (const PortableCandidates* candidates = found.Of(iID))
        list = candidates->Executables;
}

void CreateBookmarksPathList(BrowserSet& browsers, const PortableSearchResult& found, int iID)
{
    BrowserObject* browser = browsers.Object(iID);
    if (!browser)
        return;
    QStringList& list = browser->Bookmarks().Portable().BookmarksList();
    list.clear();
    const PortableCandidates* candidates = found.Of(iID);
    if (!candidates)
        return;
    const bool favoritesFolders = iID == BrowserRegistry::IExplorer();
    for (const QString& file : candidates->Stores) {
        const QString path = file.trimmed();
        if (favoritesFolders) {
            // A folder of shortcuts is one store; found after its sub-folders, it stands for them.
            const QString folder = QFileInfo(path).path() + '/';
            list.removeIf([&folder](const QString& entry) { return entry.contains(folder); });
            list << folder;
        } else if (!list.contains(path, Qt::CaseInsensitive)) {
            list << path;
        }
    }
}

int PortableCandidateCount(const BrowserSet& browsers, int iID)
{
    const BrowserObject* browser = browsers.Object(iID);
    return browser ? int(browser->browser().Portable().BrowsersList().size() +
                         browser->Bookmarks().Portable().BookmarksList().size())
                   : 0;
}
