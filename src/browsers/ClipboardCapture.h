#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QMimeData;
class CategoryTree;
struct TreeNode;

// Links copied anywhere on the desktop, kept as hidden children of one folder (the
// Clipboard folder), newest first. The folder's links are hashed by their lower-cased
// form, so telling whether a copied link is there already costs the same with tens of
// thousands of captured links as with none; the hash follows the tree's change signals
// and checks each hit against the node it names, so a stale entry never hides a link.
// Main thread only.
class ClipboardCapture : public QObject
{
    Q_OBJECT
public:
    // A longer text is no link anybody copies as one.
    static constexpr qsizetype MaxLinkLength = 8 * 1024;

    // The link in `text`: from the first "http://" or "https://" (letter case as written),
    // else from the first "www." with "http://" put in front, up to the first white space
    // or control character. Empty when there is none or it is longer than MaxLinkLength.
    static QString FindLink(const QString& text);
    // Whether the data is marked as a secret for clipboard managers, as password managers
    // (and this program's copies of logins and passwords) mark it.
    static bool IsSecret(const QMimeData* data);

    explicit ClipboardCapture(CategoryTree* tree, QObject* parent = nullptr);

    // Puts the link of `data` as a new hidden bookmark (browser id `browserId`, added now)
    // at the front of `folder`, unless the data is secret, holds no link, or a bookmark
    // directly in `folder` has the link already (letter case ignored). Returns the new
    // node, else null.
    TreeNode* Capture(const QMimeData* data, TreeNode* folder, qint16 browserId);
    // Whether a bookmark directly in `folder` has `link`, letter case ignored.
    bool Contains(TreeNode* folder, const QString& link);

private:
    static QString key(const QString& link);
    void rebuild(TreeNode* folder);
    void forget() { fFolderId = 0; }
    void nodeChanged(TreeNode* node);
    void add(const TreeNode* node, const QString& link);

    CategoryTree* fTree;
    QHash<QString, quint64> fByLink; // lower-cased link -> node id
    QHash<quint64, QString> fById;   // node id -> lower-cased link
    quint64 fFolderId = 0;           // the folder the hash describes; 0: none, rebuild
    int fChildCount = 0;             // the folder's children when the hash was right
    bool fInserting = false;
};
