#include "search/BookmarkSearch.h"
#include "search/Duplicates.h"

#include <QHash>

QList<QList<TVirtualNode*>> TBookmarkSearch::GetDuplicates()
{
    fIndex.Sweep(*fTree);
    // Group number by link key, and the bookmarks of each group in tree order.
    QHash<QString, int> groupOf;
    QList<QList<TVirtualNode*>> groups;
    ForEachBookmark(*fTree, nullptr, fFolderOpen, [&](TVirtualNode* node) {
        const QString& key = entry(node).LinkKey;
        if (key.isEmpty())
            return;
        auto it = groupOf.find(key);
        if (it == groupOf.end()) {
            it = groupOf.insert(key, int(groups.size()));
            groups.append(QList<TVirtualNode*>());
        }
        groups[*it] << node;
    });
    // Only links met more than once are duplicates; the order of first meeting stays.
    groups.removeIf([](const QList<TVirtualNode*>& group) { return group.size() < 2; });
    return groups;
}

QList<TVirtualNode*> CheckCopies(const QList<QList<TVirtualNode*>>& groups)
{
    QList<TVirtualNode*> copies;
    for (const QList<TVirtualNode*>& group : groups)
        copies.append(group.mid(1));
    return copies;
}
