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

BookmarkSearch::BookmarkSearch(CategoryTree* tree) : fTree(tree) {}

quint8 BookmarkSearch::partOf(TypeSearch kind)
{
    return kind == tTag ? SearchIndex::pTags : kind == tDomain ? SearchIndex::pLink : SearchIndex::pText;
}

bool BookmarkSearch::FoundText(const TreeNode* node, const QString& word, TypeSearch kind)
{
    const QString w = word.trimmed().toLower();
    if (w.isEmpty() || !NodeRecord(node))
        return false;
    const SearchIndex::TEntry& e = entry(node, partOf(kind));
    return occursIn(w, kind == tTag ? e.TagLower : kind == tDomain ? e.DomainLower : e.Text);
}

QList<TreeNode*> BookmarkSearch::SearchByText(const QString& text, TypeSearch kind)
{
    fIndex.Sweep(*fTree);
    QStringList words;
    for (const QString& word : GetWord(text.toLower()))
        if (const QString w = word.trimmed(); !w.isEmpty() && !words.contains(w))
            words << w;
    QList<TreeNode*> hits;
    if (words.isEmpty())
        return hits;
    const quint8 part = partOf(kind);
    // Views, not references: making an entry may move the others, never their texts.
    std::vector<QStringView> texts;
    ForEachBookmarkBatch(*fTree, nullptr, fFolderOpen, [&](std::span<TreeNode* const> nodes) {
        // Each text lies on its own in memory: all of a batch are asked for before the
        // first is read.
        texts.clear();
        for (const TreeNode* node : nodes) {
            const SearchIndex::TEntry& e = entry(node, part);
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

int BookmarkSearch::FindSpecificText(const QString& text, TypeSearch kind)
{
    const QString searched = kind == tDomain ? DomainAddress(text.trimmed()) : text;
    if (searched.trimmed().isEmpty())
        return 0;
    fResultIds.clear();
    fLastKind = kind;
    for (const TreeNode* node : SearchByText(searched, kind))
        fResultIds << node->Id;
    return int(fResultIds.size());
}

QList<TreeNode*> BookmarkSearch::SearchResultNodes() const
{
    QList<TreeNode*> nodes;
    nodes.reserve(fResultIds.size());
    for (const quint64 id : fResultIds)
        if (TreeNode* node = fTree->NodeById(id); NodeRecord(node))
            nodes << node;
    return nodes;
}

QList<TreeNode*> BookmarkSearch::ComputedViewNodes(ComputedView kind,
                                                        const TreeNode* collectionRoot)
{
    if (kind == ComputedView::SearchResult)
        return SearchResultNodes();
    QList<TreeNode*> nodes;
    if (!collectionRoot)
        return nodes;
    ForEachBookmark(*fTree, collectionRoot, fFolderOpen, [&](TreeNode* node) {
        const BookmarkRecord* r = NodeRecord(node);
        const bool listed = kind == ComputedView::Favorites   ? r->Favorite()
                            : kind == ComputedView::DeadLinks ? r->CheckCode() == 0
                                                               : r->Hits() > 0;
        if (listed)
            nodes << node;
    });
    if (kind == ComputedView::MostVisited)
        std::stable_sort(nodes.begin(), nodes.end(), [](const TreeNode* a, const TreeNode* b) {
            return NodeRecord(a)->Hits() > NodeRecord(b)->Hits();
        });
    return nodes;
}
