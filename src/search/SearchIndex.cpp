#include "search/SearchIndex.h"

#include "model/VirtualTree.h"
#include "search/WordSplit.h"

namespace {

// Same text object: the same shared buffer, or both empty.
bool sameText(const QString& kept, const QString& current)
{
    return kept.size() == current.size() && (kept.isEmpty() || kept.constData() == current.constData());
}

bool isCurrent(const TSearchIndex::TEntry& e, const TMBookmarks& r)
{
    return sameText(e.Name, r.Name()) && sameText(e.Link, r.Link()) && sameText(e.Comment, r.Comment()) &&
           sameText(e.Tag, r.Tag()) && sameText(e.Domain, r.Favicon());
}

void fill(TSearchIndex::TEntry& e, const TMBookmarks& r)
{
    e.Name = r.Name();
    e.Link = r.Link();
    e.Comment = r.Comment();
    e.Tag = r.Tag();
    e.Domain = r.Favicon(); // the record keeps its link's domain there
    QString text;
    text.reserve(e.Name.size() + e.Link.size() + e.Comment.size() + e.Tag.size() + 5);
    text += e.Name;
    text += QLatin1Char(' ');
    text += e.Link;
    text += QLatin1String("/ ");
    text += e.Comment;
    text += QLatin1Char(' ');
    text += e.Tag;
    e.Text = text.toLower();
    e.TagLower = e.Tag.toLower();
    e.TagWords = GetWord(e.Tag);
    e.TagWordsLower = GetWord(e.TagLower);
    e.DomainLower = e.Domain.toLower();
    e.LinkKey = TSearchIndex::LinkKey(e.Link);
}

} // namespace

QString TSearchIndex::LinkKey(const QString& link)
{
    if (link.isEmpty())
        return QString();
    QString key = link.toLower();
    if (!key.endsWith(QLatin1Char('/')))
        key += QLatin1Char('/');
    return key;
}

const TSearchIndex::TEntry& TSearchIndex::Entry(const TVirtualNode* node)
{
    const TMBookmarks& record = *NodeRecord(node);
    TEntry& e = fEntries[node->Id];
    if (e.Text.isEmpty() || !isCurrent(e, record))
        fill(e, record);
    return e;
}

void TSearchIndex::Sweep(const TVirtualTree& tree)
{
    if (fEntries.size() <= 2 * qsizetype(tree.TotalCount()) + 1024)
        return;
    for (auto it = fEntries.begin(); it != fEntries.end();)
        it = tree.NodeById(it.key()) ? std::next(it) : fEntries.erase(it);
}
