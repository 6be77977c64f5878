// The window's searches through its actions and views: the text search into the Search
// result folder and its history, the computed folders, duplicates and their deletion for
// good, find in list, going to a bookmark's place and the failed lists of web-info runs.
#include "CategoryTreeFixture.h"
#include "ScriptedDialogs.h"

#include "model/BookmarkList.h"
#include "search/BookmarkSearch.h"
#include "search/SearchHistory.h"
#include "ui/Main/BookmarkListModel.h"
#include "ui/Main/BookmarkListPanel.h"
#include "ui/Main/SearchBar.h"
#include "ui/Main/SearchCommands.h"
#include "ui/Main/SearchResultModel.h"
#include "ui/WebInfo/StatisticsWindow.h"
#include "webinfo/WebInfoRunner.h"
#include "ui/Main/ResultPanel.h"
#include "ui/Main/WebInfoCommands.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

#include <functional>

// Runs the main window on a new collection for each test. Bookmarks are put straight into the tree
// and the database with add, the commands are triggered as actions, and the results are read back
// as lists of names from the models behind the views.
class SearchCommandsTest : public CategoryTreeFixture
{
protected:
    void SetUp() override
    {
        CategoryTreeFixture::SetUp();
        CreateCollection();
        window = std::make_unique<MainWindow>();
        // The file dialog's answer is set before the command that asks for it.
        dialogs.pickFile(fileName);
        w().action(Command::OpenCollection)->trigger();
        // Taken from the collection just opened. A test that replaces the window or opens the file
        // again must not use this pointer afterwards.
        root = w().Collection().RootNode();
    }

    void TearDown() override
    {
        // The window goes before the base fixture clears up, so it is not left working on what the
        // fixture removes.
        window.reset();
        CategoryTreeFixture::TearDown();
    }

    MainWindow& w() const { return *window; }

    // A stored bookmark below `parent`; `edit` sets more of its record first.
    TreeNode* add(TreeNode* parent, const QString& name, const QString& link,
                      const std::function<void(BookmarkRecord&)>& edit = {})
    {
        auto* r = new BookmarkRecord;
        r->SetName(name);
        r->SetLink(link);
        // Runs before the node is created and stored, so the fields it sets are in the database as
        // well as in the tree.
        if (edit)
            edit(*r);
        TreeNode* node = AddNodeToVT(w().categoryTree, parent, r);
        w().Collection().Store()->InsertDataToBase(w().categoryTree, node);
        return node;
    }

    // Searches as on request, without the typing pause, so the results can be read as soon as this
    // returns.
    void search(const QString& text)
    {
        w().SearchBox().cbSearchText->setEditText(text);
        w().action(Command::FindText)->trigger();
    }

    // Lists `node` as a click in the tree does.
    void showFolder(TreeNode* node)
    {
        w().TreePane().View()->setFocus();
        w().TreePane().View()->setCurrentIndex(index(w(), node));
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_EQ(w().categoryTree->FocusedNode(), node);
    }

    // Makes `row` the list's current item, as a click on it does.
    void clickListRow(int row)
    {
        w().ListPanel().View()->setFocus();
        w().ListPanel().View()->setCurrentIndex(w().ListPanel().Model()->index(row, 0));
        QCoreApplication::processEvents(); // the action states follow
    }

    // The names in the order of the list's rows, so a comparison without sorting also checks the
    // order.
    QStringList listNames() const
    {
        QStringList names;
        for (int row = 0; row < w().ListPanel().Model()->rowCount(); ++row)
            names << w().ListPanel().Model()->index(row, BookmarkListModel::colName).data().toString();
        return names;
    }

    QStringList selectedNames() const
    {
        QStringList names;
        for (int i : w().bookmarkList->SelectedIndexes())
            names << w().bookmarkList->Item(i)->Name();
        return names;
    }

    // Reads the bookmark results model directly, whichever model the result view is showing at the
    // time.
    QStringList resultNames() const
    {
        QStringList names;
        const SearchResultModel* model = w().Results().SearchResults();
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, SearchResultModel::colName).data().toString();
        return names;
    }

    // The entries of the history file are separated by CR LF. Skipping empty parts drops the piece
    // after the last separator and makes an empty file an empty list.
    QStringList historyFile() const
    {
        return QString::fromUtf8(readFile("search.txt")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    // The entries of the drop-down list only; the text in the edit can differ from all of them.
    QStringList comboEntries() const
    {
        QStringList entries;
        for (int i = 0; i < w().SearchBox().cbSearchText->count(); ++i)
            entries << w().SearchBox().cbSearchText->itemText(i);
        return entries;
    }

    QToolBar* duplicatesBar() const { return w().findChild<QToolBar*>("tlbDuplicates"); }

    // Declared before the window, so it is destroyed after it.
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;
    TreeNode* root = nullptr;
};

TEST_F(SearchCommandsTest, TwoWordsFindEitherWordAnywhereAndFillTheSearchResultFolder)
{
    TreeNode* sites = folder(w(), root, "Sites");
    add(sites, "Daily news", "http://daily.example/");
    add(sites, "Reading", "http://read.example/", [](BookmarkRecord& r) { r.SetComment("weekly newsletter"); });
    add(root, "Mail", "http://post.example/letters");
    add(root, "Unrelated", "http://plain.example/");
    // A bookmark in the Trash is found too.
    AddNodeToVT(w().categoryTree, w().Collection().TrashNode(), [] {
        // This record is added to the tree but not to the database, so finding it shows that the
        // search walks the tree.
        auto* r = new BookmarkRecord;
        r->SetName("Old news");
        return r;
    }());

    // Hidden first, so that it is the Find command that brings the bar up.
    w().tbSearchText->hide();
    w().action(Command::Find)->trigger();
    // The main window is not shown in this test and isVisible would be false, so the question is
    // whether the bar would be visible within the window.
    EXPECT_TRUE(w().tbSearchText->isVisibleTo(&w()));

    // Either word is enough, in any case and inside longer words. "Daily news" matches by its
    // name, "Reading" by the comment "weekly newsletter" and "Mail" by "letters" in its link,
    // while "Unrelated" has neither word.
    search("NEWS letter");
    EXPECT_EQ(w().categoryTree->FocusedNode(), w().Collection().SearchResultNode());
    QStringList found = listNames();
    // Sorted because the order of the hits is not the point here.
    found.sort();
    EXPECT_EQ(found, QStringList({"Daily news", "Mail", "Old news", "Reading"}));

    search("   ");
    EXPECT_EQ(listNames().size(), 4) << "a blank text leaves the results as they are";
}

TEST_F(SearchCommandsTest, TypingSearchesOncePausedWithoutLeavingTheBoxOrTheHistory)
{
    add(root, "Alpha one", "http://one.example/");
    add(root, "Alps", "http://two.example/");
    add(root, "Other", "http://three.example/");
    w().show();
    w().action(Command::Find)->trigger();
    // The focus check below only holds in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    QLineEdit* box = w().SearchBox().cbSearchText->lineEdit();

    // "alp" would match both "Alpha one" and "Alps", while "alph" matches only the first, so the
    // expected list shows which text was searched.
    QTest::keyClicks(box, "alp");
    EXPECT_TRUE(w().Search()->SearchResultNodes().isEmpty()) << "no keystroke waits for a search";
    QTest::keyClicks(box, "h"); // typed within the pause: only "alph" is searched
    // Keeps the event loop turning until the pause has run out and the list matches.
    QTRY_COMPARE(listNames(), QStringList({"Alpha one"}));
    EXPECT_EQ(w().categoryTree->FocusedNode(), w().Collection().SearchResultNode());
    EXPECT_TRUE(box->hasFocus()) << "the typing goes on in the box";
    EXPECT_TRUE(w().SearchBox().History().Entries().isEmpty()) << "only a search asked for joins the history";

    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    // Waits twice the typing pause, so that a search started by the emptied box would have run by
    // now.
    QTest::qWait(2 * SearchBar::kTypingPauseMs);
    EXPECT_EQ(listNames(), QStringList({"Alpha one"})) << "an emptied box searches nothing";
}

TEST_F(SearchCommandsTest, TheToolbarButtonTogglesTheSearchBarAndShowsItsState)
{
    QAction* button = w().action(Command::ToolbarFind);
    ASSERT_TRUE(button->isCheckable());
    w().tbSearchText->show();
    // From a shown bar the first trigger hides it and clears the check mark, and the second brings
    // both back.
    button->trigger();
    EXPECT_FALSE(w().tbSearchText->isVisibleTo(&w()));
    EXPECT_FALSE(button->isChecked());
    button->trigger();
    EXPECT_TRUE(w().tbSearchText->isVisibleTo(&w()));
    EXPECT_TRUE(button->isChecked());
}

TEST_F(SearchCommandsTest, SearchedTextsAreKeptInTheHistoryFileOnceEach)
{
    search("beta");
    w().SearchBox().cbSearchText->setEditText("Alpha");
    QTest::keyClick(w().SearchBox().cbSearchText->lineEdit(), Qt::Key_Return);
    // Differs from "Alpha" only in case, so it adds no entry and the first spelling stays. The
    // newest text stands first, which puts "Alpha" before "beta", and the box keeps "ALPHA" as it
    // was typed.
    search("ALPHA");
    EXPECT_EQ(historyFile(), QStringList({"Alpha", "beta"}));
    EXPECT_EQ(comboEntries(), QStringList({"Alpha", "beta"}));
    EXPECT_EQ(w().SearchBox().cbSearchText->currentText(), "ALPHA");

    // The old window is destroyed before the new one is built; assigning alone would have both
    // alive for a moment. The new window gets its entries from the file, without a collection
    // being opened.
    window.reset();
    window = std::make_unique<MainWindow>();
    EXPECT_EQ(comboEntries(), QStringList({"Alpha", "beta"}));

    // Delete edits a partly selected text and forgets the chosen entry of a whole one.
    w().SearchBox().cbSearchText->setCurrentIndex(1);
    QLineEdit* edit = w().SearchBox().cbSearchText->lineEdit();
    // Selects only the "b" of "beta", so Delete acts as in an ordinary edit and the history is
    // untouched.
    edit->setSelection(0, 1);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), "eta");
    EXPECT_EQ(historyFile(), QStringList({"Alpha", "beta"}));
    // The edit now reads "eta", but the chosen entry is still "beta", and that is the one
    // forgotten when the whole text is selected.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(historyFile(), QStringList({"Alpha"}));
    EXPECT_EQ(comboEntries(), QStringList({"Alpha"}));
}

TEST_F(SearchCommandsTest, ComputedFoldersListTheCollectionsMatchingBookmarks)
{
    TreeNode* sites = folder(w(), root, "Sites");
    add(sites, "Liked", "http://liked.example/", [](BookmarkRecord& r) { r.SetFavorite(true); });
    add(sites, "Seen twice", "http://twice.example/", [](BookmarkRecord& r) { r.SetHits(2); });
    add(root, "Seen often", "http://often.example/", [](BookmarkRecord& r) { r.SetHits(7); });
    // Check code 0 marks a dead link. The other records keep their initial code and must not
    // appear among the dead links.
    add(root, "Gone", "http://gone.example/", [](BookmarkRecord& r) { r.SetCheckCode(0); });
    // Outside the collection: never listed there.
    auto* trashed = new BookmarkRecord;
    trashed->SetName("Trashed favourite");
    trashed->SetFavorite(true);
    trashed->SetHits(9);
    trashed->SetCheckCode(0);
    // This record meets the condition of all three folders, and its 9 hits would put it first
    // among the most visited, so any folder that looked into the Trash would show it.
    AddNodeToVT(w().categoryTree, w().Collection().TrashNode(), trashed);

    const struct
    {
        TreeNode* view;
        QStringList names;
    } cases[] = {
        {w().Collection().FavoriteNode(), {"Liked"}},
        {w().Collection().MostVisitedNode(), {"Seen often", "Seen twice"}},
        {w().Collection().DeadLinksNode(), {"Gone"}},
    };
    for (const auto& c : cases) {
        showFolder(c.view);
        // Compared without sorting: "Seen often" with 7 hits must come before "Seen twice" with 2,
        // and the bookmarks without hits are left out.
        EXPECT_EQ(listNames(), c.names) << NodeRecord(c.view)->Name().toStdString();
    }
}

// Links count as equal regardless of case and of a slash at the end, so three bookmarks form one
// group. The two with empty links are not duplicates of each other.
TEST_F(SearchCommandsTest, CheckedCopiesOfALinkAreDeletedForGoodAndTheFirstStays)
{
    add(root, "First", "http://dup.example/page");
    TreeNode* sites = folder(w(), root, "Sites");
    add(sites, "Case copy", "HTTP://DUP.EXAMPLE/PAGE");
    add(sites, "Slash copy", "http://dup.example/page/");
    add(root, "No link", "");
    add(sites, "No link either", "");
    // Lists the folder holding both copies, so that the list can be seen to lose them later.
    showFolder(sites);

    w().action(Command::FindDuplicates)->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w().pnAdditional->isHidden());
    EXPECT_EQ(w().pnAdditional->windowTitle(), "Duplicates");
    EXPECT_FALSE(duplicatesBar()->isHidden());
    EXPECT_EQ(resultNames(), QStringList({"First", "Case copy", "Slash copy"}));
    // The first and the last row share a group, so the slash copy was not put into one of its own.
    EXPECT_EQ(w().Results().SearchResults()->Group(2), w().Results().SearchResults()->Group(0));

    // With nothing checked the command only shows a message and asks no question.
    w().action(Command::DeleteDuplicates)->trigger();
    EXPECT_EQ(dialogs.messages, QStringList({"Please choose bookmarks to remove"}));
    EXPECT_NE(find(w(), "Case copy"), nullptr);

    // Checks each row of the group but the first, which leaves one bookmark with that link.
    w().action(Command::CheckCopies)->trigger();
    EXPECT_EQ(w().Results().SearchResults()->CheckedNodes(),
              (QList<TreeNode*>{find(w(), "Case copy"), find(w(), "Slash copy")}));
    // The Delete key of the result list deletes as the toolbar's Delete does.
    dialogs.answer(UserPrompt::Yes);
    // Key handling depends on the active window and the focus, so the window is shown and the
    // result list focused before Delete is sent.
    w().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    w().Results().elvDomains->setFocus();
    QTest::keyClick(w().Results().elvDomains, Qt::Key_Delete);
    EXPECT_EQ(dialogs.questions, QStringList({"Are you sure you want to delete?"}));
    EXPECT_EQ(resultNames(), QStringList({"First"}));
    EXPECT_EQ(listNames(), QStringList({"No link either"})) << "the listed folder lost both copies";

    // Enter on a result goes to the bookmark's place.
    w().Results().elvDomains->setCurrentIndex(w().Results().SearchResults()->index(0, 0));
    QTest::keyClick(w().Results().elvDomains, Qt::Key_Return);
    // "First" lies directly below the root, so the root becomes the listed folder and the bookmark
    // its focused row.
    EXPECT_EQ(w().categoryTree->FocusedNode(), root);
    EXPECT_EQ(w().bookmarkList->Node(w().bookmarkList->FocusedIndex()), find(w(), "First"));

    // Opens the file again, so the checks below concern what was stored and not just the tree in
    // memory.
    dialogs.pickFile(fileName);
    w().action(Command::OpenCollection)->trigger();
    EXPECT_NE(find(w(), "First"), nullptr);
    EXPECT_EQ(find(w(), "Case copy"), nullptr) << "not in the Trash either";
    EXPECT_EQ(find(w(), "Slash copy"), nullptr);
}

// The first call selects every match in the list, and further calls with the same text step
// through the matches one at a time.
TEST_F(SearchCommandsTest, FindSelectedMarksWholeWordsThenMovesToTheNextRow)
{
    TreeNode* words = folder(w(), root, "Words");
    add(words, "news", "http://first.example/");
    add(words, "Newsletter", "http://second.example/");
    add(words, "Daily News", "http://third.example/");
    add(words, "Commented", "http://fourth.example/", [](BookmarkRecord& r) { r.SetComment("the news,today"); });
    add(words, "In a link", "http://news.example/news");
    showFolder(words);
    // The search text comes from this row, whose name is "news".
    clickListRow(0);

    QSignalSpy found(&w().ListPanel(), &BookmarkListPanel::rowsFound);
    w().action(Command::FindSelected)->trigger();
    // Case is ignored, but the word must stand alone. "Newsletter" goes on after "news" and is
    // left out, the comma in "news,today" ends the word, and a match in the link alone does not
    // count. That makes three rows.
    EXPECT_EQ(selectedNames(), QStringList({"news", "Daily News", "Commented"}));
    ASSERT_EQ(found.size(), 1);
    // The signal's argument is the number of rows found, the same number the status bar shows.
    EXPECT_EQ(found.at(0).at(0).toInt(), 3);
    EXPECT_EQ(w().findChild<QLabel*>("sbPanel2")->text(), "Found: 3");

    w().action(Command::FindSelected)->trigger();
    // The step starts from row 0, skips "Newsletter" and leaves only the next match selected.
    EXPECT_EQ(selectedNames(), QStringList({"Daily News"}));
    w().action(Command::FindSelected)->trigger();
    EXPECT_EQ(selectedNames(), QStringList({"Commented"}));
}

TEST_F(SearchCommandsTest, GoToBookmarkPositionListsTheFolderOfASearchHit)
{
    TreeNode* sites = folder(w(), root, "Sites");
    add(sites, "Before", "http://before.example/");
    TreeNode* target = add(sites, "Target page", "http://target.example/");
    search("target");
    ASSERT_EQ(listNames(), QStringList({"Target page"}));
    // The hit becomes the current row, since the command works on the current bookmark and is
    // enabled by it.
    clickListRow(0);
    ASSERT_TRUE(w().action(Command::GoToBookmarkPosition)->isEnabled());

    w().action(Command::GoToBookmarkPosition)->trigger();
    EXPECT_EQ(w().categoryTree->FocusedNode(), sites);
    // The whole folder is listed again, not just the hit, with the focus on the bookmark that was
    // found.
    EXPECT_EQ(listNames(), QStringList({"Before", "Target page"}));
    EXPECT_EQ(w().bookmarkList->Node(w().bookmarkList->FocusedIndex()), target);
}

// Tab leads from the text box to the tag box and on to the domain box, in the order the
// bars stand.
TEST_F(SearchCommandsTest, TabMovesFromTheTextBoxToTheTagBoxThenToTheDomainBox)
{
    // Tab passes over hidden widgets, so all three bars have to be shown.
    for (QToolBar* bar : {w().tbSearchText, w().tbSearchTag, w().tbSearchDomain})
        bar->show();
    w().show();
    w().SearchBox().cbSearchText->setFocus();
    // The key goes to the widget that really has the focus, as an editable combo box hands it to
    // its inner line edit.
    QTest::keyClick(w().focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(w().focusWidget(), w().Searching().edTagSearch);
    QTest::keyClick(w().focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(w().focusWidget(), w().Searching().edDomainSearch);
}

TEST_F(SearchCommandsTest, AFailedListsViewShowsThatListUnderItsHeading)
{
    TreeNode* failed = add(root, "No title", "http://untitled.example/");
    add(root, "Fine", "http://fine.example/");
    // Fills the statistics by hand, so a failed title is on record without any page being fetched.
    // Only the listed node failed; "Fine" must not appear.
    w().WebInfo().Runner()->Statistics().RunStarted(WebInfoKind::Title, 2);
    w().WebInfo().Runner()->Statistics().AddUnsuccessful(WebInfoKind::Title, failed);
    w().WebInfo().ShowStatisticsWindow();

    w().WebInfo().StatisticInfo()->UnsuccessfulLink(WebInfoKind::Title)->click();
    EXPECT_FALSE(w().pnAdditional->isHidden());
    EXPECT_EQ(w().pnAdditional->windowTitle(), UnsuccessfulHeading(WebInfoKind::Title));
    EXPECT_EQ(resultNames(), QStringList({"No title"}));
    // The tools for duplicates make no sense for this list, although both kinds share the panel.
    EXPECT_TRUE(duplicatesBar()->isHidden());
    EXPECT_EQ(w().Results().Kind(), tTitle);

    // A new run empties the failed list on show; a link that is no web link fails at once.
    TreeNode* local = add(root, "Local", "file:///nothing");
    w().WebInfo().GetInfoByIndex(4, {local});
    // Checked before waiting for the run: "No title" belonged to the earlier run and has left the
    // view as soon as the new one starts.
    EXPECT_TRUE(resultNames().isEmpty());
    // Lets the run finish before the window it reports to is destroyed.
    w().WebInfo().Runner()->WaitForAll();
}

TEST_F(SearchCommandsTest, AllDomainsListsEachDomainOnceAndOneSearchesItsBookmarks)
{
    add(root, "Wiki", "http://www.wiki.example/a");
    add(root, "Wiki again", "http://wiki.example/b");
    add(root, "Mail", "http://mail.example/");
    w().action(Command::AllDomains)->trigger();
    QAbstractItemModel* domains = w().Results().elvDomains->model();
    // The domains have a model of their own, put into the same view that otherwise shows bookmark
    // results.
    ASSERT_NE(domains, w().Results().SearchResults());
    QStringList shown;
    for (int row = 0; row < domains->rowCount(); ++row)
        shown << domains->index(row, 0).data().toString();
    EXPECT_TRUE(shown.contains("wiki.example") && shown.contains("mail.example"))
        << shown.join(' ').toStdString();
    EXPECT_EQ(shown.count("wiki.example"), 1);

    // Sends the view's signal directly, since the gesture that activates a row depends on the
    // platform's style.
    Q_EMIT w().Results().elvDomains->activated(domains->index(int(shown.indexOf("wiki.example")), 0));
    QStringList found = listNames();
    found.sort();
    EXPECT_EQ(found, QStringList({"Wiki", "Wiki again"}));

    // A bookmark list shown afterwards gets its own columns back.
    w().action(Command::FindDuplicates)->trigger();
    EXPECT_EQ(w().Results().elvDomains->model(), w().Results().SearchResults());
    // The view must have the bookmark model back together with its five columns.
    EXPECT_EQ(w().Results().elvDomains->model()->columnCount(), 5);
}
