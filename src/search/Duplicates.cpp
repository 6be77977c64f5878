#include "search/Duplicates.h"
#include "search/BookmarkSearch.h"

#include <QHash>

#include <vector>

QList<QList<TreeNode*>> BookmarkSearch::GetDuplicates()
{
    fIndex.Sweep(*fTree);
    // Each distinct link once, in the order its first bookmark comes; a group is made only
    // when a link comes again, so the many links met once cost no list of their own.
    struct First
    {
        TreeNode* Node;
        int Group = -1;
    };
    std::vector<First> firsts;
    QHash<QString, qsizetype> firstOf;
    firstOf.reserve(fTree->TotalCount());
    QList<QList<TreeNode*>> copies;
    ForEachBookmark(*fTree, nullptr, fFolderOpen, [&](TreeNode* node) {
        const QString& key = entry(node, SearchIndex::pLink).LinkKey;
        if (key.isEmpty())
            return;
        const auto it = firstOf.constFind(key);
        if (it == firstOf.cend()) {
            firstOf.insert(key, qsizetype(firsts.size()));
            firsts.push_back({node});
            return;
        }
        First& first = firsts[size_t(*it)];
        if (first.Group < 0) {
            first.Group = int(copies.size());
            copies.append(QList<TreeNode*>());
        }
        copies[first.Group] << node;
    });
    QList<QList<TreeNode*>> groups;
    groups.reserve(copies.size());
    for (const First& first : firsts)
        if (first.Group >= 0)
            groups.append(QList<TreeNode*>{first.Node} + copies[first.Group]);
    return groups;
}

QList<TreeNode*> CheckCopies(const QList<QList<TreeNode*>>& groups)
{
    QList<TreeNode*> copies;
    for (const QList<TreeNode*>& group : groups)
        copies.append(group.mid(1));
    return copies;
}
