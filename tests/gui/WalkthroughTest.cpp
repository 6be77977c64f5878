// A person's first minutes with a collection, through real clicks and keys on a shown
// window: folders with counts, the list with icons and dates, sorting, dragging and
// editing; afterwards the command-line tool reads every change from the file. CTest runs
// it once more on a virtual X display, where the events go through a real window system.
#include "CategoryTreeFixture.h"
#include "ScriptedDialogs.h"

#include "model/BookmarkList.h"
#include "ui/Main/BookmarkListModel.h"
#include "ui/Main/BookmarkListView.h"
#include "ui/Main/EditPanel.h"

#include <QAction>
#include <QDockWidget>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <memory>

class Walkthrough : public CategoryTreeFixture
{
protected:
    // A bookmark added today, stored.
    static TreeNode* dated(MainWindow& w, TreeNode* parent, const QString& name)
    {
        auto* r = new BookmarkRecord;
        r->SetName(name);
        r->SetLink("http://" + name + ".example/");
        r->SetDateAdded(Now());
        TreeNode* node = AddNodeToVT(w.categoryTree, parent, r);
        w.Collection().Store()->InsertDataToBase(w.categoryTree, node);
        return node;
    }

    static void click(QAbstractItemView* view, const QModelIndex& index)
    {
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }

    // The list's names in list order.
    static QStringList listed(MainWindow& w)
    {
        QStringList names;
        for (int i = 0; i < w.bookmarkList->Count(); ++i)
            names << w.bookmarkList->Item(i)->Name();
        return names;
    }

    // The lines `pvtool tree` prints for the folder path `path`: kind and name.
    QStringList toolTree(const QString& path)
    {
        QProcess tool;
        tool.start(QStringLiteral(PVTOOL_PATH), {QStringLiteral("tree"), fileName});
        EXPECT_TRUE(tool.waitForFinished(30000));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        QStringList rows;
        for (const QString& line : QString::fromUtf8(tool.readAllStandardOutput()).split('\n'))
            if (const QStringList f = line.split('\t'); f.size() > 2 && f[0] == path)
                rows << f[1] + ' ' + f[2];
        return rows;
    }
};

TEST_F(Walkthrough, SeeSortDragAndEditThenFindItAllInTheFile)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    {
        MainWindow w;
        w.resize(1000, 700);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        dialogs.pickFile(fileName);
        w.action(Command::OpenCollection)->trigger();
        TreeNode* work = find(w, "Work");
        ASSERT_NE(work, nullptr);
        TreeNode* sub = folder(w, work, "Sub");
        for (const char* name : {"beta", "alpha", "gamma"})
            dated(w, work, name);
        bookmark(w, sub, "deep");
        TreeNode* later = folder(w, w.Collection().RootNode(), "Later");

        // The folder the person clicks shows its own and its whole count; the list shows
        // its bookmarks with their date added and a picture in the name column.
        click(w.TreePane().View(), index(w, work));
        EXPECT_EQ(w.categoryTree->FocusedNode(), work);
        EXPECT_EQ(index(w, work).data(CategoryTreeModel::CaptionRole).toString(), "Work ( 4 / 5 )");
        EXPECT_EQ(listed(w), QStringList({"In folder", "beta", "alpha", "gamma"}));
        const QModelIndex added = w.ListPanel().Model()->index(1, BookmarkListModel::colAdded);
        EXPECT_FALSE(added.data().toString().isEmpty());
        const QRect cell = w.ListPanel().View()->visualRect(w.ListPanel().Model()->index(1, 0));
        const QImage shot = w.ListPanel().View()->viewport()->grab().toImage().copy(cell);
        QSet<QRgb> colours;
        for (int x = 0; x < qMin(shot.width(), 44); ++x)
            for (int y = 0; y < shot.height(); ++y)
                colours.insert(shot.pixel(x, y));
        EXPECT_GT(colours.size(), 3) << "no picture before the name";

        // A click on "Name" sorts descending first.
        QHeaderView* header = w.ListPanel().View()->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(0) + 10, header->height() / 2));
        EXPECT_EQ(listed(w), QStringList({"In folder", "gamma", "beta", "alpha"}));

        // "alpha" is dragged to the top of the list; the folder "Sub" onto "Later". A drag
        // takes what the press on it selected; the drop is what the views hand over.
        click(w.ListPanel().View(), w.ListPanel().Model()->index(3, 0));
        Q_EMIT static_cast<BookmarkListView*>(w.ListPanel().View())->itemsDropped(0);
        EXPECT_EQ(listed(w), QStringList({"alpha", "In folder", "gamma", "beta"}));
        w.TreePane().View()->expand(index(w, work));
        click(w.TreePane().View(), index(w, sub));
        ASSERT_EQ(w.categoryTree->FocusedNode(), sub);
        std::unique_ptr<QMimeData> dragged(w.TreePane().Model()->mimeData({index(w, sub)}));
        ASSERT_TRUE(w.TreePane().Model()->canDropMimeData(dragged.get(), Qt::MoveAction, -1, -1, index(w, later)));
        ASSERT_TRUE(w.TreePane().Model()->dropMimeData(dragged.get(), Qt::MoveAction, -1, -1, index(w, later)));

        // "gamma" is renamed in the edit panel: a click, "Edit...", typing and Enter.
        click(w.TreePane().View(), index(w, work));
        click(w.ListPanel().View(), w.ListPanel().Model()->index(2, 0));
        w.action(Command::EditPanel)->trigger();
        ASSERT_TRUE(w.pnEdit->isVisible());
        QLineEdit* name = w.Edit().Panel()->edName;
        ASSERT_EQ(name->text(), "gamma");
        name->selectAll();
        QTest::keyClicks(name, "Gamma rays");
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_EQ(w.bookmarkList->Item(2)->Name(), "Gamma rays");
        w.hide();
    }
    EXPECT_EQ(toolTree("Bookmarks\\Work\\"),
              QStringList({"bookmark alpha", "bookmark In folder", "bookmark Gamma rays", "bookmark beta"}));
    EXPECT_EQ(toolTree("Bookmarks\\Later\\"), QStringList({"folder Sub"}));
    EXPECT_EQ(toolTree("Bookmarks\\Later\\Sub\\"), QStringList({"bookmark deep"}));
}
