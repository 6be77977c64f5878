/*
 * Holds a tree of categories and tags and converts it to and from a line-based text. A node is
 * written as a kind line and a name line, and a category is closed by "-" after its children.
 * Import follows these lines with a current parent, while Export and TagsBelow walk the tree with
 * a stack of their own instead of recursion. Parents own their children, and the back pointer to
 * the parent is what lets Import climb up again.
 */
#include "search/TagCategories.h"

#include "common/TextCodec.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <utility>

namespace {

const QLatin1String categoryLine("CATEGORY");
const QLatin1String tagLine("BOOKMARK");
const QLatin1String endLine("-");
const QLatin1String nameKey("NAME=");

} // namespace

TagCategories::TNode* TagCategories::TNode::Add(const QString& name, bool category)
{
    // The child is owned by this node; the returned pointer stays valid when Children grows, since
    // the vector moves only the owning pointers.
    auto child = std::make_unique<TNode>();
    child->Name = name;
    child->Category = category;
    child->Parent = this;
    Children.push_back(std::move(child));
    return Children.back().get();
}

TagCategories::TagCategories(const QString& rootName) : fRoot(std::make_unique<TNode>())
{
    fRoot->Name = rootName;
    fRoot->Category = true;
}

void TagCategories::Clear()
{
    // Freed level by level from the leaves' side, so a deep tree never recurses.
    std::vector<std::unique_ptr<TNode>> pending = std::move(fRoot->Children);
    fRoot->Children.clear();
    while (!pending.empty()) {
        // Taken off the stack before its children are pushed, since push_back may move the stack's
        // storage. The node dies at the end of the pass, holding only emptied pointers.
        std::unique_ptr<TNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto& child : node->Children)
            pending.push_back(std::move(child));
    }
}

void TagCategories::Import(const QString& text)
{
    Clear();
    TNode* parent = fRoot.get();
    TNode* named = nullptr; // the node the following name lines belong to
    QString previousName;
    for (const QStringView raw : QStringView(text).split(u'\n')) {
        // Trimming removes the "\r" of the line end and the blank that Export writes before the
        // name.
        const QString line = raw.trimmed().toString();
        if (line == categoryLine || line == tagLine) {
            // Until its own name line arrives the node bears the name read last, and keeps it if
            // none follows.
            named = parent->Add(previousName, line == categoryLine);
            // A tag never becomes the parent, so it needs no "-" and the next node is its sibling.
            if (named->Category)
                parent = named;
        } else if (line == endLine) {
            // Name lines after a "-" are ignored until the next node line.
            named = nullptr;
            if (parent->Parent)
                parent = parent->Parent;
        } else if (named && line.contains(nameKey)) {
            // The first "NAME=" is the marker; a later one belongs to the name, so "NAME=a NAME=b"
            // gives "a NAME=b".
            named->Name = line.mid(line.indexOf(nameKey) + nameKey.size());
            previousName = named->Name;
        }
        if (named)
            previousName = named->Name;
    }
}

bool TagCategories::Load(const QString& fileName)
{
    Clear();
    QFile file(fileName);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    Import(DecodeTextFile(file.readAll()));
    return true;
}

QByteArray TagCategories::Export() const
{
    QString text;
    auto line = [&text](const QString& l) {
        text += l;
        text += QLatin1String("\r\n");
    };
    // Each stack entry is a node and the index of its next child to write.
    std::vector<std::pair<const TNode*, size_t>> stack{{fRoot.get(), 0}};
    while (!stack.empty()) {
        // These are references into the stack, so neither may be used after the push below.
        auto& [node, next] = stack.back();
        if (next == node->Children.size()) {
            // A category "A" holding the tag "b" gives CATEGORY, NAME=A, BOOKMARK, NAME=b and "-";
            // the root has no opening line and so gets no end line.
            if (node != fRoot.get())
                line(endLine);
            stack.pop_back();
            continue;
        }
        const TNode* child = node->Children[next++].get();
        line(child->Category ? categoryLine : tagLine);
        line(QLatin1Char(' ') + nameKey + child->Name);
        if (child->Category)
            stack.push_back({child, 0});
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool TagCategories::Save(const QString& fileName) const
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = Export();
    return file.write(bytes) == bytes.size() && file.commit();
}

QString TagCategories::TagsBelow(const TNode& node)
{
    // Children a, a category holding b, then d give " a b d"; a node without children gives an
    // empty text.
    QString tags;
    std::vector<std::pair<const TNode*, size_t>> stack{{&node, 0}};
    while (!stack.empty()) {
        auto& [n, next] = stack.back();
        if (next == n->Children.size()) {
            stack.pop_back();
            continue;
        }
        const TNode* child = n->Children[next++].get();
        if (child->Category)
            stack.push_back({child, 0});
        else
            tags += QLatin1Char(' ') + child->Name;
    }
    return tags;
}
