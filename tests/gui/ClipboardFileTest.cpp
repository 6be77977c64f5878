// The links of the Clipboard folder outlive the window: written when it closes, read back
// by the next one.
#include "ScriptedDialogs.h"
#include "TempProgramDirectory.h"

#include "common/DateTime.h"
#include "model/BookmarkRecord.h"
#include "model/CategoryTree.h"
#include "browsers/LegacyBookmarkFile.h"
#include "store/BookmarkCollection.h"
#include "ui/Main/BookmarkListModel.h"
#include "ui/Main/CategoryTreeModel.h"
#include "MainWindowParts.h"

#include <QDir>
#include <QFile>
#include <QTreeView>

namespace {

class ClipboardFileTest : public TempProgramDirectory
{
protected:
    // A link as capture keeps it: newest first, hidden, with the clipboard's browser id.
    static void capture(MainWindow& w, const QString& name, const QString& link, DateTime added)
    {
        auto* r = new BookmarkRecord;
        r->SetName(name);
        r->SetLink(link);
        r->SetDateAdded(added);
        r->SetBrowserID(w.Collection().BrowserClipboardID());
        TreeNode* node = w.categoryTree->InsertNode(w.Collection().clipboardCapture(),
                                                        AttachMode::amAddChildFirst, r);
        w.categoryTree->SetVisible(node, false);
    }

    // What the list shows for the Clipboard folder once the user clicks it: name, link,
    // date added.
    static QStringList listedClipboard(MainWindow& w)
    {
        w.TreePane().View()->setCurrentIndex(w.TreePane().Model()->indexFromNode(w.Collection().clipboardCapture()));
        QStringList rows;
        for (int row = 0; row < w.ListPanel().Model()->rowCount(); ++row) {
            QStringList cells;
            for (int column : {BookmarkListModel::colName, BookmarkListModel::colLink, BookmarkListModel::colAdded})
                cells << w.ListPanel().Model()->index(row, column).data().toString();
            rows << cells.join('|');
        }
        return rows;
    }
};

} // namespace

TEST_F(ClipboardFileTest, CapturedLinksSurviveACloseAndANewWindow)
{
    ScriptedDialogs dialogs;
    QStringList before;
    {
        MainWindow w;
        capture(w, "Older", "http://older.example/", EncodeDateTime(2021, 3, 4, 5, 6, 7));
        capture(w, "Newer", "https://newer.example/page", EncodeDateTime(2040, 1, 2, 3, 4, 5));
        before = listedClipboard(w);
        ASSERT_EQ(before.size(), 2);
        EXPECT_TRUE(before.first().startsWith("Newer|https://newer.example/page|"));
        EXPECT_TRUE(w.close());
    }
    EXPECT_TRUE(readFile("Clipboard.clipbrd").startsWith("\xEF\xBB\xBF[[PINVAULT]]\r\n"));

    MainWindow again;
    EXPECT_EQ(listedClipboard(again), before);
    for (TreeNode* n : again.Collection().clipboardCapture()->ChildList()) {
        EXPECT_FALSE(n->Visible);
        EXPECT_EQ(NodeRecord(n)->BrowserID(), 100);
    }
    // Never part of the collection: nothing was offered for saving.
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
    EXPECT_TRUE(dialogs.questions.isEmpty());
}

TEST_F(ClipboardFileTest, AFileThatCannotBeWrittenIsReportedAndClosingGoesOn)
{
    ScriptedDialogs dialogs;
    MainWindow w;
    capture(w, "A", "http://a.example/", EncodeDateTime(2021, 3, 4));
    // A folder in the file's place cannot be replaced, whoever runs the tests.
    ASSERT_TRUE(QDir().mkpath(path("Clipboard.clipbrd")));
    EXPECT_TRUE(w.close());
    EXPECT_EQ(dialogs.messages, QStringList({"Clipboard links not saved"}));
}

TEST_F(ClipboardFileTest, AFileThatCannotBeReadLeavesTheFolderEmptyWithoutAWord)
{
    ScriptedDialogs dialogs;
    {
        QFile big(path("Clipboard.clipbrd"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.write("[[PINVAULT]]\r\n[URL]\r\nLINK=http://a.example/\r\n") > 0);
        ASSERT_TRUE(big.resize(LegacyBookmarkFileLimit + 1)); // sparse
    }
    MainWindow w;
    EXPECT_TRUE(listedClipboard(w).isEmpty());
    EXPECT_EQ(w.Collection().clipboardCapture()->ChildCount(), 0);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}
