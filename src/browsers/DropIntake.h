#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QMimeData;
class CategoryStore;
class CategoryTree;
struct TreeNode;
enum class AttachMode;

// What other programs drop on the category tree: links dragged from a browser, and files
// from a file manager (Internet shortcuts, ".desktop" links, bookmark HTML files, old text
// bookmark files (".pvpb", ".txt"), favourites folders). Each new entry goes to the drop place, the
// first at the target with the attach mode and each further one behind the one before,
// and is stored through `store` (the collection's, when `tree` is its tree; else null).
// Without a target the entries go to the top of the tree. Main thread only.
class DropIntake
{
public:
    // A link and the name it came with (empty when it came without one).
    struct TLink
    {
        QString Link;
        QString Name;
        bool operator==(const TLink&) const = default;
    };

    // The links `data` offers, from the first of its link formats in this order:
    // "text/x-moz-url" (UTF-16 lines of link and title), "_NETSCAPE_URL" (the same in UTF-8),
    // "text/uri-list" (links only). A link ends at its first white space or control
    // character; one longer than the capture limit is left out.
    static QList<TLink> OfferedLinks(const QMimeData* data);
    // The local files and folders `data` offers, in order (empty when anything offered is
    // no local file).
    static QStringList OfferedFiles(const QMimeData* data);

    // Adds the offered links as bookmarks; false when `data` offers none, or none of them
    // could be added. Local files are not links: they are left to AddFile.
    static bool AddUnicodeText(const QMimeData* data, CategoryTree* tree, CategoryStore* store,
                               TreeNode* target, AttachMode mode);
    // Adds the offered files in order, by kind; a file of an unknown kind stops the drop
    // there. False when nothing was offered or one entry failed.
    static bool AddFile(const QMimeData* data, CategoryTree* tree, CategoryStore* store, TreeNode* target,
                        AttachMode mode);
};
