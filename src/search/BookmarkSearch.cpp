#include "search/BookmarkSearch.h"

#include "search/WordSplit.h"

#include <algorithm>

namespace {

// Whether `word` occurs in `text`: the word's first character is looked for with the
// library's vectorised character search, and only there is the rest compared. Texts are
// short and a word's first character is met a few times in each, so this reads each text
// about once, where a general substring search costs several steps per character.
bool occursIn(QStringView word, QStringView text)
{
    const qsizetype last = text.size() - word.size();
    const QChar first = word.front();
    const QStringView rest = word.sliced(1);
    for (qsizetype at = text.indexOf(first); at >= 0 && at <= last; at = text.indexOf(first, at + 1))
        if (text.sliced(at + 1, rest.size()) == rest)
            return true;
    return false;
}

} // namespace

TBookmarkSearch::TBookmarkSearch(TVirtualTree* tree) : fTree(tree) {}

quint8 TBookmarkSearch::partOf(TTypeSearch kind)
{
    return kind == tTag ? TSearchIndex::pTags : kind == tDomain ? TSearchIndex::pLink : TSearchIndex::pText;
}

bool TBookmarkSearch::FoundText(const TVirtualNode* node, const QString& word, TTypeSearch kind)
{
    const QString w = word.trimmed().toLower();
    if (w.isEmpty() || !NodeRecord(node))
        return false;
    const TSearchIndex::TEntry& e = entry(node, partOf(kind));
    return occursIn(w, kind == tTag ? e.TagLower : kind == tDomain ? e.DomainLower : e.Text);
}

QList<TVirtualNode*> TBookmarkSearch::SearchByText(const QString& text, TTypeSearch kind)
{
    fIndex.Sweep(*fTree);
    QStringList words;
    for (const QString& word : GetWord(text.toLower()))
        if (const QString w = word.trimmed(); !w.isEmpty() && !words.contains(w))
            words << w;
    QList<TVirtualNode*> hits;
    if (words.isEmpty())
        return hits;
    const quint8 part = partOf(kind);
    // Views, not references: making an entry may move the others, never their texts.
    std::vector<QStringView> texts;
    ForEachBookmarkBatch(*fTree, nullptr, fFolderOpen, [&](std::span<TVirtualNode* const> nodes) {
        // Each text lies on its own in memory: all of a batch are asked for before the
        // first is read.
        texts.clear();
        for (const TVirtualNode* node : nodes) {
            const TSearchIndex::TEntry& e = entry(node, part);
            const QString& searched = kind == tTag ? e.TagLower : kind == tDomain ? e.DomainLower : e.Text;
            __builtin_prefetch(searched.constData());
            texts.push_back(searched);
        }
        for (size_t i = 0; i < nodes.size(); ++i)
            if (std::any_of(words.cbegin(), words.cend(),
                            [&](const QString& w) { return occursIn(w, texts[i]); }))
                hits << nodes[i];
    });
    return hits;
}

int TBookmarkSearch::FindSpecificText(const QString& text, TTypeSearch kind)
{
    const QString searched = kind == tDomain ? DomainAdress(text.trimmed()) : text;
    if (searched.trimmed().isEmpty())
        return 0;
    fResultIds.clear();
    fLastKind = kind;
    for (const TVirtualNode* node : SearchByText(searched, kind))
        fResultIds << node->Id;
    return int(fResultIds.size());
}

QList<TVirtualNode*> TBookmarkSearch::SearchResultNodes() const
{
    QList<TVirtualNode*> nodes;
    nodes.reserve(fResultIds.size());
    for (const quint64 id : fResultIds)
        if (TVirtualNode* node = fTree->NodeById(id); NodeRecord(node))
            nodes << node;
    return nodes;
}

QList<TVirtualNode*> TBookmarkSearch::ComputedViewNodes(TComputedView kind,
                                                        const TVirtualNode* collectionRoot)
{
    if (kind == TComputedView::SearchResult)
        return SearchResultNodes();
    QList<TVirtualNode*> nodes;
    if (!collectionRoot)
        return nodes;
    ForEachBookmark(*fTree, collectionRoot, fFolderOpen, [&](TVirtualNode* node) {
        const TMBookmarks* r = NodeRecord(node);
        const bool listed = kind == TComputedView::Favorites   ? r->Favorite()
                            : kind == TComputedView::DeadLinks ? r->CheckCode() == 0
                                                               : r->Hits() > 0;
        if (listed)
            nodes << node;
    });
    if (kind == TComputedView::MostVisited)
        std::stable_sort(nodes.begin(), nodes.end(), [](const TVirtualNode* a, const TVirtualNode* b) {
            return NodeRecord(a)->Hits() > NodeRecord(b)->Hits();
        });
    return nodes;
}
