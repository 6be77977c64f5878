#pragma once

#include "search/BookmarkWalk.h"
#include "search/SearchIndex.h"
#include "search/TypeSearch.h"

#include <QList>
#include <QString>
#include <QStringList>

// The searches of one category tree and the content of its Search result folder. Lives on
// the main thread beside the tree; keeps the index of lower-cased texts, so repeated
// searches never lower-case the collection again. Hits are kept by node id: a bookmark
// freed since the search simply drops out of the results.
class BookmarkSearch
{
public:
    explicit BookmarkSearch(CategoryTree* tree);

    // Protected folders this keeps closed are left out of every answer (see FolderOpen).
    void SetFolderOpen(FolderOpen folderOpen) { fFolderOpen = std::move(folderOpen); }
    const FolderOpen& folderOpen() const { return fFolderOpen; }

    // Whether `word` (trimmed; blank never matches) occurs, case-insensitively, in the text
    // of `kind` of the bookmark: tSearchText name, link, comment and tag; tTag the tag;
    // tDomain the link's domain.
    bool FoundText(const TreeNode* node, const QString& word, TypeSearch kind);
    // Every bookmark of the whole tree (the collection, the Trash's contents, captured links,
    // browser sections) that matches at least one word of `text`, once, in tree order.
    QList<TreeNode*> SearchByText(const QString& text, TypeSearch kind);
    // Replaces the Search result folder's content with SearchByText; a blank text leaves it
    // as it is. A tDomain text is reduced to its domain first. Returns the number of hits.
    int FindSpecificText(const QString& text, TypeSearch kind);
    // The Search result folder's content: the last hits that still exist, in their order.
    QList<TreeNode*> SearchResultNodes() const;
    void ClearSearchResult() { fResultIds.clear(); }
    // The kind of the last search that filled the Search result folder.
    TypeSearch LastSearchKind() const { return fLastKind; }

    // What a computed folder lists, over the subtree of `collectionRoot` (for Search result,
    // the last hits; the root is not used): Favorites, Dead links (check code 0) in tree
    // order, Most visited (visit count above 0) by visit count descending, ties in tree order.
    QList<TreeNode*> ComputedViewNodes(ComputedView kind, const TreeNode* collectionRoot);

    // Groups of bookmarks of the whole tree whose links are equal after lower-casing and a
    // "/" at the end; each group is its first bookmark in tree order followed by its copies,
    // groups in the order of their first bookmarks. Empty links never match. Linear.
    QList<QList<TreeNode*>> GetDuplicates();

    // The distinct tag words (longer than one character) and domains of the bookmarks below
    // `collectionRoot`, matched without letter case (the form met first is kept) and sorted
    // without letter case.
    QStringList TagList(const TreeNode* collectionRoot);
    QStringList DomainList(const TreeNode* collectionRoot);

    SearchIndex& Index() { return fIndex; }
    CategoryTree* Tree() const { return fTree; }

private:
    const SearchIndex::TEntry& entry(const TreeNode* node, quint8 parts)
    {
        return fIndex.Entry(node, parts);
    }
    static quint8 partOf(TypeSearch kind);

    CategoryTree* fTree;
    FolderOpen fFolderOpen;
    SearchIndex fIndex;
    QList<quint64> fResultIds;
    TypeSearch fLastKind = tNil;
};
