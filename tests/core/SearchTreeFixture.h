#pragma once

#include "model/CategoryTree.h"

#include <QString>
#include <QStringList>

// A small category tree built in memory for the search tests: a collection root, a
// browser section and a Trash as top-level folders.
class SearchTree
{
public:
    SearchTree()
    {
        root = folder(nullptr, "Bookmarks");
        browser = folder(nullptr, "Firefox");
        NodeRecord(browser)->SetBrowserID(2);
        trash = folder(nullptr, "Trash");
    }

    TreeNode* folder(TreeNode* parent, const QString& name)
    {
        auto* r = new BookmarkRecord;
        r->SetName(name);
        r->SetFolder(true);
        return tree.AddChild(parent, r, true);
    }
    TreeNode* link(TreeNode* parent, const QString& name, const QString& url, const QString& tag = {},
                       const QString& comment = {})
    {
        auto* r = new BookmarkRecord;
        r->SetName(name);
        r->SetLink(url);
        r->SetTag(tag);
        r->SetComment(comment);
        return tree.AddChild(parent, r, false);
    }
    static QStringList names(const QList<TreeNode*>& nodes)
    {
        QStringList out;
        for (const TreeNode* n : nodes)
            out << NodeRecord(n)->Name();
        return out;
    }

    CategoryTree tree;
    TreeNode* root;
    TreeNode* browser;
    TreeNode* trash;
};
