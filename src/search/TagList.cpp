/*
 * Collects the tag words and the link domains of the bookmarks below a root into sorted lists
 * without repeats. The walk reads prepared texts from the search index, asking just for the part
 * each list needs, and DistinctTexts drops the repeats. A null root gives an empty list.
 */
#include "search/BookmarkSearch.h"

#include <QSet>

#include <algorithm>

namespace {

// Texts met once each, compared without letter case; the form met first is kept.
class DistinctTexts
{
public:
    void Add(const QString& text, const QString& lower)
    {
        // Texts of one character are left out, as are empty ones.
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

QStringList BookmarkSearch::TagList(const TreeNode* collectionRoot)
{
    // Swept before the walk, because clearing the index would invalidate an entry being read.
    fIndex.Sweep(*fTree);
    DistinctTexts tags;
    if (collectionRoot)
        ForEachBookmark(*fTree, collectionRoot, fFolderOpen, [&](TreeNode* node) {
            const SearchIndex::TEntry& e = entry(node, SearchIndex::pTags);
            // Both lists have the same length: lower-casing leaves the blanks and commas that
            // split them in place.
            for (qsizetype i = 0; i < e.TagWords.size(); ++i)
                tags.Add(e.TagWords[i], e.TagWordsLower[i]);
        });
    return tags.Sorted();
}

QStringList BookmarkSearch::DomainList(const TreeNode* collectionRoot)
{
    fIndex.Sweep(*fTree);
    DistinctTexts domains;
    if (collectionRoot)
        ForEachBookmark(*fTree, collectionRoot, fFolderOpen, [&](TreeNode* node) {
            const SearchIndex::TEntry& e = entry(node, SearchIndex::pLink);
            if (!e.Link.isEmpty())
                domains.Add(e.Domain, e.DomainLower);
        });
    return domains.Sorted();
}
