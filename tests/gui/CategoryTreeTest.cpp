// The category tree in the main window: moves that keep the view's state.
#include "PasswordFixture.h"

#include "model/VirtualTree.h"
#include "store/CategoryStore.h"
#include "store/PVPB.h"
#include "ui/Main/TCategoryTreeModel.h"
#include "ui/Main/TfMain.h"

#include <QItemSelectionModel>
#include <QTreeView>

#include <functional>

class CategoryTreeTest : public PasswordFixture
{
protected:
    // A folder below `parent`, stored when the collection has a file.
    TVirtualNode* folder(TfMain& w, TVirtualNode* parent, const QString& name)
    {
        return CreateFolderForImport(w.vPVCategory, name, parent, false, true, false, 0);
    }

    static QModelIndex index(TfMain& w, TVirtualNode* node) { return w.fCategoryModel->indexFromNode(node); }
};

TEST_F(CategoryTreeTest, AMovedFolderStaysExpandedAndSelectedWithItsExpandedSubfolder)
{
    TfMain w;
    TVirtualTree* tree = w.vPVCategory;
    TVirtualNode* root = oPinvault->RootNode();
    TVirtualNode* first = folder(w, root, "First");
    TVirtualNode* moving = folder(w, root, "Moving");
    TVirtualNode* inner = folder(w, moving, "Inner");
    folder(w, inner, "Deep");
    TVirtualNode* shut = folder(w, moving, "Shut");
    TVirtualNode* last = folder(w, root, "Last");
    tree->SetExpanded(moving, true);
    tree->SetExpanded(inner, true);
    w.vPVCategoryView->setCurrentIndex(index(w, moving));
    const struct
    {
        const char* what;
        std::function<bool()> move;
    } moves[] = {
        {"down within its parent",
         [&] { return tree->MoveTo(moving, last, TVTNodeAttachMode::amInsertAfter); }},
        {"up within its parent",
         [&] { return tree->MoveTo(moving, first, TVTNodeAttachMode::amInsertBefore); }},
        {"into another folder",
         [&] { return tree->MoveTo(moving, last, TVTNodeAttachMode::amAddChildFirst); }},
        {"out of it again", [&] { return tree->MoveTo(moving, last, TVTNodeAttachMode::amInsertBefore); }},
        {"into the Trash", [&] { return oPinvault->Store()->MoveToTrash(tree, moving); }},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.what);
        ASSERT_TRUE(m.move());
        const QModelIndex moved = index(w, moving);
        ASSERT_TRUE(moved.isValid());
        EXPECT_TRUE(w.vPVCategoryView->isExpanded(moved));
        EXPECT_TRUE(w.vPVCategoryView->isExpanded(index(w, inner)));
        EXPECT_FALSE(w.vPVCategoryView->isExpanded(index(w, shut)));
        EXPECT_EQ(w.vPVCategoryView->currentIndex(), moved);
        EXPECT_TRUE(w.vPVCategoryView->selectionModel()->isSelected(moved));
        EXPECT_EQ(tree->FocusedNode(), moving);
    }
}
