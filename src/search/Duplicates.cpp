#include "search/Duplicates.h"
#include "search/BookmarkSearch.h"

#include <QHash>

#include <vector>

QList<QList<TVirtualNode*>> TBookmarkSearch::GetDuplicates()
{
    fIndex.Sweep(*fTree);
    // Each distinct link once, in the order its first bookmark comes; a group is made only
    // when a link comes again, so the many links met once cost no list of their own.
    struct TFirst
    {
        TVirtualNode* Node;
        int Group = -1;
    };
    std::vector<TFirst> firsts;
    QHash<QString, qsizetype> firstOf;
    firstOf.reserve(fTree->TotalCount());
    QList<QList<TVirtualNode*>> copies;
    ForEachBookmark(*fTree, nullptr, fFolderOpen, [&](TVirtualNode* node) {
        const QString& key = entry(node, TSearchIndex::pLink).LinkKey;
        if (key.isEmpty())
            return;
        const auto it = firstOf.constFind(key);
        if (it == firstOf.cend()) {
            firstOf.insert(key, qsizetype(firsts.size()));
            firsts.push_back({node});
            return;
        }
        TFirst& first = firsts[size_t(*it)];
        if (first.Group < 0) {
            first.Group = int(copies.size());
            copies.append(QList<TVirtualNode*>());
        }
        copies[first.Group] << node;
    });
    QList<QList<TVirtualNode*>> groups;
    groups.reserve(copies.size());
    for (const TFirst& first : firsts)
        if (first.Group >= 0)
            groups.append(QList<TVirtualNode*>{first.Node} + copies[first.Group]);
    return groups;
}

QList<TVirtualNode*> CheckCopies(const QList<QList<TVirtualNode*>>& groups)
{
    QList<TVirtualNode*> copies;
    for (const QList<TVirtualNode*>& group : groups)
        copies.append(group.mid(1));
    return copies;
}
