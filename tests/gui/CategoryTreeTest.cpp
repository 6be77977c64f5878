// The category tree in the main window: its item models under Qt's model tester, moves
// that keep the view's state, and protected folders that stay shut until the password.
#include "CategoryTreeFixture.h"
#include "ScriptedDialogs.h"

#include "model/CategoryTree.h"
#include "store/CategoryStore.h"
#include "store/BookmarkCollection.h"
#include "store/crypto/EncodeMD5.h"
#include "ui/Main/BookmarkListModel.h"
#include "ui/Main/CategoryTreeModel.h"
#include "MainWindowParts.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QItemSelectionModel>
#include <QTest>
#include <QTreeView>

#include <functional>

using CategoryTreeTest = CategoryTreeFixture;

// Any broken promise of a model stops the test program with the tester's message. A move
// the file refuses is undone by the store: a second move, back.
TEST_F(CategoryTreeTest, BothModelsKeepTheirPromisesThroughEditsMovesCopiesDeletesAndReloads)
{
    CreateCollection();
    // Made before the window and so destroyed after it: the window never runs without the scripted
    // answers.
    ScriptedDialogs dialogs;
    MainWindow w;
    // Both testers are attached before the file is opened, so the loading of the collection is
    // checked as well. Fatal mode ends the whole program at the first violation, so later tests do
    // not run either. Being declared after the window, the testers are destroyed before the models
    // they watch.
    QAbstractItemModelTester treeTester(w.TreePane().Model(),
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester listTester(w.ListPanel().Model(),
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
    dialogs.pickFile(fileName);
    w.action(Command::OpenCollection)->trigger();
    CategoryTree* tree = w.categoryTree;
    TreeNode* root = w.Collection().RootNode();
    TreeNode* work = root->FirstChild();
    ASSERT_EQ(NodeRecord(work)->Name(), "Work");
    w.TreePane().View()->setCurrentIndex(index(w, work));
    EXPECT_EQ(w.ListPanel().Model()->rowCount(), 1);

    TreeNode* stuck = folder(w, root, "Stuck");
    TreeNode* a = folder(w, root, "A");
    TreeNode* a1 = folder(w, a, "A1");
    folder(w, a1, "A11");
    bookmark(w, a, "mark");
    TreeNode* b = folder(w, root, "B");
    tree->SetExpanded(a, true);
    w.TreePane().View()->setCurrentIndex(index(w, a));
    // A holds the folder A1 and the bookmark "mark"; the list counts only the bookmark.
    EXPECT_EQ(w.ListPanel().Model()->rowCount(), 1);

    ASSERT_TRUE(tree->MoveTo(a, b, AttachMode::amInsertAfter));     // down
    ASSERT_TRUE(tree->MoveTo(a, work, AttachMode::amInsertBefore)); // up
    ASSERT_TRUE(tree->MoveTo(a1, b, AttachMode::amAddChildFirst));  // into another folder
    // This relies on the line before it: A1 has just left A, so A's first child is now "mark". Run
    // earlier, the same call would move the folder A1.
    ASSERT_TRUE(tree->MoveTo(a->FirstChild(), work, AttachMode::amAddChildLast)); // a bookmark
    ASSERT_NE(tree->CopyTo(b, a, AttachMode::amAddChildLast), nullptr);
    {
        // The trigger is added through a second connection to the same file. It hits only rows
        // whose old name is 'Stuck', so the later edits of other nodes still reach the file while
        // the trigger stays in place.
        SQLiteDatabase db(fileName);
        db.ExecSQL("CREATE TRIGGER stuck BEFORE UPDATE ON DataTable WHEN OLD.name = 'Stuck' "
                   "BEGIN SELECT RAISE(ABORT, 'refused by the file'); END");
    }
    EXPECT_FALSE(tree->MoveTo(stuck, work, AttachMode::amAddChildFirst)); // the store moves it back
    EXPECT_EQ(dialogs.errors.size(), 1);
    // The node goes in three steps: into the Trash, out of the file, then out of the tree. After
    // that b, and a1 which was moved under it, must not be used again; the B expected below is the
    // copy made in A.
    ASSERT_TRUE(w.Collection().Store()->MoveToTrash(tree, b));
    ASSERT_TRUE(w.Collection().Store()->DeleteNowNode(tree, b));
    tree->DeleteNode(b);
    {
        // An insertion and a move made while a TreeUpdate is alive. The block ends it before the
        // tree is compared, and the testers watch this path too.
        TreeUpdate update(tree);
        folder(w, work, "In bulk");
        tree->MoveTo(a, root, AttachMode::amAddChildLast);
    }
    // A went to the front, then in the bulk block to the end, after Stuck, which is back in its
    // old place. B under A is the copy, taken after A1 had moved into B, so it brings A1 and A11
    // along.
    const QStringList expected{"Work",  "-In folder", "-mark", "-In bulk", "Top",   "Blank",
                               "Stuck", "A",          "-B",    "--A1",     "---A11"};
    EXPECT_EQ(collection(w), expected);

    dialogs.pickFile(fileName);
    w.action(Command::OpenCollection)->trigger();
    EXPECT_EQ(collection(w), expected);
}

TEST_F(CategoryTreeTest, AMovedFolderStaysExpandedAndSelectedWithItsExpandedSubfolder)
{
    MainWindow w;
    CategoryTree* tree = w.categoryTree;
    TreeNode* root = w.Collection().RootNode();
    TreeNode* first = folder(w, root, "First");
    TreeNode* moving = folder(w, root, "Moving");
    TreeNode* inner = folder(w, moving, "Inner");
    folder(w, inner, "Deep");
    TreeNode* shut = folder(w, moving, "Shut");
    TreeNode* last = folder(w, root, "Last");
    tree->SetExpanded(moving, true);
    tree->SetExpanded(inner, true);
    w.TreePane().View()->setCurrentIndex(index(w, moving));
    // The moves run in this order on one tree, and a later one starts where the one before ended:
    // "out of it again" only means something once Moving is inside Last.
    const struct
    {
        const char* what;
        std::function<bool()> move;
    } moves[] = {
        {"down within its parent",
         [&] { return tree->MoveTo(moving, last, AttachMode::amInsertAfter); }},
        {"up within its parent",
         [&] { return tree->MoveTo(moving, first, AttachMode::amInsertBefore); }},
        {"into another folder",
         [&] { return tree->MoveTo(moving, last, AttachMode::amAddChildFirst); }},
        {"out of it again", [&] { return tree->MoveTo(moving, last, AttachMode::amInsertBefore); }},
        {"into the Trash", [&] { return w.Collection().Store()->MoveToTrash(tree, moving); }},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.what);
        ASSERT_TRUE(m.move());
        // The index is fetched anew after the move, because a plain QModelIndex must not be kept
        // across a change of the model's structure.
        const QModelIndex moved = index(w, moving);
        ASSERT_TRUE(moved.isValid());
        EXPECT_TRUE(w.TreePane().View()->isExpanded(moved));
        EXPECT_TRUE(w.TreePane().View()->isExpanded(index(w, inner)));
        // The counter-check: code that simply expanded the whole subtree after a move would pass
        // the two checks above and fail here.
        EXPECT_FALSE(w.TreePane().View()->isExpanded(index(w, shut)));
        EXPECT_EQ(w.TreePane().View()->currentIndex(), moved);
        EXPECT_TRUE(w.TreePane().View()->selectionModel()->isSelected(moved));
        EXPECT_EQ(tree->FocusedNode(), moving);
    }
}

// The password of a protected folder is asked while the folder is still shut in the view,
// whichever way the user opens it.
TEST_F(CategoryTreeTest, AProtectedFolderAsksForThePasswordBeforeTheViewOpensIt)
{
    ScriptedDialogs dialogs;
    MainWindow w;
    // Item rectangles and mouse clicks need a view that is shown and laid out.
    w.show();
    CategoryTreeView* view = w.TreePane().View();
    TreeNode* root = w.Collection().RootNode();
    TreeNode* work = folder(w, root, "Work");
    TreeNode* inner = folder(w, work, "Inner");
    w.categoryTree->SetExpanded(root, true);
    view->setCurrentIndex(index(w, work)); // chosen before it is protected: no question yet
    NodeRecord(work)->SetFolderPass(true);
    w.Collection().PasswordData().SetPassword(md5String("pw"));

    // The callback adds one entry per question, so the lengths of these lists also count how often
    // the password was asked.
    QList<bool> expandedWhileAsked;
    QList<bool> childShownWhileAsked;
    dialogs.whilePasswordAsked = [&] {
        expandedWhileAsked << view->isExpanded(index(w, work));
        childShownWhileAsked << view->visualRect(index(w, inner)).isValid();
    };
    // The point half an indentation left of the item, where the branch arrow is drawn: with the
    // item at x = 40 and an indentation of 20, x is 30. It is computed at the time of the click,
    // from the current layout.
    const auto branch = [&] {
        const QRect item = view->visualRect(index(w, work));
        return QPoint(item.left() - view->indentation() / 2, item.center().y());
    };
    const struct
    {
        const char* what;
        std::function<void()> open;
    } inputs[] = {
        {"Right key", [&] { QTest::keyClick(view, Qt::Key_Right); }},
        {"Plus key", [&] { QTest::keyClick(view, Qt::Key_Plus); }},
        {"Asterisk key", [&] { QTest::keyClick(view, Qt::Key_Asterisk); }},
        {"click on the branch", [&] { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, branch()); }},
        {"double click",
         [&] {
             const QPoint item = view->visualRect(index(w, work)).center();
             QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, item);
         }},
    };
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.what);
        // Shuts and locks the folder again. Without the reset of the status, the password accepted
        // for the previous input would still count and no question would come.
        w.categoryTree->SetExpanded(work, false);
        NodeRecord(work)->SetFolderPassStatus(false);
        expandedWhileAsked.clear();
        childShownWhileAsked.clear();

        dialogs.typePassword("wrong");
        input.open();
        EXPECT_FALSE(view->isExpanded(index(w, work)));
        EXPECT_FALSE(work->Expanded);
        dialogs.typePassword("pw");
        input.open();
        EXPECT_TRUE(view->isExpanded(index(w, work)));
        EXPECT_TRUE(view->visualRect(index(w, inner)).isValid());
        // Two attempts, wrong and right, give exactly two entries. A question skipped or asked
        // twice changes the length, and a folder opened too early puts a true in the list.
        EXPECT_EQ(expandedWhileAsked, QList<bool>({false, false}));
        EXPECT_EQ(childShownWhileAsked, QList<bool>({false, false}));
    }
}
