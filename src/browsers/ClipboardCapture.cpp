#include "browsers/ClipboardCapture.h"

#include "common/DateTime.h"
#include "model/TreeHelpers.h"
#include "model/CategoryTree.h"

#include <QLocale>
#include <QMimeData>

#include <memory>

namespace {

// A link ends where the text stops being one word.
bool EndsLink(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
}

// The text from `start` to the first character that ends a link; empty when that is longer
// than the limit (the scan stops there, so a huge text costs no more than the limit).
QString LinkFrom(const QString& text, qsizetype start)
{
    qsizetype end = start;
    while (end < text.size() && !EndsLink(text[end])) {
        if (end - start >= ClipboardCapture::MaxLinkLength)
            return QString();
        ++end;
    }
    return text.mid(start, end - start);
}

qsizetype FirstOf(const QString& text, QLatin1String a, QLatin1String b)
{
    const qsizetype i = text.indexOf(a);
    const qsizetype j = text.indexOf(b);
    if (i < 0)
        return j;
    return j < 0 ? i : std::min(i, j);
}

} // namespace

QString ClipboardCapture::FindLink(const QString& text)
{
    const qsizetype scheme = FirstOf(text, QLatin1String("http://"), QLatin1String("https://"));
    if (scheme >= 0) {
        const QString link = LinkFrom(text, scheme);
        // A scheme alone names nothing.
        const bool bare = link == QLatin1String("http://") || link == QLatin1String("https://");
        return bare ? QString() : link;
    }
    const qsizetype www = text.indexOf(QLatin1String("www."));
    if (www < 0)
        return QString();
    const QString host = LinkFrom(text, www);
    if (host.size() <= 4 || host.size() + 7 > MaxLinkLength)
        return QString();
    return QStringLiteral("http://") + host;
}

bool ClipboardCapture::IsSecret(const QMimeData* data)
{
    return data && data->data(QStringLiteral("x-kde-passwordManagerHint")).trimmed() == "secret";
}

ClipboardCapture::ClipboardCapture(CategoryTree* tree, QObject* parent) : QObject(parent), fTree(tree)
{
    connect(tree, &CategoryTree::aboutToReset, this, &ClipboardCapture::forget);
    connect(tree, &CategoryTree::resetDone, this, &ClipboardCapture::forget);
    // Bookmarks came or went somewhere: perhaps in the folder, with its count unchanged.
    connect(tree, &CategoryTree::linkCountsChanged, this, [this]() {
        if (!fInserting)
            forget();
    });
    connect(tree, &CategoryTree::nodeChanged, this, &ClipboardCapture::nodeChanged);
}

QString ClipboardCapture::key(const QString& link)
{
    // The comparison DuplicateNode makes.
    return QLocale().toLower(link);
}

void ClipboardCapture::add(const TreeNode* node, const QString& link)
{
    const QString k = key(link);
    fById.insert(node->Id, k);
    if (!fByLink.contains(k))
        fByLink.insert(k, node->Id);
}

void ClipboardCapture::rebuild(TreeNode* folder)
{
    fByLink.clear();
    fById.clear();
    fByLink.reserve(folder->ChildCount());
    fById.reserve(folder->ChildCount());
    for (const TreeNode* child : folder->ChildList())
        if (const BookmarkRecord* record = NodeRecord(child); record && !record->Folder())
            add(child, record->Link());
    fFolderId = folder->Id;
    fChildCount = folder->ChildCount();
}

void ClipboardCapture::nodeChanged(TreeNode* node)
{
    // An edited link of a captured bookmark: its entry follows in constant time.
    if (!fFolderId || !node || !node->Parent || node->Parent->Id != fFolderId)
        return;
    const auto old = fById.constFind(node->Id);
    const BookmarkRecord* record = NodeRecord(node);
    const QString now = record && !record->Folder() ? key(record->Link()) : QString();
    if (old != fById.constEnd() && *old == now)
        return;
    if (old != fById.constEnd()) {
        if (fByLink.value(*old) == node->Id)
            fByLink.remove(*old);
        fById.erase(old);
    }
    if (!now.isEmpty()) {
        fById.insert(node->Id, now);
        if (!fByLink.contains(now))
            fByLink.insert(now, node->Id);
    }
}

bool ClipboardCapture::Contains(TreeNode* folder, const QString& link)
{
    if (!folder || link.isEmpty())
        return false;
    if (fFolderId != folder->Id || fChildCount != folder->ChildCount())
        rebuild(folder);
    const QString k = key(link);
    const auto hit = fByLink.constFind(k);
    if (hit == fByLink.constEnd())
        return false;
    // The hash may be behind the tree; the node it names settles it.
    const TreeNode* node = fTree->NodeById(*hit);
    const BookmarkRecord* record = NodeRecord(node);
    if (node && node->Parent == folder && record && !record->Folder() && key(record->Link()) == k)
        return true;
    rebuild(folder);
    return fByLink.contains(k);
}

TreeNode* ClipboardCapture::Capture(const QMimeData* data, TreeNode* folder, qint16 browserId)
{
    if (!data || !folder || !data->hasText() || IsSecret(data))
        return nullptr;
    const QString link = FindLink(data->text());
    if (link.isEmpty() || Contains(folder, link))
        return nullptr;
    auto record = std::make_unique<BookmarkRecord>();
    record->SetLink(link);
    record->SetDateAdded(Now());
    record->SetBrowserID(browserId);
    fInserting = true;
    TreeNode* node =
        AddNodeToVT(fTree, folder, record.release(), AttachMode::amAddChildFirst, true);
    fInserting = false;
    add(node, link);
    fChildCount = folder->ChildCount();
    return node;
}
