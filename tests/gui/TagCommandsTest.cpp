// The tag panels as a user meets them: the list of all tags with their pictures, the tag
// and domain searches, the tag image manager, the tree of tag categories and tags dropped
// onto bookmarks of the list.
#include "CategoryTreeFixture.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "model/BookmarkList.h"
#include "search/BookmarkSearch.h"
#include "ui/Main/BookmarkListView.h"
#include "ui/Main/ResultPanel.h"
#include "ui/Main/SearchCommands.h"
#include "ui/Main/TagCategoryTree.h"
#include "ui/Main/TagListWidget.h"
#include "ui/Main/TagPanels.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QMimeData>
#include <QTabWidget>

#include <memory>

namespace {

// A drag over or onto a row of the bookmark list, as the view hands it on; row -1 asks
// only whether it is taken.
bool dropOnList(MainWindow& w, const QMimeData* data, int row, bool ctrl)
{
    // Calls the drop handler directly, so no mouse events or row positions are needed. The cast
    // relies on the list panel's view being a BookmarkListView.
    return static_cast<BookmarkListView*>(w.ListPanel().View())->ForeignDrop(data, row, ctrl);
}

} // namespace

// Lets GoogleTest print a QString as readable text in failure messages. It stands outside the
// unnamed namespace because GoogleTest finds it by argument-dependent lookup, which searches the
// namespace of QString, the global one.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Adds helpers that build tagged bookmarks and read the panels back as plain lists of text.
// storedTags() looks into the collection file and not the tree, so the tests that use it first
// create that file and open it.
class TagCommandsTest : public CategoryTreeFixture
{
protected:
    // A stored bookmark below `parent` carrying `tag`.
    static TreeNode* tagged(MainWindow& w, TreeNode* parent, const QString& name, const QString& tag)
    {
        auto* r = new BookmarkRecord;
        r->SetName(name);
        r->SetLink("http://" + name + ".example/");
        r->SetTag(tag);
        TreeNode* node = AddNodeToVT(w.categoryTree, parent, r);
        // Adding the node changes the tree alone; this call stores the record as well, so that
        // storedTags() can find it.
        w.Collection().Store()->InsertDataToBase(w.categoryTree, node);
        return node;
    }

    // Keeps the order of the rows, so a comparison with the result also checks the sorting.
    static QStringList items(const QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    // Gives null when no row has exactly this text, which some tests use to check that a tag is
    // listed.
    static QListWidgetItem* item(const QListWidget* list, const QString& text)
    {
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }

    static QStringList names(const QList<TreeNode*>& nodes)
    {
        QStringList out;
        for (const TreeNode* node : nodes)
            out << NodeRecord(node)->Name();
        return out;
    }

    // Does not create the folder, so a test calls mkpath() first when it writes to the favicon
    // folder or before a window exists. A failed ASSERT_TRUE leaves this helper only; the calling
    // test goes on.
    static void savePicture(const QString& file, const char* format)
    {
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(file, format));
    }

    // The panel buttons are actions, found by object name anywhere below the window.
    static QAction* button(MainWindow& w, const char* name)
    {
        return w.findChild<QAction*>(QString::fromLatin1(name));
    }

    // The tags column of each collection row by name.
    QMap<QString, QString> storedTags() const
    {
        // A second, read-only connection sees what has reached the file, whatever the window holds
        // in memory.
        SQLiteDatabase db(fileName, SQLiteDatabase::omReadOnly);
        SQLiteStatement rows = db.Prepare(QStringLiteral("SELECT name, tag FROM DataTable"));
        // Keyed by name, so of two rows with the same name the later one would win; the tests give
        // their bookmarks different names.
        QMap<QString, QString> out;
        while (rows.Step())
            out.insert(rows.AsText(0), rows.AsText(1));
        return out;
    }
};

TEST_F(TagCommandsTest, AllTagsListsEachWordOnceWithoutOneLetterWordsAndWithItsPicture)
{
    ScriptedDialogs dialogs;
    MainWindow w;
    TreeNode* root = w.Collection().RootNode();
    // Tags are split at commas and spaces. "x" is left out as a single letter, and "news" of the
    // second bookmark joins "News", whose spelling came first. The double space there yields no
    // empty word.
    tagged(w, root, "first", "News, tech x");
    tagged(w, folder(w, root, "Sub"), "second", "news  zeta");
    // A picture belongs to a tag by its file name, so tech.ico gives "tech" its icon and "News"
    // stays without one.
    savePicture(TagFolder + "tech.ico", "ICO");

    w.action(Command::AllTags)->trigger();

    // The main window is never shown here, so isVisible() would be false; isVisibleTo() tells
    // whether the panel would appear along with it.
    EXPECT_TRUE(w.dpTags->isVisibleTo(&w));
    EXPECT_EQ(w.tsTags->currentIndex(), 1);
    EXPECT_EQ(items(w.Tags().elvAllTags), (QStringList{"News", "tech", "zeta"}));
    EXPECT_FALSE(item(w.Tags().elvAllTags, "tech")->icon().isNull());
    EXPECT_TRUE(item(w.Tags().elvAllTags, "News")->icon().isNull());

    // A new tag word shows after the next recount while the panel is open.
    tagged(w, root, "third", "omega");
    TotalLinks(w.categoryTree, root);
    EXPECT_EQ(items(w.Tags().elvAllTags), (QStringList{"News", "omega", "tech", "zeta"}));
}

TEST_F(TagCommandsTest, TagAndDomainSearchesFillAndShowTheSearchResultFolder)
{
    ScriptedDialogs dialogs;
    MainWindow w;
    TreeNode* root = w.Collection().RootNode();
    tagged(w, root, "alpha", "News, tech x");
    tagged(w, root, "beta", "sports");
    bookmark(w, root, "gamma");
    const struct
    {
        QLineEdit* box;
        const char* action;
        QString text;
        QStringList hits;
    } cases[] = {
        {w.Searching().edTagSearch, "aFindTag", "X", {"alpha"}},
        {w.Searching().edTagSearch, "aFindTag", "new SPORTS", {"alpha", "beta"}},
        {w.Searching().edDomainSearch, "aFindDomain", "https://www.gamma.example/some/page", {"gamma"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        c.box->setText(c.text);
        // The action is enabled only while its box holds text, so the text is set first.
        ASSERT_TRUE(w.Commands().Named(QString::fromLatin1(c.action))->isEnabled());
        w.Commands().Named(QString::fromLatin1(c.action))->trigger();
        // A search replaces the hits of the one before; with hits left over, the later lists would
        // be longer.
        EXPECT_EQ(names(w.Search()->SearchResultNodes()), c.hits);
        EXPECT_EQ(w.categoryTree->FocusedNode(), w.Collection().SearchResultNode());
    }
    w.Searching().edTagSearch->clear();
    EXPECT_FALSE(w.action(Command::FindTag)->isEnabled());

    // A double click in the all-tags list searches that tag.
    w.action(Command::AllTags)->trigger();
    // Moves the focus off the result folder, where the last search left it; otherwise the check
    // after the double click would pass without it.
    w.categoryTree->SetFocusedNode(root);
    Q_EMIT w.Tags().elvAllTags->itemDoubleClicked(item(w.Tags().elvAllTags, "sports"));
    EXPECT_EQ(names(w.Search()->SearchResultNodes()), QStringList{"beta"});
    EXPECT_EQ(w.categoryTree->FocusedNode(), w.Collection().SearchResultNode());
}

TEST_F(TagCommandsTest, AllDomainsHandsTheCollectionsDomainsToTheResultPanel)
{
    ScriptedDialogs dialogs;
    MainWindow w;
    bookmark(w, w.Collection().RootNode(), "beta");
    bookmark(w, w.Collection().RootNode(), "alpha");

    w.action(Command::AllDomains)->trigger();

    QStringList shown;
    const QAbstractItemModel* domains = w.Results().elvDomains->model();
    for (int row = 0; row < domains->rowCount(); ++row)
        shown << domains->index(row, 0).data().toString();
    // The bookmarks were added as beta, then alpha, so this order shows that the domains are
    // sorted.
    EXPECT_EQ(shown, (QStringList{"alpha.example", "beta.example"}));
}

TEST_F(TagCommandsTest, TheImageManagerAddsRenamesAndDeletesPicturesOfTheTagFolderOnly)
{
    ScriptedDialogs dialogs;
    MainWindow w;
    savePicture(TagFolder + "taken.ico", "ICO");
    // The source is a PNG outside the tag folder with a space in its name. Adding it drops the
    // space, since a space would split a tag in two, and converts the picture, which gives
    // mypic.ico.
    savePicture(path("my pic.png"), "PNG");
    dialogs.pickFile(path("my pic.png"));

    button(w, "btAddImageTag")->trigger();

    ASSERT_TRUE(QFile::exists(TagFolder + "mypic.ico"));
    // The reader looks at the content, so a PNG that had merely been given the new extension would
    // show here.
    EXPECT_EQ(QImageReader(TagFolder + "mypic.ico").format(), "ico");
    // "taken" was written to the folder directly, so the list reflects the folder and not just
    // what was added through the button.
    EXPECT_EQ(items(w.Tags().elvTagsImages), (QStringList{"mypic", "taken"}));
    EXPECT_FALSE(item(w.Tags().elvTagsImages, "mypic")->icon().isNull());

    // Renames by editing the caption: a taken name, a path and ".." are refused.
    for (const QString& refused : {QString("taken"), QString("a/b"), QString(".."), QString("two words")}) {
        SCOPED_TRACE(refused.toStdString());
        // Setting the text has the effect of a finished edit. The item is looked up by its old
        // caption in every round, which works only because a refused caption is put back.
        item(w.Tags().elvTagsImages, "mypic")->setText(refused);
        EXPECT_EQ(items(w.Tags().elvTagsImages), (QStringList{"mypic", "taken"}));
        EXPECT_TRUE(QFile::exists(TagFolder + "mypic.ico"));
    }
    item(w.Tags().elvTagsImages, "mypic")->setText("renamed");
    EXPECT_EQ(items(w.Tags().elvTagsImages), (QStringList{"renamed", "taken"}));
    EXPECT_FALSE(QFile::exists(TagFolder + "mypic.ico"));
    EXPECT_TRUE(QFile::exists(TagFolder + "renamed.ico"));

    // Deleting asks first; No keeps the file.
    w.Tags().elvTagsImages->setCurrentItem(item(w.Tags().elvTagsImages, "renamed"));
    // Answers are queued before the trigger. After No the item is still the current one, so the
    // second attempt needs no new selection.
    dialogs.answer(UserPrompt::No);
    button(w, "btDeleteImageTag")->trigger();
    EXPECT_TRUE(QFile::exists(TagFolder + "renamed.ico"));
    dialogs.answer(UserPrompt::Yes);
    button(w, "btDeleteImageTag")->trigger();
    EXPECT_FALSE(QFile::exists(TagFolder + "renamed.ico"));
    EXPECT_EQ(items(w.Tags().elvTagsImages), QStringList{"taken"});
    // One question for each attempt to delete; adding and renaming asked nothing.
    EXPECT_EQ(dialogs.questions.size(), 2);
}

TEST_F(TagCommandsTest, TagCategoriesSurviveAWindowThroughTheirFile)
{
    {
        // The block destroys the first window, so the second one below can know the categories
        // only from the file.
        ScriptedDialogs dialogs;
        MainWindow w;
        TagCategoryTree* tree = w.Tags().vtTagsCategory;
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        // The current item decides where a new node goes. The new node then becomes the current
        // one, which is why currentItem() is the category that gets its name below.
        tree->setCurrentItem(tree->RootItem());
        button(w, "btAddTagCategory")->trigger();
        QTreeWidgetItem* category = tree->currentItem();
        category->setText(0, "Work");
        button(w, "btAddTag")->trigger(); // the focused node is a category: inside it
        tree->currentItem()->setText(0, "jobs");
        // Back to the root, so that "Gone" becomes a neighbour of "Work" and not its child.
        tree->setCurrentItem(tree->RootItem());
        button(w, "btAddTagCategory")->trigger();
        tree->currentItem()->setText(0, "Gone");
        tree->currentItem()->setSelected(true);
        button(w, "btDeleteTagCategory")->trigger();

        // Tags dragged from the all-tags list onto a category join it.
        tagged(w, w.Collection().RootNode(), "page", "news");
        w.action(Command::AllTags)->trigger();
        // The caller owns what mimeData() returns, hence the unique_ptr. Row 0 is "news", the only
        // tag word in the collection.
        std::unique_ptr<QMimeData> drag(
            w.Tags().elvAllTags->model()->mimeData({w.Tags().elvAllTags->model()->index(0, 0)}));
        // Row -1 means a drop on the parent index itself. That index is the first child of the
        // root item, "Work".
        ASSERT_TRUE(tree->model()->dropMimeData(drag.get(), Qt::CopyAction, -1, 0,
                                                tree->model()->index(0, 0, tree->model()->index(0, 0))));
        dialogs.answer(UserPrompt::No); // the collection itself is not saved
        w.close();
    }
    const QByteArray file = readFile("TagsCategory.data");
    // The literal is split after the byte order mark because the hex escape would otherwise take
    // in the "CA" of CATEGORY. Lines end in CRLF and "-" closes the category. The root has no
    // entry of its own, and "Gone" has left no trace.
    EXPECT_EQ(file, QByteArray("\xEF\xBB\xBF"
                               "CATEGORY\r\n NAME=Work\r\nBOOKMARK\r\n NAME=jobs\r\nBOOKMARK\r\n NAME=news\r\n-\r\n"));

    ScriptedDialogs dialogs;
    MainWindow w;
    QTreeWidgetItem* work = w.Tags().vtTagsCategory->RootItem()->child(0);
    // Ends the test if nothing was loaded, as the next line uses the pointer.
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->text(0), "Work");
    EXPECT_EQ(TagCategoryTree::TagsOf({work}), (QStringList{"jobs", "news"}));
}

TEST_F(TagCommandsTest, DroppingTagsOnSelectedBookmarksWritesEachAndRebuildsTheListOnce)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    MainWindow w;
    dialogs.pickFile(fileName);
    w.action(Command::OpenCollection)->trigger();
    TreeNode* box = folder(w, w.Collection().RootNode(), "Box");
    tagged(w, box, "one", "old");
    tagged(w, box, "two", "");
    tagged(w, box, "three", "keep");
    w.action(Command::AllTags)->trigger();
    int rebuilds = 0;
    // Keeps the real handler, so the replacement can count the calls and still rebuild the list.
    const auto rebuild = w.Tags().tagListRefresh.OnRebuild;
    w.Tags().tagListRefresh.OnRebuild = [&]() {
        ++rebuilds;
        rebuild();
    };
    // Choosing the folder in the tree view fills the bookmark list with its three bookmarks; rows
    // can be selected only after that.
    w.TreePane().View()->setCurrentIndex(index(w, box));
    ASSERT_EQ(w.bookmarkList->Count(), 3);
    w.bookmarkList->SetSelected(w.bookmarkList->IndexOfNode(find(w, "one")), true);
    w.bookmarkList->SetSelected(w.bookmarkList->IndexOfNode(find(w, "two")), true);
    std::unique_ptr<QMimeData> drag(TagListWidget::TagsMimeData({"red", "blue"}));

    // Only asks, so it must change nothing. Had it written the tags, they would appear twice in
    // the checks below.
    ASSERT_TRUE(dropOnList(w, drag.get(), -1, true));
    // With Ctrl the tags go to the selected rows, "one" and "two", while "three" serves as the
    // control.
    ASSERT_TRUE(dropOnList(w, drag.get(), w.bookmarkList->IndexOfNode(find(w, "one")), true));

    // Two bookmarks were changed, yet the tag list was rebuilt once and not per bookmark.
    EXPECT_EQ(rebuilds, 1);
    // Each tag is appended after a space: "old" becomes "old red blue", and the empty tag becomes
    // " red blue" with the space in front.
    EXPECT_EQ(storedTags().value("one"), "old red blue");
    EXPECT_EQ(storedTags().value("two"), " red blue");
    EXPECT_EQ(storedTags().value("three"), "keep");
    EXPECT_TRUE(item(w.Tags().elvAllTags, "red") && item(w.Tags().elvAllTags, "blue"));
    // The record behind the list must agree with what the file holds.
    EXPECT_EQ(w.bookmarkList->Item(w.bookmarkList->IndexOfNode(find(w, "two")))->Tag(), " red blue");

    // Without Ctrl only the bookmark under the mouse takes the tags.
    dropOnList(w, drag.get(), w.bookmarkList->IndexOfNode(find(w, "three")), false);
    EXPECT_EQ(storedTags().value("three"), "keep red blue");
    // "two" is still selected; had the selection been used again, it would now read " red blue red
    // blue".
    EXPECT_EQ(storedTags().value("two"), " red blue");
    // Plain text is refused even if it spells a tag; the drag has to carry the tag list's own kind
    // of data.
    std::unique_ptr<QMimeData> other(new QMimeData);
    other->setText("red");
    EXPECT_FALSE(dropOnList(w, other.get(), -1, false));
}

TEST_F(TagCommandsTest, ADomainsFaviconBecomesThePictureOfTheTagNamedLikeIt)
{
    ScriptedDialogs dialogs;
    MainWindow w;
    QDir().mkpath(FaviconFolder);
    savePicture(FaviconFolder + "site.example.ico", "ICO");

    EXPECT_TRUE(w.Tags().AddDomainImage("site.example"));
    EXPECT_FALSE(w.Tags().AddDomainImage("none.example"));
    // A name that leads out of the favicon folder is refused.
    EXPECT_FALSE(w.Tags().AddDomainImage("../site.example"));

    // The favicon is copied and not moved, so the domain keeps its own.
    EXPECT_TRUE(QFile::exists(FaviconFolder + "site.example.ico"));
    EXPECT_EQ(items(w.Tags().elvTagsImages), QStringList{"site.example"});
    EXPECT_FALSE(QFile::exists(TagFolder + "none.example.ico"));
}

TEST_F(TagCommandsTest, CategoriesMoveIntoOtherCategoriesButNeverIntoTheirOwnBranch)
{
    ScriptedDialogs dialogs;
    MainWindow w;
    TagCategoryTree* tree = w.Tags().vtTagsCategory;
    QTreeWidgetItem* root = tree->RootItem();
    // The last argument makes a category (true) or a tag (false). Work holds Inner and jobs, and
    // Home stands beside Work.
    QTreeWidgetItem* work = tree->AddNode(root, "Work", true);
    QTreeWidgetItem* inner = tree->AddNode(work, "Inner", true);
    QTreeWidgetItem* jobs = tree->AddNode(work, "jobs", false);
    QTreeWidgetItem* home = tree->AddNode(root, "Home", true);

    struct Case {
        QList<QTreeWidgetItem*> selected;
        QTreeWidgetItem* target;
        bool accepted;
    };
    const Case cases[] = {
        {{work}, inner, false}, // its own descendant
        {{work}, work, false},  // itself
        {{work}, jobs, false},  // a tag takes nothing
        {{root}, home, false},  // the root stays on top
        {{jobs}, home, true},
        {{work, inner}, home, true},
    };
    for (const Case& c : cases) {
        // AcceptsMoveInto() judges the tree's current selection, so each case starts from an empty
        // one. It only asks, which leaves the branches in place for the next case.
        tree->clearSelection();
        for (QTreeWidgetItem* item : c.selected)
            item->setSelected(true);
        EXPECT_EQ(tree->AcceptsMoveInto(c.target), c.accepted) << c.target->text(0).toStdString();
    }

    // Work and Inner selected: Work moves with its whole branch, Inner stays inside it.
    ASSERT_TRUE(tree->MoveSelectionInto(home));
    // The selection still comes from the last case, Work and Inner. Moving both one by one would
    // have torn Inner out of Work and put it directly below Home.
    EXPECT_EQ(work->parent(), home);
    EXPECT_EQ(inner->parent(), work);
    EXPECT_EQ(jobs->parent(), work);
    EXPECT_EQ(root->childCount(), 1);
    EXPECT_TRUE(home->isExpanded());
}

TEST_F(TagCommandsTest, CategoriesSortByTheCaseSensitiveOrderOfTheirCharacters)
{
    ScriptedDialogs dialogs;
    MainWindow w;
    TagCategoryTree* tree = w.Tags().vtTagsCategory;
    // No sort is called: a node takes its sorted place as it is added. By character code B is 66,
    // Z 90, the underscore 95, a 97 and b 98, so capitals come before small letters and the
    // underscore falls between them.
    for (const char* name : {"b", "a", "Z", "B", "_x"})
        tree->AddNode(tree->RootItem(), name, true);
    QStringList order;
    for (int i = 0; i < tree->RootItem()->childCount(); ++i)
        order << tree->RootItem()->child(i)->text(0);
    EXPECT_EQ(order, QStringList({"B", "Z", "_x", "a", "b"}));
}

TEST_F(TagCommandsTest, ATagPictureDroppedOnACollectionFolderBecomesItsTag)
{
    CreateCollection();
    // No window exists yet that could have made the folder, so the test makes it before saving the
    // pictures.
    QDir().mkpath(TagFolder);
    savePicture(TagFolder + "work.ico", "ICO");
    savePicture(TagFolder + "home.ico", "ICO");
    ScriptedDialogs dialogs;
    MainWindow w;
    dialogs.pickFile(fileName);
    w.action(Command::OpenCollection)->trigger();
    TreeNode* box = folder(w, w.Collection().RootNode(), "Box");
    TreeNode* page = tagged(w, box, "page", "old");
    w.action(Command::TagManager)->trigger();
    ASSERT_EQ(items(w.Tags().elvTagsImages), QStringList({"home", "work"}));
    // "work" is the second row, so a drag that took the first row whatever the choice would
    // deliver "home" and fail.
    w.Tags().elvTagsImages->setCurrentItem(item(w.Tags().elvTagsImages, "work"));

    QAbstractItemModel* model = w.TreePane().View()->model();
    // Asks first and drops only if accepted, as a view does, so a refusal at either step gives
    // false. Row -1 puts the drop on the target itself.
    auto dropOn = [&](const QMimeData* data, TreeNode* target) {
        const QModelIndex at = index(w, target);
        return model->canDropMimeData(data, Qt::CopyAction, -1, 0, at) &&
               model->dropMimeData(data, Qt::CopyAction, -1, 0, at);
    };
    std::unique_ptr<QMimeData> picture(
        w.Tags().elvTagsImages->model()->mimeData({w.Tags().elvTagsImages->currentIndex()}));
    ASSERT_TRUE(dropOn(picture.get(), box));
    EXPECT_EQ(NodeRecord(box)->Tag(), "work");
    // The tag has to reach the file too, not just the record in the tree.
    EXPECT_EQ(storedTags().value("Box"), "work");
    EXPECT_EQ(NodeRecord(page)->Tag(), "old") << "the folder's bookmarks keep theirs";

    // Not outside the collection, and never from the list of all tags.
    EXPECT_FALSE(dropOn(picture.get(), w.Collection().TrashNode()));
    w.action(Command::AllTags)->trigger();
    std::unique_ptr<QMimeData> words(w.Tags().elvAllTags->model()->mimeData({w.Tags().elvAllTags->model()->index(0, 0)}));
    // These data carry tag words as well, but a folder takes its tag only from the picture list.
    EXPECT_FALSE(dropOn(words.get(), box));
    EXPECT_EQ(NodeRecord(box)->Tag(), "work");
}
