#include "model/NodeTransfer.h"

#include "common/LinkText.h"
#include "model/CategoryTree.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

namespace {

constexpr quint32 kPayloadMagic = 0x50564E44; // "PVND"

// Nodes of another running copy may come from a collection that kept the margins of its
// links; pasted or dropped here they are stored the way imports store links.
QByteArray withTrimmedLinks(const QByteArray& stream)
{
    CategoryTree scratch;
    const QList<TreeNode*> tops = scratch.LoadSubtree(stream, nullptr, AttachMode::amAddChildLast);
    for (TreeNode* n = scratch.GetFirst(); n; n = scratch.GetNext(n))
        if (BookmarkRecord* record = NodeRecord(n))
            record->SetLink(TrimmedLink(record->Link()));
    return scratch.SaveSubtree(tops);
}

} // namespace

QByteArray NodeTransfer::Pack(const CategoryTree& tree, const QList<TreeNode*>& nodes)
{
    // A scratch copy, so the secrets are left out without touching the originals.
    CategoryTree scratch;
    const QList<TreeNode*> tops =
        scratch.LoadSubtree(tree.SaveSubtree(nodes), nullptr, AttachMode::amAddChildLast);
    for (TreeNode* n = scratch.GetFirst(); n; n = scratch.GetNext(n))
        if (BookmarkRecord* record = NodeRecord(n)) {
            record->SetLogin(QString());
            record->SetPassword(QString());
            // Being unlocked belongs to one collection in one run, not to the data.
            record->SetFolderPassStatus(false);
        }
    QByteArray payload;
    QDataStream s(&payload, QIODevice::WriteOnly);
    s << kPayloadMagic << Version << scratch.SaveSubtree(tops);
    return payload;
}

void NodeTransfer::Put(QMimeData* data, const CategoryTree& tree, const QList<TreeNode*>& nodes)
{
    data->setData(MimeType(), Pack(tree, nodes));
}

bool NodeTransfer::Offers(const QMimeData* data)
{
    return data && data->hasFormat(MimeType());
}

QByteArray NodeTransfer::Stream(const QByteArray& payload)
{
    QDataStream s(payload);
    quint32 magic = 0, version = 0;
    QByteArray stream;
    s >> magic >> version;
    if (s.status() != QDataStream::Ok || magic != kPayloadMagic || version != Version)
        return QByteArray();
    s >> stream;
    return s.status() == QDataStream::Ok ? stream : QByteArray();
}

QList<TreeNode*> NodeTransfer::Insert(const QMimeData* data, CategoryTree* tree, TreeNode* target,
                                           AttachMode mode)
{
    if (!Offers(data))
        return {};
    const QByteArray stream = Stream(data->data(MimeType()));
    return stream.isEmpty() ? QList<TreeNode*>()
                            : tree->LoadSubtree(withTrimmedLinks(stream), target, mode);
}
