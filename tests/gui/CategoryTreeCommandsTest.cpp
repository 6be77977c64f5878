// The category tree's commands as a user meets them: captions and pictures, deleting,
// dragging and dropping, adding, and the keyboard.
#include "CategoryTreeFixture.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "model/BookmarkList.h"
#include "store/crypto/EncodeMD5.h"
#include "ui/Main/BookmarkListModel.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QTest>

#include <memory>

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Drives a real MainWindow through its actions, key presses and hand-built drag events, and checks
// the outcome in the node tree, in the models the views show and in the rows of the collection
// file. A test first builds its nodes, or opens the fixture's file through a scripted dialog, then
// expands and selects rows, and only then runs the command. The order matters: answers to dialogs
// are scripted before the command that asks for them, and drag data is made from the selection of
// that moment. Stored state is read through a separate connection, so an expectation on it cannot
// be met by what the window merely holds in memory.
class CategoryTreeCommandsTest : public CategoryTreeFixture
{
protected:
    // What a row of the collection file says: its parent's name and two flags.
    struct StoredRow
    {
        // Empty when the row's parent id matches no row of the table, as the test of deleting an
        // own folder expects for "Work" once it lies in the trash.
        QString parent;
        bool deleted;
        bool favorite;
        bool operator==(const StoredRow&) const = default;
    };

    // Keyed by name, so of two rows with the same name only the one read last survives; tests that
    // look up a name here need it to be unique in the file. A new connection is opened per call,
    // so calls before and after a command can differ.
    QMap<QString, StoredRow> storedRows() const
    {
        SQLiteDatabase db(fileName, SQLiteDatabase::omReadOnly);
        // The LEFT JOIN keeps rows whose parent is not itself a row; an inner join would drop them
        // and make top-level entries look deleted.
        SQLiteStatement rows =
            db.Prepare(QStringLiteral("SELECT a.name, b.name, a.deleted, a.favorite FROM DataTable a LEFT "
                                      "JOIN DataTable b ON a.parent = b.id"));
        QMap<QString, StoredRow> out;
        while (rows.Step())
            out.insert(rows.AsText(0), {rows.AsText(1), rows.AsInt64(2) != 0, rows.AsInt64(3) != 0});
        return out;
    }

    // Opens the fixture's collection file in the window.
    void open(MainWindow& w, ScriptedDialogs& dialogs)
    {
        // The file has to be scripted first, because the open command asks for it while trigger()
        // is still running.
        dialogs.pickFile(fileName);
        w.action(Command::OpenCollection)->trigger();
    }

    // Makes `nodes` the tree's selection, the first one current, with the tree focused.
    static void select(MainWindow& w, std::initializer_list<TreeNode*> nodes)
    {
        w.TreePane().View()->setFocus();
        // Set before the loop because changing the current index can itself replace the selection.
        // The loop then only adds, as the Select flag clears nothing. The list must not be empty,
        // since its first node is dereferenced here.
        w.TreePane().View()->setCurrentIndex(index(w, *nodes.begin()));
        for (TreeNode* node : nodes)
            w.TreePane().View()->selectionModel()->select(index(w, node), QItemSelectionModel::Select);
        QCoreApplication::processEvents(); // the action states follow, as after a click
    }

    // Reads the names through the list's model, in row order, so the tests compare what the list
    // shows and not what the collection contains.
    static QStringList listNames(MainWindow& w)
    {
        QStringList names;
        for (int row = 0; row < w.ListPanel().Model()->rowCount(); ++row)
            names << w.ListPanel().Model()->index(row, BookmarkListModel::colName).data().toString();
        return names;
    }

    // Yields a null image when the model gives no icon for the node, which is how the separator is
    // recognised; otherwise the icon is rendered at 16 by 16 so that two pictures can be compared
    // pixel by pixel.
    static QImage picture(MainWindow& w, TreeNode* node)
    {
        return index(w, node).data(Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
    }

    // The caption with its counts has a role of its own; the display role keeps the bare name,
    // which the first test checks side by side with it.
    static QString caption(MainWindow& w, TreeNode* node)
    {
        return index(w, node).data(CategoryTreeModel::CaptionRole).toString();
    }

    // Relative to the target's row: the outer two mean a place beside the target, the middle one a
    // place inside it.
    enum Where
    {
        Above,
        On,
        Below
    };

    // Drags `data` over `target`'s row (above, on or below it) and drops it there when
    // `drop`, as the view receives a drag; Ctrl makes it a copy. True when the view
    // accepted the last step.
    static bool dragTo(MainWindow& w, const QMimeData& data, TreeNode* target, Where where, bool drop,
                       Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // In Qt's scroll areas the viewport is the widget that receives drag events, so they are
        // sent there and not to the view.
        QWidget* viewport = w.TreePane().View()->viewport();
        const QRect row = w.TreePane().View()->visualRect(index(w, target));
        // A row under a collapsed parent has no rectangle, so callers must expand the target's
        // ancestors first; otherwise the position below would be meaningless.
        EXPECT_TRUE(row.isValid());
        // One pixel inside the edge still hits this row but is near enough to count as beside it.
        // For a row with top 40 and height 20, bottom() is 59, so Above gives 41, Below 58 and On
        // 49.
        const int y = where == Above ? row.top() + 1 : where == Below ? row.bottom() - 1 : row.center().y();
        const QPoint at(row.center().x(), y);
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        // What the platform makes of the keys during a drag: Ctrl copies, else it moves.
        const Qt::DropAction action = modifiers & Qt::ControlModifier ? Qt::CopyAction : Qt::MoveAction;
        // The event starts out ignored, so a true result can only come from a handler that
        // accepted it. Taking a QDropEvent reference lets one lambda send the enter, move and drop
        // events, which all derive from it.
        const auto send = [&](QDropEvent&& event) {
            event.setDropAction(action);
            event.ignore();
            QApplication::sendEvent(viewport, &event);
            return event.isAccepted();
        };
        // Moves and drops go to the widget that took the drag when it entered.
        send(QDragEnterEvent(at, actions, &data, Qt::LeftButton, modifiers));
        // The move event decides, not the enter event: whether a place is allowed depends on the
        // row under the pointer, and a drop follows only an accepted move.
        bool accepted = send(QDragMoveEvent(at, actions, &data, Qt::LeftButton, modifiers));
        if (drop && accepted)
            accepted = send(QDropEvent(at, actions, &data, Qt::LeftButton, modifiers));
        // Sent in every case, also after a refusal or a drop, so that no hover state of the view
        // is carried into the next call.
        QDragLeaveEvent leave;
        QApplication::sendEvent(viewport, &leave);
        return accepted;
    }

    // Asks the model for the same data a drag started by the user would carry, taken from the
    // selection at the time of the call. The caller owns the result and must keep it alive while
    // the drag events refer to it.
    static std::unique_ptr<QMimeData> treeDrag(MainWindow& w)
    {
        QModelIndexList rows = w.TreePane().View()->selectionModel()->selectedIndexes();
        return std::unique_ptr<QMimeData>(w.TreePane().Model()->mimeData(rows));
    }

    // What a drag of the list's selected items carries.
    static std::unique_ptr<QMimeData> listDrag(MainWindow& w)
    {
        // Only the index of row 0 is passed, so the list needs at least one row; the tests select
        // item 0 before they call this.
        return std::unique_ptr<QMimeData>(w.ListPanel().Model()->mimeData({w.ListPanel().Model()->index(0, 0)}));
    }

    // A shown window large enough for every row, with the collection root open.
    static void showAll(MainWindow& w)
    {
        // The size keeps the rows within the viewport, and the expanded root gives its children
        // rectangles to aim at.
        w.resize(900, 900);
        w.show();
        w.categoryTree->SetExpanded(w.Collection().RootNode(), true);
    }

    // One solid colour is enough for the tests, as a single pixel then identifies the picture. The
    // folder is created first because saving an image does not create missing directories.
    static void writeIcon(const QString& file, Qt::GlobalColor color)
    {
        QDir().mkpath(QFileInfo(file).path());
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(color);
        // ASSERT returns from this helper only, which is why it is void; a failure marks the test
        // as failed, but the caller goes on.
        ASSERT_TRUE(image.save(file, "ICO")) << file.toStdString();
    }
};

// The first number counts the bookmarks directly in the folder, the second those in its whole
// subtree: Work holds 3 itself and 14 in Inner, hence 3 / 17. With the bookmark at the top the
// root's total is 18, and it shows that whichever folder is focused.
TEST_F(CategoryTreeCommandsTest, TheFocusedFolderShowsItsCountsTheRootItsTotalAndViewsNone)
{
    MainWindow w;
    TreeNode* root = w.Collection().RootNode();
    TreeNode* work = folder(w, root, "Work");
    TreeNode* inner = folder(w, work, "Inner");
    for (const char* name : {"w1", "w2", "w3"})
        bookmark(w, work, name);
    for (int i = 0; i < 14; ++i)
        bookmark(w, inner, QStringLiteral("i%1").arg(i));
    bookmark(w, root, "top");
    w.categoryTree->SetExpanded(root, true);
    w.categoryTree->SetExpanded(work, true);
    TotalLinks(w.categoryTree, root); // as every command that adds or removes nodes does

    // Focus and the node looked at are separate columns, because counts must appear on the focused
    // folder and be gone from its parent or child.
    const struct
    {
        TreeNode* focused;
        TreeNode* shown;
        QString caption;
    } cases[] = {
        {work, work, "Work ( 3 / 17 )"},
        {work, inner, "Inner"},
        {work, root, "Bookmarks ( 18 )"},
        {inner, inner, "Inner ( 14 / 14 )"},
        {inner, work, "Work"},
        {w.Collection().TrashNode(), w.Collection().TrashNode(), "Trash"},
        {w.Collection().FavoriteNode(), w.Collection().FavoriteNode(), "Favorites"},
        {w.Collection().Monitoring(), w.Collection().Monitoring(), "Monitoring ( 0 / 0 )"},
        {w.Collection().TrashNode(), root, "Bookmarks ( 18 )"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        w.TreePane().View()->setCurrentIndex(index(w, c.focused));
        EXPECT_EQ(caption(w, c.shown), c.caption);
        EXPECT_EQ(index(w, c.shown).data().toString(), NodeRecord(c.shown)->Name()) << "the bare name";
    }
}

TEST_F(CategoryTreeCommandsTest, EachSpecialFolderHasItsOwnPictureAndTheSeparatorIsAOnePixelLine)
{
    MainWindow w;
    showAll(w);
    TreeNode* plain = folder(w, w.Collection().RootNode(), "Plain");
    const QImage folderPicture = picture(w, plain);
    ASSERT_FALSE(folderPicture.isNull());
    // Starting with the plain folder's picture and growing by one per round, the list makes each
    // new picture differ from all earlier ones, so the whole set is pairwise distinct.
    QList<QImage> seen{folderPicture};
    for (TreeNode* special :
         {w.Collection().FavoriteNode(), w.Collection().Monitoring(), w.Collection().clipboardCapture(),
          w.Collection().ReportsNode(), w.Collection().MostVisitedNode(), w.Collection().DeadLinksNode(),
          w.Collection().SearchResultNode(), w.Collection().TrashNode()}) {
        SCOPED_TRACE(NodeRecord(special)->Name().toStdString());
        const QImage image = picture(w, special);
        EXPECT_FALSE(image.isNull());
        EXPECT_FALSE(seen.contains(image)) << "told apart from the folder and the others";
        seen << image;
    }
    EXPECT_TRUE(picture(w, w.Collection().Separator()).isNull());
    EXPECT_EQ(w.TreePane().View()->visualRect(index(w, w.Collection().Separator())).height(), 1);
    EXPECT_EQ(w.TreePane().View()->visualRect(index(w, plain)).height(), GetFontSize());
}

TEST_F(CategoryTreeCommandsTest, ATagIconReplacesTheFolderPictureAndAFileThatIsNoPictureIsDeleted)
{
    // Both files are in place before the window exists, so the test does not depend on when the
    // tag folder is read.
    writeIcon(TagFolder + "work.ico", Qt::red);
    writeFile(TagFolder + "broken.ico", "not a picture");
    MainWindow w;
    TreeNode* root = w.Collection().RootNode();
    const QImage folderPicture = picture(w, folder(w, root, "Plain"));
    // Only a leading word picks the icon: " work, other" finds work.ico despite the space and the
    // comma, while "other work" does not. Blank and empty tags fall back to the folder picture.
    const struct
    {
        const char* tag;
        bool tagPicture;
    } cases[] = {
        {" work, other", true}, {"other work", false}, {"broken", false}, {"  ", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // The added "!" keeps the folder's name from being empty when the tag is.
        TreeNode* node = folder(w, root, QString::fromLatin1(c.tag) + "!");
        NodeRecord(node)->SetTag(QString::fromLatin1(c.tag));
        const QImage image = picture(w, node);
        if (c.tagPicture)
            EXPECT_EQ(image.pixelColor(8, 8), QColor(Qt::red));
        else
            EXPECT_EQ(image, folderPicture);
    }
    EXPECT_FALSE(QFile::exists(TagFolder + "broken.ico"));
    EXPECT_TRUE(QFile::exists(TagFolder + "work.ico"));
}

// A tag word is a file name inside the tag folder or nothing: the files outside, pictures
// or not, are neither shown nor deleted.
TEST_F(CategoryTreeCommandsTest, ATagWordThatIsAPathNeverReachesAFileOutsideTheTagFolder)
{
    // The two outside files catch different mistakes: a file that is no picture would vanish if it
    // were reached, and a valid one would show up as a blue icon.
    const QString outside = ProgramDirectory + "x.ico";
    writeFile(outside, "not a picture");
    writeIcon(ProgramDirectory + "good.ico", Qt::blue);
    // A real subfolder with a file makes "a/b" name something that exists, so the unchanged
    // picture and the surviving file prove that the word was turned down and not merely unmatched.
    ASSERT_TRUE(QDir().mkpath(TagFolder + "a"));
    writeFile(TagFolder + "a/b.ico", "not a picture");
    MainWindow w;
    TreeNode* root = w.Collection().RootNode();
    const QImage folderPicture = picture(w, folder(w, root, "Plain"));
    // Both slash styles are tried, since the backslash separates folders on Windows.
    for (const char* tag : {"../x", "../good", "..", ".", "a/b", "..\\x", "a\\b"}) {
        SCOPED_TRACE(tag);
        TreeNode* node = folder(w, root, tag);
        NodeRecord(node)->SetTag(QString::fromLatin1(tag));
        EXPECT_EQ(picture(w, node), folderPicture);
    }
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(QFile::exists(TagFolder + "a/b.ico"));
}

TEST_F(CategoryTreeCommandsTest, DeletingAnOwnFolderMovesItIntoTheTrashWithoutAQuestion)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    MainWindow w;
    showAll(w);
    open(w, dialogs);
    TreeNode* work = find(w, "Work");
    w.categoryTree->SetExpanded(w.Collection().RootNode(), true);
    select(w, {work});
    int counted = -1;
    // Connected only after the file is open and the folder selected, so the value comes from the
    // deletion; -1 would mean that the signal never arrived.
    QObject::connect(w.categoryTree, &CategoryTree::linksCounted, [&counted](int total) { counted = total; });

    QTest::keyClick(w.TreePane().View(), Qt::Key_Delete);

    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_EQ(work->Parent, w.Collection().TrashNode());
    EXPECT_EQ(w.Collection().TrashNode()->FirstChild(), work);
    // Deleting flags the rows instead of removing them. The child keeps "Work" as its parent, so
    // the folder goes into the trash with its structure intact.
    EXPECT_EQ(storedRows().value("Work"), (StoredRow{"", true, false}));
    EXPECT_EQ(storedRows().value("In folder"), (StoredRow{"Work", true, false}));
    // "Top" and "Blank" remain; the bookmark inside the trashed folder no longer counts.
    EXPECT_EQ(counted, 2);
}

TEST_F(CategoryTreeCommandsTest, DeletingFromTheTrashAsksAndTakesTheRowsAwayOnlyOnYes)
{
    // Each answer runs on a freshly created file and window, so the rows removed by one pass
    // cannot influence the other.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        CreateCollection();
        ScriptedDialogs dialogs;
        MainWindow w;
        showAll(w);
        open(w, dialogs);
        w.categoryTree->SetExpanded(w.Collection().TrashNode(), true);
        select(w, {find(w, "Old")});
        dialogs.answer(yes ? UserPrompt::Yes : UserPrompt::No);

        QTest::keyClick(w.TreePane().View(), Qt::Key_Delete);

        EXPECT_EQ(dialogs.questions, QStringList{"Delete selected bookmarks?"});
        EXPECT_EQ(find(w, "Old") != nullptr, !yes);
        EXPECT_EQ(storedRows().contains("Old"), !yes);
        // The content of "Old" shares its fate, while "Trashed", which lies beside it in the
        // trash, stays either way.
        EXPECT_EQ(storedRows().contains("Trashed in folder"), !yes);
        EXPECT_TRUE(storedRows().contains("Trashed"));
        QFile::remove(fileName);
    }
}

// One trashed node in the selection takes only itself away for good; the collection root
// is not editable and stays, deselected; a folder selected with its own subfolder is one
// deletion.
TEST_F(CategoryTreeCommandsTest, AMixedSelectionIsDecidedNodeByNode)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    MainWindow w;
    open(w, dialogs);
    TreeNode* root = w.Collection().RootNode();
    TreeNode* work = find(w, "Work");
    TreeNode* sub = folder(w, work, "Sub");
    w.categoryTree->SetExpanded(root, true);
    w.categoryTree->SetExpanded(work, true);
    w.categoryTree->SetExpanded(w.Collection().TrashNode(), true);
    select(w, {work, sub, find(w, "Old"), root});
    dialogs.answer(UserPrompt::Yes);

    w.action(Command::Delete)->trigger();

    EXPECT_EQ(dialogs.questions.size(), 1);
    // "Sub" appears once, below "Work". Had the selected subfolder been deleted on its own as
    // well, it would stand directly in the trash.
    EXPECT_EQ(subtree(w, w.Collection().TrashNode()), QStringList({"Work", "-In folder", "-Sub", "Trashed"}));
    const QMap<QString, StoredRow> rows = storedRows();
    EXPECT_EQ(rows.value("Sub"), (StoredRow{"Work", true, false}));
    EXPECT_FALSE(rows.contains("Old"));
    EXPECT_EQ(w.Collection().RootNode(), root);
    EXPECT_FALSE(root->Selected);
}

TEST_F(CategoryTreeCommandsTest, NothingEditableIsDeletedAndTheUserIsTold)
{
    ScriptedDialogs dialogs;
    MainWindow w;
    showAll(w);
    const QStringList before = subtree(w, w.categoryTree->RootNode());
    // The selection holds nothing but nodes that may not be deleted, so one message is expected
    // for all three, and no question.
    select(w, {w.Collection().RootNode(), w.Collection().FavoriteNode(), w.Collection().TrashNode()});

    QTest::keyClick(w.TreePane().View(), Qt::Key_Delete);

    EXPECT_EQ(dialogs.messages, QStringList{"This folder cannot be deleted"});
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_EQ(subtree(w, w.categoryTree->RootNode()), before);
}

TEST_F(CategoryTreeCommandsTest, DeleteIsOfferedForFoldersButNotForTheRootOrTheSpecialFolders)
{
    MainWindow w;
    TreeNode* work = folder(w, w.Collection().RootNode(), "Work");
    w.categoryTree->SetExpanded(w.Collection().RootNode(), true);
    const struct
    {
        TreeNode* node;
        bool enabled;
    } cases[] = {{work, true},
                 {w.Collection().RootNode(), false},
                 {w.Collection().FavoriteNode(), false},
                 {w.Collection().TrashNode(), false},
                 {w.Collection().clipboardCapture(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(NodeRecord(c.node)->Name().toStdString());
        // Opens the parent first so that the node has a visible row, as it would for a user who
        // clicks it.
        w.categoryTree->SetExpanded(c.node->Parent, true);
        select(w, {c.node});
        EXPECT_EQ(w.action(Command::Delete)->isEnabled(), c.enabled);
    }
}

TEST_F(CategoryTreeCommandsTest, DropsIntoTheDraggedFolderItselfItsParentAndTheSpecialFoldersAreRefused)
{
    MainWindow w;
    showAll(w);
    TreeNode* root = w.Collection().RootNode();
    TreeNode* a = folder(w, root, "A");
    TreeNode* a1 = folder(w, a, "A1");
    TreeNode* a11 = folder(w, a1, "A11");
    TreeNode* b = folder(w, root, "B");
    // Targets inside these folders need visible rows, or dragTo could not find a position for
    // them.
    for (TreeNode* open : {a, a1, w.Collection().Monitoring(), w.Collection().ReportsNode()})
        w.categoryTree->SetExpanded(open, true);
    select(w, {a});
    const std::unique_ptr<QMimeData> drag = treeDrag(w);
    ASSERT_NE(drag, nullptr);

    // A place beside a node belongs to that node's parent: above A1 is still inside A and is
    // refused, while above B is in the root and is allowed.
    const struct
    {
        const char* what;
        TreeNode* target;
        Where where;
        bool accepted;
    } cases[] = {
        {"onto another folder", b, On, true},
        {"above another folder", b, Above, true},
        {"onto its child", a1, On, false},
        {"onto its grandchild", a11, On, false},
        {"above its child", a1, Above, false},
        {"onto itself", a, On, false},
        {"onto its parent", root, On, false},
        {"next to the collection root", root, Above, false},
        {"onto Favorites", w.Collection().FavoriteNode(), On, false},
        {"onto Monitoring", w.Collection().Monitoring(), On, false},
        {"onto Clipboard", w.Collection().clipboardCapture(), On, false},
        {"onto Reports", w.Collection().ReportsNode(), On, false},
        {"onto Most visited", w.Collection().MostVisitedNode(), On, false},
        {"onto Dead links", w.Collection().DeadLinksNode(), On, false},
        {"onto Search result", w.Collection().SearchResultNode(), On, false},
        {"onto Trash", w.Collection().TrashNode(), On, false},
        {"onto the separator", w.Collection().Separator(), On, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Hovers without dropping, so the tree stays the same for all cases and one drag object
        // serves them all.
        EXPECT_EQ(dragTo(w, *drag, c.target, c.where, false), c.accepted);
    }

    // Two folders, one of which would land in its own subtree: neither is taken.
    select(w, {b, a});
    EXPECT_FALSE(dragTo(w, *drag, a11, On, false));
    // Even with a drop requested none is sent, because dragTo stops after a refused move; the
    // unchanged tree below confirms it.
    EXPECT_FALSE(dragTo(w, *drag, a11, On, true));
    EXPECT_EQ(collection(w), QStringList({"A", "-A1", "--A11", "B"}));
}

TEST_F(CategoryTreeCommandsTest, ALockedProtectedFolderTakesNoDrop)
{
    MainWindow w;
    showAll(w);
    TreeNode* root = w.Collection().RootNode();
    TreeNode* safe = folder(w, root, "Safe");
    folder(w, root, "Moving");
    NodeRecord(safe)->SetFolderPass(true);
    // The password is stored as its MD5 hash, so the plain text must not be passed here.
    w.Collection().PasswordData().SetPassword(md5String("pw"));
    select(w, {find(w, "Moving")});
    const std::unique_ptr<QMimeData> drag = treeDrag(w);

    EXPECT_FALSE(dragTo(w, *drag, safe, On, false));
    // Marks the folder as unlocked. The same drag is then accepted, which shows that the lock
    // alone caused the refusal.
    NodeRecord(safe)->SetFolderPassStatus(true);
    EXPECT_TRUE(dragTo(w, *drag, safe, On, false));
}

TEST_F(CategoryTreeCommandsTest, ADropMovesWithinTheCollectionAndCopiesWithCtrlAndBothAreStored)
{
    // "Dest" is created after "Work", so the order of names tells the cases apart: a move below
    // leaves "Work" behind "Dest", and a copy keeps the original in front and adds a second one
    // inside.
    const struct
    {
        const char* what;
        Qt::KeyboardModifiers modifiers;
        Where where;
        QStringList folders;
        QStringList inDest;
    } cases[] = {
        {"move into", Qt::NoModifier, On, {"Dest", "-Work"}, {"Work", "-In folder"}},
        {"move below", Qt::NoModifier, Below, {"Dest", "Work"}, {}},
        {"copy into", Qt::ControlModifier, On, {"Work", "Dest", "-Work"}, {"Work", "-In folder"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CreateCollection();
        ScriptedDialogs dialogs;
        MainWindow w;
        showAll(w);
        open(w, dialogs);
        w.categoryTree->SetExpanded(w.Collection().RootNode(), true);
        TreeNode* dest = folder(w, w.Collection().RootNode(), "Dest");
        select(w, {find(w, "Work")});

        EXPECT_TRUE(dragTo(w, *treeDrag(w), dest, c.where, true, c.modifiers));

        EXPECT_EQ(subtree(w, w.Collection().RootNode(), true), c.folders);
        EXPECT_EQ(subtree(w, dest), c.inDest);
        // A folder that takes the drop opens to show it; one that only had something dropped next
        // to it stays closed.
        EXPECT_EQ(dest->Expanded, c.where == On);
        // Opening the file again replaces the nodes by what was stored, so "Dest" is looked up by
        // name afterwards and the earlier pointer is not used.
        open(w, dialogs);
        EXPECT_EQ(subtree(w, w.Collection().RootNode(), true), c.folders) << "as stored";
        EXPECT_EQ(subtree(w, find(w, "Dest")), c.inDest) << "as stored";
        QFile::remove(fileName);
    }
}

TEST_F(CategoryTreeCommandsTest, ListBookmarksDroppedOnAFolderMoveAndOnFavoritesBecomeFavorites)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    MainWindow w;
    showAll(w);
    open(w, dialogs);
    TreeNode* root = w.Collection().RootNode();
    w.categoryTree->SetExpanded(root, true);
    select(w, {root});
    ASSERT_EQ(listNames(w), QStringList({"Top", "Blank"}));
    w.bookmarkList->SetSelected(0, true);

    EXPECT_TRUE(dragTo(w, *listDrag(w), w.Collection().FavoriteNode(), On, true));
    EXPECT_TRUE(storedRows().value("Top").favorite);
    EXPECT_TRUE(w.bookmarkList->Item(0)->Favorite()) << "the list's copy follows";
    // Dropping on Favorites only sets the flag; the bookmark remains where it was in the tree.
    EXPECT_EQ(find(w, "Top")->Parent, root);

    w.bookmarkList->SetSelected(0, true);
    EXPECT_TRUE(dragTo(w, *listDrag(w), find(w, "Work"), On, true));
    // The list still shows the root, so the moved bookmark disappears from it.
    EXPECT_EQ(listNames(w), QStringList({"Blank"}));
    EXPECT_EQ(storedRows().value("Top").parent, "Work");
}

TEST_F(CategoryTreeCommandsTest, AddNewPutsABookmarkIntoTheListAndAFolderIntoFocusAndStoresBoth)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    MainWindow w;
    open(w, dialogs);
    TreeNode* work = find(w, "Work");
    w.categoryTree->SetExpanded(w.Collection().RootNode(), true);
    select(w, {work});
    ASSERT_TRUE(w.action(Command::AddBookmark)->isEnabled());

    w.action(Command::AddBookmark)->trigger();
    EXPECT_EQ(listNames(w), QStringList({"In folder", "New Bookmark"}));
    EXPECT_EQ(w.bookmarkList->SelectedIndexes(), QList<int>{1});
    EXPECT_EQ(w.bookmarkList->FocusedIndex(), 1);
    // The new bookmark is selected in the list, which thereby becomes the view last used; adding a
    // folder next must nevertheless go below "Work".
    EXPECT_EQ(w.Selection().LastUsed(), ViewSelection::View::List);
    EXPECT_EQ(caption(w, work), "Work ( 2 / 2 )");

    w.action(Command::AddFolder)->trigger();
    TreeNode* added = w.categoryTree->FocusedNode();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(NodeRecord(added)->Name(), "New Folder");
    EXPECT_EQ(added->Parent, work);
    EXPECT_EQ(w.TreePane().View()->currentIndex(), index(w, added));
    // Focus moves to the new folder, and the list follows it and is empty.
    EXPECT_TRUE(listNames(w).isEmpty());
    EXPECT_EQ(storedRows().value("New Bookmark").parent, "Work");
    EXPECT_EQ(storedRows().value("New Folder").parent, "Work");

    // The special folders take nothing new.
    select(w, {w.Collection().FavoriteNode()});
    EXPECT_FALSE(w.action(Command::AddFolder)->isEnabled());
}

TEST_F(CategoryTreeCommandsTest, TheKeyboardMovesThroughFoldersAsClicksDoAndF2TogglesTheEditPanel)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    MainWindow w;
    showAll(w);
    open(w, dialogs);
    CategoryTreeView* view = w.TreePane().View();
    w.categoryTree->SetExpanded(w.Collection().RootNode(), true);
    select(w, {w.Collection().RootNode()});
    ASSERT_EQ(listNames(w), QStringList({"Top", "Blank"}));

    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(w.categoryTree->FocusedNode(), find(w, "Work"));
    EXPECT_EQ(listNames(w), QStringList({"In folder"}));
    EXPECT_EQ(w.Selection().LastUsed(), ViewSelection::View::Tree);
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(listNames(w), QStringList({"Top", "Blank"}));

    // A right click on the current folder lists it again before its menu opens.
    w.bookmarkList->Clear();
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->visualRect(view->currentIndex()).center());
    EXPECT_EQ(listNames(w), QStringList({"Top", "Blank"}));

    // The panel's starting state is not assumed: the first F2 must invert it and the second
    // restore it.
    const bool hidden = w.pnEdit->isHidden();
    QTest::keyClick(view, Qt::Key_F2);
    EXPECT_EQ(w.pnEdit->isHidden(), !hidden);
    QTest::keyClick(view, Qt::Key_F2);
    EXPECT_EQ(w.pnEdit->isHidden(), hidden);
}

TEST_F(CategoryTreeCommandsTest, AtStartTheKeyboardIsInTheTreeOnTheStoredFolder)
{
    MainWindow w;
    w.show();
    // focusWidget() names the window's own focus child even if the platform has not activated the
    // window, so the check does not depend on that.
    EXPECT_EQ(w.focusWidget(), w.TreePane().View());
    EXPECT_EQ(w.TreePane().View()->currentIndex(), index(w, w.Collection().RootNode()));
    EXPECT_EQ(w.Selection().LastUsed(), ViewSelection::View::Tree);
}

// Expand all opens every folder but a locked protected one, without asking for it.
TEST_F(CategoryTreeCommandsTest, ExpandAllLeavesALockedFolderShutAndCollapseAllClosesEverything)
{
    ScriptedDialogs dialogs;
    MainWindow w;
    TreeNode* root = w.Collection().RootNode();
    TreeNode* outer = folder(w, root, "Outer");
    TreeNode* inner = folder(w, outer, "Inner");
    // Gives "Inner" a child, as "Hidden" does for "Safe", so that there is something to expand.
    folder(w, inner, "Deep");
    TreeNode* safe = folder(w, root, "Safe");
    folder(w, safe, "Hidden");
    NodeRecord(safe)->SetFolderPass(true);
    w.Collection().PasswordData().SetPassword(md5String("pw"));

    w.action(Command::ExpandAll)->trigger();
    for (TreeNode* n : {root, outer, inner, w.Collection().Monitoring(), w.Collection().ReportsNode()})
        EXPECT_TRUE(w.TreePane().View()->isExpanded(index(w, n))) << NodeRecord(n)->Name().toStdString();
    EXPECT_FALSE(w.TreePane().View()->isExpanded(index(w, safe)));
    // The locked folder is skipped silently; a password box opened on the way would have been
    // recorded here.
    EXPECT_TRUE(dialogs.passwordBoxes.isEmpty());

    w.action(Command::CollapseAll)->trigger();
    for (TreeNode* n : {root, outer, inner, w.Collection().Monitoring()})
        EXPECT_FALSE(w.TreePane().View()->isExpanded(index(w, n)));
}
