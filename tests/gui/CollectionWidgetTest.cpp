// The centre of the window built alone, over a real collection file: a folder chosen in
// the tree is listed, an item chosen in the list is edited, and a saved field reaches the
// tree, the list and the file.
#include "PasswordFixture.h"

#include "model/BookmarkList.h"
#include "model/CategoryTree.h"
#include "search/BookmarkSearch.h"
#include "settings/WebPageInfo.h"
#include "store/BookmarkCollection.h"
#include "ui/Main/BookmarkListModel.h"
#include "ui/Main/BookmarkListPanel.h"
#include "ui/Main/CategoryTreePane.h"
#include "ui/Main/CategoryTreeView.h"
#include "ui/Main/CollectionWidget.h"
#include "ui/Main/CommandActions.h"
#include "ui/Main/EditCommands.h"
#include "ui/Main/EditPanel.h"
#include "ui/Main/ModalRunner.h"
#include "ui/Main/ViewSelection.h"
#include "ui/Password/PasswordCommands.h"

#include <QDockWidget>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QTreeView>

#include <memory>

namespace {

// The centre is built here without a MainWindow, so every object its constructor takes is a
// member. host is declared first and therefore destroyed last; as a child of host, centre would
// outlive the collection, the search and the commands unless TearDown deleted it earlier.
class CollectionWidgetTest : public PasswordFixture
{
protected:
    void SetUp() override
    {
        PasswordFixture::SetUp();
        CreateCollection();
        items.SetTree(&tree);
        collection = std::make_unique<BookmarkCollection>(&tree);
        search = std::make_unique<BookmarkSearch>(&tree);
        password = std::make_unique<PasswordCommands>(*collection, &host);
        commands = std::make_unique<CommandActions>(&host);
        webPageInfo = std::make_unique<WebPageInfo>(path("WebPageInfo.ini"));
        dock = new QDockWidget(&host);
        host.addDockWidget(Qt::BottomDockWidgetArea, dock);
        // Everything passed in must exist by now, which fixes the order of the lines above. The
        // tree is still empty at this point; OpenPVBookmarks fills it once the centre is in place.
        centre = new CollectionWidget(*collection, items, *search, *password, *commands, modal, *webPageInfo, dock,
                                      &host);
        host.setCentralWidget(centre);
        collection->OpenPVBookmarks(&tree, fileName);
        // Widgets of a hidden window do not receive the keyboard focus, and the Delete test
        // depends on it.
        host.show();
    }

    void TearDown() override
    {
        // The centre goes first because it works on the collection and the password commands that
        // are reset next.
        delete centre;
        password.reset();
        collection.reset();
        PasswordFixture::TearDown();
    }

    TreeNode* named(const QString& name) const
    {
        // Walks the whole tree, Trash included, skips nodes without a record and returns the first
        // match, or null when no node has the name.
        for (TreeNode* n = tree.GetFirst(); n; n = tree.GetNext(n))
            if (NodeRecord(n) && NodeRecord(n)->Name() == name)
                return n;
        return nullptr;
    }

    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < items.Count(); ++i)
            names << items.Item(i)->Name();
        return names;
    }

    QMainWindow host;
    CategoryTree tree;
    BookmarkList items{BookmarkListModel::ColumnCount};
    std::unique_ptr<BookmarkCollection> collection;
    std::unique_ptr<BookmarkSearch> search;
    std::unique_ptr<PasswordCommands> password;
    std::unique_ptr<CommandActions> commands;
    std::unique_ptr<WebPageInfo> webPageInfo;
    ModalRunner modal;
    QDockWidget* dock = nullptr;
    CollectionWidget* centre = nullptr;
};

TEST_F(CollectionWidgetTest, AChosenFolderIsListedItsItemEditedAndASavedNameReachesEveryViewAndTheFile)
{
    TreeNode* work = named("Work");
    ASSERT_NE(work, nullptr);
    // Selecting the node only moves the focus in the tree; ShowFocusedFolder is the step that
    // fills the list.
    centre->TreePane().SelectNode(work);
    centre->ShowFocusedFolder();
    EXPECT_EQ(listed(), QStringList({"In folder"}));
    EXPECT_TRUE(centre->Selection().TreeUsed());

    centre->Edit().Open();
    EditPanel* panel = centre->Edit().Panel();
    EXPECT_EQ(panel->edName->text(), "Work"); // the tree was used last
    // The pointer is kept because the lookup by the old name finds nothing once the bookmark is
    // renamed.
    TreeNode* bookmark = named("In folder");
    centre->SelectInList(bookmark);
    EXPECT_TRUE(centre->Selection().ListUsed());
    EXPECT_EQ(panel->edName->text(), "In folder");
    EXPECT_EQ(panel->edLink->text(), PlainLinks["In folder"]);

    panel->edName->setText("Renamed");
    // Setting the text stores nothing by itself; the Return key triggers the save.
    QTest::keyClick(panel->edName, Qt::Key_Return);
    EXPECT_EQ(NodeRecord(bookmark)->Name(), "Renamed");
    EXPECT_EQ(listed(), QStringList({"Renamed"}));
    EXPECT_TRUE(StoredLinks().contains("Renamed"));
    // With the new name present, the missing old one shows that the row was changed and not added
    // a second time.
    EXPECT_FALSE(StoredLinks().contains("In folder"));
}

TEST_F(CollectionWidgetTest, DeleteGoesToTheViewThatHasTheKeyboard)
{
    TreeNode* work = named("Work");
    centre->TreePane().SelectNode(work);
    centre->ShowFocusedFolder();
    centre->SelectInList(named("In folder"));
    centre->ListPanel().View()->setFocus();
    // Work is still the focused folder in the tree, so without this check a wrong focus could send
    // Delete to the folder instead.
    ASSERT_TRUE(centre->ListPanel().HasFocus());
    (*commands)[Command::Delete]->trigger();
    // The list's Delete moves the bookmark into the Trash; the folder stays.
    EXPECT_TRUE(listed().isEmpty());
    // The deleted bookmark is still a node of the tree, only under another parent, so the lookup
    // by name goes on finding it.
    EXPECT_EQ(named("In folder")->Parent, collection->TrashNode());
    EXPECT_EQ(named("Work")->Parent, collection->RootNode());

    centre->TreePane().View()->setFocus();
    ASSERT_TRUE(centre->TreePane().HasFocus());
    (*commands)[Command::Delete]->trigger();
    EXPECT_EQ(named("Work")->Parent, collection->TrashNode());
}

} // namespace
