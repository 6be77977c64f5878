#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QMimeData;
class CategoryTree;
struct TreeNode;
enum class AttachMode;

// Nodes of the category tree as data another running copy of the program can read: a
// MIME type of their own holding a format version and the tree's node stream. What goes
// to other programs carries no login or password (those are enciphered with this
// collection's keys and must not sit on a system clipboard), nor whether a protected
// folder was unlocked; copies within the tree keep them, since they go through the stream
// directly.
class NodeTransfer
{
public:
    static QString MimeType() { return QStringLiteral("application/x-pinvault-nodes"); }
    // The version of the payload this program writes and reads.
    static constexpr quint32 Version = 1;

    // The payload of `nodes` with their subtrees, logins, passwords and unlocked marks left out.
    static QByteArray Pack(const CategoryTree& tree, const QList<TreeNode*>& nodes);
    // Puts the payload of `nodes` into `data`.
    static void Put(QMimeData* data, const CategoryTree& tree, const QList<TreeNode*>& nodes);
    // Whether `data` offers nodes of this format.
    static bool Offers(const QMimeData* data);
    // The node stream of a payload; empty when it is of another version or damaged.
    static QByteArray Stream(const QByteArray& payload);
    // Adds the nodes of `data` at `target` with `mode` (the tree's copy event runs for each
    // top node); returns the top nodes that were kept.
    static QList<TreeNode*> Insert(const QMimeData* data, CategoryTree* tree, TreeNode* target,
                                       AttachMode mode);
};
