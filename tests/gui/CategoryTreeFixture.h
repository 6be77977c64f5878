#pragma once

#include "PasswordFixture.h"

#include "model/TreeHelpers.h"
#include "model/CategoryTree.h"
#include "store/CategoryStore.h"
#include "store/BookmarkCollection.h"
#include "ui/Main/CategoryTreeModel.h"
#include "MainWindowParts.h"

// Builds folders and bookmarks in a window's collection and reads them back.
class CategoryTreeFixture : public PasswordFixture
{
protected:
    // A folder below `parent`, stored when the collection has a file.
    static TreeNode* folder(MainWindow& w, TreeNode* parent, const QString& name)
    {
        return CreateFolderForImport(w.categoryTree, w.Collection().Store(), name, parent, false, true, false, 0);
    }

    // A bookmark below `parent`, stored when the collection has a file.
    static TreeNode* bookmark(MainWindow& w, TreeNode* parent, const QString& name)
    {
        auto* r = new BookmarkRecord;
        r->SetName(name);
        r->SetLink("http://" + name + ".example/");
        TreeNode* node = AddNodeToVT(w.categoryTree, parent, r);
        w.Collection().Store()->InsertDataToBase(w.categoryTree, node);
        return node;
    }

    static QModelIndex index(MainWindow& w, TreeNode* node) { return w.TreePane().Model()->indexFromNode(node); }

    // The first node named `name` in tree order.
    static TreeNode* find(MainWindow& w, const QString& name)
    {
        for (TreeNode* n = w.categoryTree->GetFirst(); n; n = w.categoryTree->GetNext(n))
            if (NodeRecord(n) && NodeRecord(n)->Name() == name)
                return n;
        return nullptr;
    }

    // The names below `top` in tree order, one "-" per level below it; with `folders`
    // the folders only.
    static QStringList subtree(MainWindow& w, TreeNode* top, bool folders = false)
    {
        QStringList out;
        CategoryTree* tree = w.categoryTree;
        const int base = tree->GetNodeLevel(top);
        for (TreeNode* n = tree->GetNext(top); n && tree->HasAsParent(n, top); n = tree->GetNext(n))
            if (!folders || NodeRecord(n)->Folder())
                out << QString(tree->GetNodeLevel(n) - base - 1, '-') + NodeRecord(n)->Name();
        return out;
    }

    // The names below the collection's root.
    static QStringList collection(MainWindow& w) { return subtree(w, w.Collection().RootNode()); }
};
