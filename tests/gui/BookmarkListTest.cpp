// The bookmark list in the main window: header sorting with the folder's direction memory
// and the stored order, deleting into the Trash and for good, its keys, the icons of the
// tag column and the popularity bar, and the thumbnails.
#include "FakeBrowsers.h"
#include "PasswordFixture.h"
#include "ScriptedDialogs.h"

#include "common/ColorValue.h"
#include "common/DateTime.h"
#include "common/Globals.h"
#include "model/BookmarkList.h"
#include "model/CategoryTree.h"
#include "platform/Shell.h"
#include "store/CategoryStore.h"
#include "store/BookmarkCollection.h"
#include "ui/Main/BookmarkListDelegate.h"
#include "ui/Main/BookmarkListModel.h"
#include "ui/Main/BookmarkListPanel.h"
#include "ui/Main/BookmarkThumbnailView.h"
#include "ui/Main/CategoryTreeModel.h"
#include "ui/Main/TagIcons.h"
#include "ui/Main/ThumbnailCache.h"
#include "MainWindowParts.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTest>
#include <QUrl>

#include <functional>

// The tests drive a real MainWindow through its panes, keys and actions, and then compare what the
// list shows with what the tree and the reopened collection hold.
class BookmarkListTest : public PasswordFixture
{
protected:
    // Opens the fixture's collection in `w`.
    void open(MainWindow& w, ScriptedDialogs& dialogs)
    {
        // The answer is prepared first because the command asks for the file while trigger() is
        // still running.
        dialogs.pickFile(fileName);
        w.action(Command::OpenCollection)->trigger();
    }

    static TreeNode* folder(MainWindow& w, TreeNode* parent, const QString& name)
    {
        return CreateFolderForImport(w.categoryTree, w.Collection().Store(), name, parent, false, true, false, 0);
    }

    // A stored bookmark below `parent`, shaped by `shape`.
    static TreeNode* bookmark(MainWindow& w, TreeNode* parent, const QString& name,
                                  const std::function<void(BookmarkRecord&)>& shape = {})
    {
        auto* r = new BookmarkRecord;
        r->SetName(name);
        r->SetLink("http://" + name + ".example/");
        if (shape)
            shape(*r);
        TreeNode* node = w.categoryTree->AddChild(parent, r, false);
        w.Collection().Store()->InsertDataToBase(w.categoryTree, node);
        return node;
    }

    static void list(MainWindow& w, TreeNode* node)
    {
        // Goes through the tree pane's selection, so the list is filled the way the window itself
        // does it. A failed ASSERT leaves only this helper; the calling test carries on.
        w.TreePane().View()->setCurrentIndex(w.TreePane().Model()->indexFromNode(node));
        ASSERT_EQ(w.categoryTree->FocusedNode(), node);
    }

    // The order on screen. Comparing it with childNames(), the order in the tree, reveals a sort
    // that changed only one of them.
    static QStringList names(MainWindow& w)
    {
        QStringList out;
        for (int i = 0; i < w.bookmarkList->Count(); ++i)
            out << w.bookmarkList->Item(i)->Name();
        return out;
    }

    static QStringList childNames(TreeNode* parent)
    {
        QStringList out;
        for (TreeNode* child : parent->ChildList())
            out << NodeRecord(child)->Name();
        return out;
    }

    // Selects the rows `rows` in the view, as a user's clicks would.
    static void select(MainWindow& w, const QList<int>& rows)
    {
        QItemSelectionModel* selection = w.ListPanel().View()->selectionModel();
        selection->clearSelection();
        for (int row : rows)
            selection->select(w.ListPanel().Model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // NoUpdate moves the current row without touching the selection just built; a plain
        // setCurrentIndex would reduce several selected rows to one. `rows` must not be empty
        // because of first().
        selection->setCurrentIndex(w.ListPanel().Model()->index(rows.first(), 0), QItemSelectionModel::NoUpdate);
    }

    static void clickHeader(MainWindow& w, int column)
    {
        // A real mouse click, 5 pixels inside the section's left edge to keep off the border where
        // a press starts resizing. The viewport position already allows for horizontal scrolling.
        QHeaderView* header = w.ListPanel().View()->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    }

    // Looks at the position in the tree, which is independent of the record's Deleted flag.
    static bool inTrash(MainWindow& w, TreeNode* node)
    {
        return w.categoryTree->HasAsParent(node, w.Collection().TrashNode());
    }

    // Waits for the thumbnail worker until `done` holds or a generous bound passed.
    static void waitFor(const std::function<bool()>& done)
    {
        // At most 1000 waits of 10 ms, about 10 seconds. qWait keeps the event loop running, so
        // results queued to this thread can arrive. A timeout is not reported here; the caller's
        // next expectations must catch it.
        for (int i = 0; i < 1000 && !done(); ++i)
            QTest::qWait(10);
    }
};

TEST_F(BookmarkListTest, HeaderClicksAlternatePerFolderAndTheOrderSurvivesReopening)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    MainWindow w;
    w.show();
    open(w, dialogs);
    TreeNode* sorted = folder(w, w.Collection().RootNode(), "Sorted");
    for (const char* name : {"b", "C", "a"})
        bookmark(w, sorted, name);
    list(w, sorted);
    ASSERT_EQ(names(w), (QStringList{"b", "C", "a"}));

    // The first click sorts descending and later ones alternate. Case is ignored: by character
    // code "C" would come after "b" and "a" in a descending sort, not before them.
    const QStringList expected[] = {{"C", "b", "a"}, {"a", "b", "C"}, {"C", "b", "a"}};
    for (const QStringList& order : expected) {
        clickHeader(w, BookmarkListModel::colName);
        EXPECT_EQ(names(w), order);
        EXPECT_EQ(childNames(sorted), order);
    }
    // The third click left the folder descending, so 2 is the value that goes with that direction.
    EXPECT_EQ(NodeRecord(sorted)->Sorting(), 2);
    EXPECT_EQ(NodeRecord(sorted)->SortColumn(), BookmarkListModel::colName);

    // The Favorites view lists others' bookmarks; its header sorts nothing.
    list(w, w.Collection().FavoriteNode());
    // Rows are placed in the list by hand while their nodes stay under "Sorted", so the listed
    // folder is not their parent.
    for (TreeNode* child : sorted->ChildList())
        w.bookmarkList->Add(*NodeRecord(child), child);
    const QStringList before = names(w);
    // The rows arrive as C, b, a, which is already descending, so one click that wrongly sorted
    // could pass unnoticed. The second would reverse them.
    clickHeader(w, BookmarkListModel::colName);
    clickHeader(w, BookmarkListModel::colName);
    EXPECT_EQ(names(w), before);
    EXPECT_EQ(NodeRecord(w.Collection().FavoriteNode())->Sorting(), 0);

    open(w, dialogs);
    // Reopening builds new nodes, so `sorted` must not be used from here on. The folder was added
    // last under the root, and the name check confirms that the right one was found.
    TreeNode* reopened = w.Collection().RootNode()->LastChild();
    ASSERT_EQ(NodeRecord(reopened)->Name(), "Sorted");
    list(w, reopened);
    EXPECT_EQ(names(w), (QStringList{"C", "b", "a"}));
}

TEST_F(BookmarkListTest, DateAndVisitCountColumnsSortByTheirValues)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    MainWindow w;
    w.show();
    open(w, dialogs);
    TreeNode* dates = folder(w, w.Collection().RootNode(), "Dates");
    // As text "1/10/24" would come before "1/9/24".
    const struct
    {
        const char* name;
        DateTime added;
        // The counts 5 and 12 expose a text comparison too, which would put "5" above "12".
        int hits;
    } rows[] = {{"tenth", EncodeDateTime(2024, 1, 10), 5},
                {"never", 0, 0},
                {"ninth", EncodeDateTime(2024, 1, 9), 12},
                {"old", EncodeDateTime(2023, 12, 31), 1}};
    for (const auto& row : rows)
        bookmark(w, dates, row.name, [&](BookmarkRecord& r) {
            r.SetDateAdded(row.added);
            r.SetHits(row.hits);
        });
    list(w, dates);
    const struct
    {
        int column;
        QStringList descending;
    } cases[] = {{BookmarkListModel::colAdded, {"tenth", "ninth", "old", "never"}},
                 {BookmarkListModel::colVisitCount, {"ninth", "tenth", "old", "never"}}};
    // Each case ends ascending, so the first click on the next column is expected to give
    // descending again.
    for (const auto& c : cases) {
        clickHeader(w, c.column); // descending
        EXPECT_EQ(names(w), c.descending) << c.column;
        clickHeader(w, c.column); // ascending
        QStringList ascending = c.descending;
        std::reverse(ascending.begin(), ascending.end());
        EXPECT_EQ(names(w), ascending) << c.column;
        EXPECT_EQ(childNames(dates), ascending) << c.column;
    }
    // The last sort was ascending by visits, so row 0 is "never"; its count of 0 is shown as empty
    // text.
    EXPECT_EQ(w.ListPanel().Model()->index(0, BookmarkListModel::colVisitCount).data().toString(), "");
}

TEST_F(BookmarkListTest, IconsAndTextDrawsTheIconsOfTheWordsThatHaveThemAndTheRestAsText)
{
    // Commas and spaces both separate words, and the double space yields no empty word. Each word
    // left as text gets a leading space, hence " news blog" with "work" taken out.
    const auto layout = BookmarkListDelegate::TagIconsLayout(
        "news, work  blog", [](const QString& word) { return word == "work"; });
    EXPECT_EQ(layout.Icons, QStringList{"work"});
    EXPECT_EQ(layout.Text, " news blog");

    ASSERT_TRUE(QDir().mkpath(TagFolder));
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(TagFolder + "work.ico", "PNG"));
    // This picture and a/b.ico really exist, so a null icon for "../outside" or "a/b" shows that
    // the name was refused and not merely that no file was found.
    ASSERT_TRUE(picture.save(ProgramDirectory + "outside.ico", "PNG"));
    QDir(TagFolder).mkpath("a");
    ASSERT_TRUE(picture.save(TagFolder + "a/b.ico", "PNG"));
    TagIcons icons;
    EXPECT_FALSE(icons.Icon("work").isNull());
    for (const char* path : {"../outside", "a/b", "..", "missing"})
        EXPECT_TRUE(icons.Icon(path).isNull()) << path;
}

TEST_F(BookmarkListTest, ATagIconThatIsNoPictureIsDeletedWhenItsCellIsPainted)
{
    ScriptedDialogs dialogs;
    MainWindow w;
    w.resize(900, 500);
    w.show();
    writeFile("Tag/bad.ico", "not a picture");
    ASSERT_TRUE(QFile::exists(TagFolder + "bad.ico"));
    TreeNode* tagged = folder(w, w.Collection().RootNode(), "Tagged");
    bookmark(w, tagged, "page", [](BookmarkRecord& r) { r.SetTag("bad, news"); });
    // The icon is looked up only when a tag cell is drawn in a mode that shows icons, so the mode
    // is set before the folder is listed.
    w.action(Command::TagIconsAndText)->trigger();
    list(w, tagged);
    // grab() renders the view before it returns, so the deletion can be checked at once without
    // waiting for a paint event.
    w.ListPanel().View()->grab();
    EXPECT_FALSE(QFile::exists(TagFolder + "bad.ico"));
}

TEST_F(BookmarkListTest, ThePopularityBarIsTheShareOfTheHighestCountInFiveColourBands)
{
    const struct
    {
        int hits;
        int length;
        // The low byte is red: 0x758DFF means red FF, green 8D, blue 75. ColorFromValue does the
        // conversion for the comparison.
        quint32 outline; // Windows colour values
        quint32 fill;
        // Very short bars are left out: 3 of 100 visits gives 6 pixels and is drawn, 2 gives 4 and
        // is not.
        bool drawn;
    } cases[] = {{100, 200, 0x758DFF, 0xAAB9FF, true}, {80, 160, 0x75A6FF, 0xAAC8FF, true},
                 {50, 100, 0x75BDFF, 0xAAD7FF, true},  {21, 42, 0x75D6FF, 0xAAE6FF, true},
                 {20, 40, 0x75EEFF, 0xAAF4FF, true},   {3, 6, 0x75EEFF, 0xAAF4FF, true},
                 {2, 4, 0x75EEFF, 0xAAF4FF, false},    {0, 0, 0x75EEFF, 0xAAF4FF, false}};
    // One percent of the highest count. With 1.0 here, 21 visits are 21 percent, or 42 of the 200
    // pixels. The pair 21 and 20 sits on either side of a colour band's edge.
    const double part = 100 * 0.01; // the highest count is 100
    for (const auto& c : cases) {
        const auto bar = BookmarkListDelegate::popularityBar(200, c.hits, part);
        EXPECT_EQ(bar.Length, c.length) << c.hits;
        EXPECT_EQ(bar.Outline, ColorFromValue(c.outline)) << c.hits;
        EXPECT_EQ(bar.Fill, ColorFromValue(c.fill)) << c.hits;
        EXPECT_EQ(bar.Drawn(), c.drawn) << c.hits;
    }
    // With no visits at all one percent is 0, so the share cannot be computed by dividing by it;
    // the result must still be a bar that is not drawn.
    EXPECT_FALSE(BookmarkListDelegate::popularityBar(200, 10, 0).Drawn()); // nothing visited yet
}

TEST_F(BookmarkListTest, DeleteMovesOwnBookmarksIntoTheTrashWithoutAsking)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    MainWindow w;
    w.show();
    open(w, dialogs);
    TreeNode* own = folder(w, w.Collection().RootNode(), "Own");
    TreeNode* a = bookmark(w, own, "a");
    bookmark(w, own, "b");
    TreeNode* c = bookmark(w, own, "c");
    list(w, own);
    // Two rows that are not adjacent: removing row 0 shifts the rest up, so a deletion working by
    // stale row numbers would hit the wrong bookmark.
    select(w, {0, 2});
    QTest::keyClick(w.ListPanel().View(), Qt::Key_Delete);
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_EQ(names(w), QStringList{"b"});
    EXPECT_TRUE(inTrash(w, a));
    EXPECT_TRUE(inTrash(w, c));
    EXPECT_TRUE(NodeRecord(a)->Deleted());
    EXPECT_EQ(childNames(own), QStringList{"b"});

    // Reads the collection again to show that the move was stored. The node pointers taken above
    // belong to the earlier tree and are not used after this.
    open(w, dialogs);
    EXPECT_EQ(childNames(w.Collection().RootNode()->LastChild()), QStringList{"b"});

    // The "Delete" action does the same from the thumbnail view.
    w.action(Command::ShowThumbnails)->trigger();
    TreeNode* reopened = w.Collection().RootNode()->LastChild();
    list(w, reopened);
    select(w, {0});
    w.activateWindow();
    w.ListPanel().Thumbnails()->setFocus();
    // Whether Delete is enabled depends on the focused view. The update is only scheduled, so
    // events must be processed before the action's state is checked.
    w.ScheduleUpdateActions();
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.action(Command::Delete)->isEnabled());
    w.action(Command::Delete)->trigger();
    EXPECT_TRUE(childNames(reopened).isEmpty());
}

TEST_F(BookmarkListTest, DeleteInTheTrashAsksAndDeletesForGood)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    MainWindow w;
    w.show();
    open(w, dialogs);
    TreeNode* trash = w.Collection().TrashNode();
    list(w, trash);
    // The position is looked up by name because the fixture's Trash holds other items; indexOf
    // gives -1 if it is absent.
    const int trashed = names(w).indexOf("Trashed");
    ASSERT_GE(trashed, 0);
    select(w, {trashed});

    dialogs.answer(UserPrompt::No);
    QTest::keyClick(w.ListPanel().View(), Qt::Key_Delete);
    EXPECT_TRUE(names(w).contains("Trashed"));

    // Answering No left the selection in place, so the same row is deleted now without selecting
    // it again.
    dialogs.answer(UserPrompt::Yes);
    QTest::keyClick(w.ListPanel().View(), Qt::Key_Delete);
    // Two equal entries: one question for each key press, including the refused one.
    EXPECT_EQ(dialogs.questions, QStringList(2, "Delete selected bookmarks?"));
    EXPECT_FALSE(names(w).contains("Trashed"));
    EXPECT_FALSE(childNames(trash).contains("Trashed"));
    EXPECT_FALSE(StoredLinks().contains("Trashed"));
    // Another trashed bookmark stays stored, so only the selected one was deleted and the Trash
    // was not emptied.
    EXPECT_TRUE(StoredLinks().contains("Trashed in folder"));
}

TEST_F(BookmarkListTest, DeleteInAComputedViewDecidesPerItemAfterOneQuestion)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    MainWindow w;
    w.show();
    open(w, dialogs);
    TreeNode* own = w.Collection().RootNode()->FirstChild()->FirstChild(); // "In folder"
    TreeNode* trashed = nullptr;
    for (TreeNode* child : w.Collection().TrashNode()->ChildList())
        if (NodeRecord(child)->Name() == "Trashed")
            trashed = child;
    ASSERT_EQ(NodeRecord(own)->Name(), "In folder");
    ASSERT_NE(trashed, nullptr);
    // The view shows bookmarks of other folders, as Favorites does.
    list(w, w.Collection().FavoriteNode());
    // One live bookmark and one already in the Trash, side by side: the first should only be
    // moved, the second removed from the store.
    w.bookmarkList->Add(*NodeRecord(own), own);
    w.bookmarkList->Add(*NodeRecord(trashed), trashed);
    select(w, {0, 1});
    dialogs.answer(UserPrompt::Yes);
    w.ListPanel().DeleteSelected();
    EXPECT_EQ(dialogs.questions, QStringList{"Delete selected bookmarks?"});
    // Both rows leave the view, although the first bookmark still exists in the Trash.
    EXPECT_EQ(w.bookmarkList->Count(), 0);
    EXPECT_TRUE(inTrash(w, own)); // one Trash item does not take the others with it
    EXPECT_TRUE(StoredLinks().contains("In folder"));
    EXPECT_FALSE(StoredLinks().contains("Trashed"));

    // Nothing editable: nothing changes, and the user is told.
    NodeRecord(own)->SetEditable(false);
    list(w, w.Collection().FavoriteNode());
    w.bookmarkList->Add(*NodeRecord(own), own);
    select(w, {0});
    w.ListPanel().DeleteSelected();
    EXPECT_EQ(dialogs.messages, QStringList{"This folder cannot be deleted"});
    EXPECT_EQ(w.bookmarkList->Count(), 1);
}

TEST_F(BookmarkListTest, KeysOpenToggleTheEditPanelAndMoveTheEditedItem)
{
    // The desktop's default browser is a script that never runs: the starts are recorded.
    FakeBrowsers machine(dir.path() + "/machine");
    const QString browser = machine.AddBrowser("firefox");
    machine.SetDefaultBrowser(QDir::homePath(), "firefox.desktop", "firefox %u");
    QStringList started;
    // Replaces the real process start while it is in scope. Returning true reports a successful
    // start, and `started` is declared earlier because the lambda writes to it by reference.
    Shell::ScopedLauncher recorder([&](const QString& program, const QStringList& args) {
        started << program + ' ' + args.join(' ');
        return true;
    });
    ScriptedDialogs dialogs;
    MainWindow w;
    w.show();
    TreeNode* keys = folder(w, w.Collection().RootNode(), "Keys");
    for (const char* name : {"first", "second"})
        bookmark(w, keys, name);
    list(w, keys);
    w.ListPanel().View()->setFocus();

    // Nothing is current yet, so the first Down lands on row 0 and the second on row 1, the
    // bookmark "second".
    QTest::keyClick(w.ListPanel().View(), Qt::Key_Down);
    QTest::keyClick(w.ListPanel().View(), Qt::Key_Down);
    EXPECT_EQ(w.Selection().LastUsed(), ViewSelection::View::List); // the edit panel follows the keyboard too
    EXPECT_EQ(w.bookmarkList->FocusedIndex(), 1);

    // Enter opens the list's selection, the item the keys moved to.
    QTest::keyClick(w.ListPanel().View(), Qt::Key_Return);
    // The %u in the desktop entry is replaced by the link, and the single entry shows that Enter
    // opened one bookmark only.
    EXPECT_EQ(started, QStringList{browser + " http://second.example/"});

    // Compared with the starting state and not with a fixed value, so the test holds whether the
    // panel begins shown or hidden.
    const bool editShown = w.pnEdit->isVisible();
    QTest::keyClick(w.ListPanel().View(), Qt::Key_F2);
    EXPECT_NE(w.pnEdit->isVisible(), editShown);
    QTest::keyClick(w.ListPanel().View(), Qt::Key_F2);
    EXPECT_EQ(w.pnEdit->isVisible(), editShown);
}

TEST_F(BookmarkListTest, ThumbnailsAreCutNotScaledAndAFileThatIsNoPictureIsDeleted)
{
    QImage wide(200, 50, QImage::Format_RGB32);
    wide.fill(Qt::red);
    const QImage fitted = ThumbnailCache::Fit(wide);
    EXPECT_EQ(fitted.size(), QSize(ThumbnailCache::Width, ThumbnailCache::Height));
    // Column 114 lies within the 200 pixel wide source and is red. Row 100 is below its 50 rows
    // and stays transparent; scaling the picture up to fill the height would have coloured it.
    EXPECT_EQ(fitted.pixelColor(114, 0), QColor(Qt::red));
    EXPECT_EQ(fitted.pixelColor(0, 100).alpha(), 0);

    ScriptedDialogs dialogs;
    MainWindow w;
    w.resize(900, 600);
    w.show();
    TreeNode* pages = folder(w, w.Collection().RootNode(), "Pages");
    const QStringList links{"http://shown.example/", "http://missing.example/", "http://broken.example/"};
    for (const QString& link : links)
        bookmark(w, pages, QUrl(link).host(), [&](BookmarkRecord& r) { r.SetLink(link); });
    ASSERT_TRUE(wide.save(ThumbnailCache::FileOf(links[0]), "JPG"));
    QFile broken(ThumbnailCache::FileOf(links[2]));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    // Closing flushes the bytes to disk before the thumbnail worker can look at the file.
    broken.close();

    w.action(Command::ShowThumbnails)->trigger();
    EXPECT_TRUE(w.ListPanel().Thumbnails()->isVisible());
    list(w, pages);
    ThumbnailCache* cache = w.ListPanel().Thumbnails()->Cache();
    auto state = [&](int i) {
        ThumbnailCache::TState s;
        cache->Picture(ThumbnailCache::FileOf(links[i]), &s);
        return s;
    };
    w.ListPanel().Thumbnails()->grab();
    // All three must have left the pending state, since the expectations below would otherwise
    // depend on how far the worker had got.
    waitFor([&] {
        return state(0) != ThumbnailCache::tsPending && state(1) != ThumbnailCache::tsPending &&
               state(2) != ThumbnailCache::tsPending;
    });
    EXPECT_EQ(state(0), ThumbnailCache::tsReady);
    EXPECT_EQ(state(1), ThumbnailCache::tsMissing);
    // An unreadable picture ends in the same state as an absent one; only the file checks below
    // tell them apart, and they also show that the good picture is kept.
    EXPECT_EQ(state(2), ThumbnailCache::tsMissing);
    EXPECT_FALSE(QFile::exists(ThumbnailCache::FileOf(links[2])));
    EXPECT_TRUE(QFile::exists(ThumbnailCache::FileOf(links[0])));
    EXPECT_EQ(w.ListPanel().Model()->index(1, 0).data().toString(), "missing.example"); // the name still shows
    // Leaves the window inactive before it is destroyed: the window's focus handler must
    // not run while its destructor does.
    w.hide();
}
