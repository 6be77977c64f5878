#pragma once

// A window over a fresh collection with the edit panel shown, and the clicks that make a
// folder or a bookmark the one the panel shows.
#include "PasswordFixture.h"
#include "ScriptedDialogs.h"

#include "model/BookmarkList.h"
#include "model/VirtualTree.h"
#include "ui/Main/TCategoryTreeModel.h"
#include "ui/Main/TfMain.h"

#include <QAction>
#include <QDockWidget>

class EditPanelFixture : public PasswordFixture
{
protected:
    void SetUp() override
    {
        PasswordFixture::SetUp();
        CreateCollection();
    }

    // Opens the collection in `w` and shows the edit panel.
    void open(TfMain& w)
    {
        dialogs.pickFile(fileName);
        w.Action("aOpen")->trigger();
        w.show();
        if (w.pnEdit->isHidden())
            w.Action("aEdit")->trigger();
    }

    static TVirtualNode* named(TfMain& w, const QString& name)
    {
        for (TVirtualNode* n = w.vPVCategory->GetFirst(); n; n = w.vPVCategory->GetNext(n))
            if (NodeRecord(n)->Name() == name)
                return n;
        ADD_FAILURE() << "no node " << name.toStdString();
        return nullptr;
    }

    // What a click on a folder does.
    static void clickInTree(TfMain& w, TVirtualNode* node)
    {
        w.vPVCategoryView->setCurrentIndex(w.fCategoryModel->indexFromNode(node));
        w.vPVCategoryClick(w.vPVCategoryView);
    }

    // What a click on a bookmark in the list does, after its folder was clicked.
    static void clickInList(TfMain& w, TVirtualNode* node)
    {
        clickInTree(w, node->Parent);
        const int row = w.elBookmarks->IndexOfNode(node);
        ASSERT_GE(row, 0);
        w.elBookmarks->ClearSelection();
        w.elBookmarks->SetSelected(row, true);
        w.elBookmarks->SetFocusedIndex(row);
        w.LastUsedTree = w.elBookmarksView;
        w.vChange(w.elBookmarksView);
    }

    ScriptedDialogs dialogs;
};
