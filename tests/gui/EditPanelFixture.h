#pragma once

// A window over a fresh collection with the edit panel shown, and the clicks that make a
// folder or a bookmark the one the panel shows.
#include "PasswordFixture.h"
#include "ScriptedDialogs.h"

#include "model/BookmarkList.h"
#include "model/CategoryTree.h"
#include "ui/Main/CategoryTreeModel.h"
#include "ui/Main/EditCommands.h"
#include "MainWindowParts.h"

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
    void open(MainWindow& w)
    {
        dialogs.pickFile(fileName);
        w.action(Command::OpenCollection)->trigger();
        w.show();
        if (w.pnEdit->isHidden())
            w.action(Command::EditPanel)->trigger();
    }

    static TreeNode* named(MainWindow& w, const QString& name)
    {
        for (TreeNode* n = w.categoryTree->GetFirst(); n; n = w.categoryTree->GetNext(n))
            if (NodeRecord(n)->Name() == name)
                return n;
        ADD_FAILURE() << "no node " << name.toStdString();
        return nullptr;
    }

    // What a click on a folder does.
    static void clickInTree(MainWindow& w, TreeNode* node)
    {
        w.TreePane().View()->setCurrentIndex(w.TreePane().Model()->indexFromNode(node));
        w.ShowFocusedFolder();
    }

    // What a click on a bookmark in the list does, after its folder was clicked.
    static void clickInList(MainWindow& w, TreeNode* node)
    {
        clickInTree(w, node->Parent);
        const int row = w.bookmarkList->IndexOfNode(node);
        ASSERT_GE(row, 0);
        w.bookmarkList->ClearSelection();
        w.bookmarkList->SetSelected(row, true);
        w.bookmarkList->SetFocusedIndex(row);
        w.Selection().Use(ViewSelection::View::List);
        w.Edit().ShowRecordOf(ViewSelection::View::List);
    }

    ScriptedDialogs dialogs;
};
