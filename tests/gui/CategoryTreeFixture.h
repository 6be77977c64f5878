#pragma once

#include "PasswordFixture.h"

#include "model/TreeHelpers.h"
#include "model/VirtualTree.h"
#include "store/CategoryStore.h"
#include "store/PVPB.h"
#include "ui/Main/TCategoryTreeModel.h"
#include "ui/Main/TfMain.h"

// Builds folders and bookmarks in a window's collection and reads them back.
class CategoryTreeFixture : public PasswordFixture
{
protected:
    // A folder below `parent`, stored when the collection has a file.
    static TVirtualNode* folder(TfMain& w, TVirtualNode* parent, const QString& name)
    {
        return CreateFolderForImport(w.vPVCategory, name, parent, false, true, false, 0);
    }

    // A bookmark below `parent`, stored when the collection has a file.
    static TVirtualNode* bookmark(TfMain& w, TVirtualNode* parent, const QString& name)
    {
        auto* r = new TMBookmarks;
        r->SetName(name);
        r->SetLink("http://" + name + ".example/");
        TVirtualNode* node = AddNodeToVT(w.vPVCategory, parent, r);
        oPinvault->Store()->InsertDataToBase(w.vPVCategory, node);
        return node;
    }

    static QModelIndex index(TfMain& w, TVirtualNode* node) { return w.fCategoryModel->indexFromNode(node); }

    // The first node named `name` in tree order.
    static TVirtualNode* find(TfMain& w, const QString& name)
    {
        for (TVirtualNode* n = w.vPVCategory->GetFirst(); n; n = w.vPVCategory->GetNext(n))
            if (NodeRecord(n) && NodeRecord(n)->Name() == name)
                return n;
        return nullptr;
    }

    // The names below `top` in tree order, one "-" per level below it; with `folders`
    // the folders only.
    static QStringList subtree(TfMain& w, TVirtualNode* top, bool folders = false)
    {
        QStringList out;
        TVirtualTree* tree = w.vPVCategory;
        const int base = tree->GetNodeLevel(top);
        for (TVirtualNode* n = tree->GetNext(top); n && tree->HasAsParent(n, top); n = tree->GetNext(n))
            if (!folders || NodeRecord(n)->Folder())
                out << QString(tree->GetNodeLevel(n) - base - 1, '-') + NodeRecord(n)->Name();
        return out;
    }

    // The names below the collection's root.
    static QStringList collection(TfMain& w) { return subtree(w, oPinvault->RootNode()); }
};
