#include "search/BookmarkSearch.h"

#include <QSet>

#include <algorithm>

namespace {

// Texts met once each, compared without letter case; the form met first is kept.
class TDistinctTexts
{
public:
    void Add(const QString& text, const QString& lower)
    {
        if (text.size() > 1 && !fSeen.contains(lower)) {
            fSeen.insert(lower);
            fTexts << text;
        }
    }
    QStringList Sorted()
    {
        std::sort(fTexts.begin(), fTexts.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        return fTexts;
    }

private:
    QSet<QString> fSeen;
    QStringList fTexts;
};

} // namespace

QStringList TBookmarkSearch::TagList(const TVirtualNode* collectionRoot)
{
    fIndex.Sweep(*fTree);
    TDistinctTexts tags;
    if (collectionRoot)
        ForEachBookmark(*fTree, collectionRoot, fFolderOpen, [&](TVirtualNode* node) {
            const TSearchIndex::TEntry& e = entry(node, TSearchIndex::pTags);
            for (qsizetype i = 0; i < e.TagWords.size(); ++i)
                tags.Add(e.TagWords[i], e.TagWordsLower[i]);
        });
    return tags.Sorted();
}

QStringList TBookmarkSearch::DomainList(const TVirtualNode* collectionRoot)
{
    fIndex.Sweep(*fTree);
    TDistinctTexts domains;
    if (collectionRoot)
        ForEachBookmark(*fTree, collectionRoot, fFolderOpen, [&](TVirtualNode* node) {
            const TSearchIndex::TEntry& e = entry(node, TSearchIndex::pLink);
            if (!e.Link.isEmpty())
                domains.Add(e.Domain, e.DomainLower);
        });
    return domains.Sorted();
}
