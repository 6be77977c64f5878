/*
 * Holds derived lower-case texts of bookmarks in a vector addressed by node id. Entry finds the
 * slot, checks by buffer identity whether the record's texts are still those the slot was made
 * from, and then makes just the parts that are asked for and absent. Sweep drops the whole vector
 * when it has grown far beyond the tree.
 */
#include "search/SearchIndex.h"

#include "model/CategoryTree.h"
#include "search/WordSplit.h"

#include <algorithm>

namespace {

// Same text object: the same shared buffer, or both empty.
bool sameText(const QString& kept, const QString& current)
{
    // The kept QString holds a reference to its buffer, so that address cannot be reused for
    // another text while the entry lives.
    return kept.size() == current.size() && (kept.isEmpty() || kept.constData() == current.constData());
}

bool isCurrent(const SearchIndex::TEntry& e, const BookmarkRecord& r)
{
    return sameText(e.Name, r.Name()) && sameText(e.Link, r.Link()) && sameText(e.Comment, r.Comment()) &&
           sameText(e.Tag, r.Tag()) && sameText(e.Domain, r.Favicon());
}

void keepTexts(SearchIndex::TEntry& e, const BookmarkRecord& r)
{
    e.Name = r.Name();
    e.Link = r.Link();
    e.Comment = r.Comment();
    e.Tag = r.Tag();
    e.Domain = r.Favicon(); // the record keeps its link's domain there
    // With no part marked as made, the old derived texts are replaced before they are read.
    e.Made = 0;
}

void makeText(SearchIndex::TEntry& e)
{
    QString text;
    text.reserve(e.Name.size() + e.Link.size() + e.Comment.size() + e.Tag.size() + 5);
    text += e.Name;
    text += QLatin1Char(' ');
    text += e.Link;
    text += QLatin1String("/ ");
    text += e.Comment;
    text += QLatin1Char(' ');
    text += e.Tag;
    e.Text = std::move(text).toLower();
}

void makeTags(SearchIndex::TEntry& e)
{
    e.TagLower = e.Tag.toLower();
    e.TagWords = GetWord(e.Tag);
    e.TagWordsLower = GetWord(e.TagLower);
}

void makeLink(SearchIndex::TEntry& e)
{
    e.DomainLower = e.Domain.toLower();
    e.LinkKey = SearchIndex::LinkKey(e.Link);
}

} // namespace

QString SearchIndex::LinkKey(const QString& link)
{
    if (link.isEmpty())
        return QString();
    QString key = link.toLower();
    if (!key.endsWith(QLatin1Char('/')))
        key += QLatin1Char('/');
    return key;
}

const SearchIndex::TEntry& SearchIndex::Entry(const TreeNode* node, quint8 parts)
{
    const BookmarkRecord& record = *NodeRecord(node);
    TEntry& e = slot(node->Id);
    if (e.Made == 0 || !isCurrent(e, record))
        keepTexts(e, record);
    // With parts 7 and Made 1, missing is 6: tags and link are made, the text is kept.
    const quint8 missing = parts & ~e.Made;
    if (missing & pText)
        makeText(e);
    if (missing & pTags)
        makeTags(e);
    if (missing & pLink)
        makeLink(e);
    e.Made |= missing;
    // The reference lasts until a call that grows or clears the vector; do not hold it across
    // another Entry.
    return e;
}

SearchIndex::TEntry& SearchIndex::slot(quint64 id)
{
    if (fEntries.empty())
        fBase = id;
    if (id < fBase) {
        // Room below as large as what is kept, so ids met in falling order cost a
        // move now and then, not one per id.
        const quint64 below = std::min(fBase, std::max<quint64>(fBase - id, fEntries.size()));
        // With base 100, 10 entries and id 95, below is 10: the base becomes 90 and the id gets
        // index 5.
        std::vector<TEntry> grown(below + fEntries.size());
        std::move(fEntries.begin(), fEntries.end(), grown.begin() + qsizetype(below));
        fEntries.swap(grown);
        fBase -= below;
    }
    const size_t index = size_t(id - fBase);
    if (index >= fEntries.size())
        fEntries.resize(index + 1);
    return fEntries[index];
}

void SearchIndex::Clear()
{
    // fBase may stay stale, because slot sets it anew when the vector is empty.
    fEntries.clear();
    fEntries.shrink_to_fit();
}

void SearchIndex::Sweep(const CategoryTree& tree)
{
    // A tree of 100 nodes allows 1224 slots before the index is dropped.
    if (fEntries.size() > 2 * size_t(tree.TotalCount()) + 1024)
        Clear();
}
