// The window's commands on HTML bookmark files, driven through their actions.
#include "CategoryTreeFixture.h"
#include "ScriptedDialogs.h"

#include "store/Password.h"
#include "ui/Main/CategoryTreeModel.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>

// Each test makes its own ScriptedDialogs before the window and queues a file pick before it
// triggers an action, so no real dialog opens.
class HtmlCommandsTest : public CategoryTreeFixture
{
protected:
    // The collection file is written before the window starts, as the program finds it.
    void open(MainWindow& w, ScriptedDialogs& dialogs)
    {
        dialogs.pickFile(fileName);
        w.action(Command::OpenCollection)->trigger();
    }

    // The captions of the collection root's rows in the tree's model.
    static QStringList topRows(MainWindow& w)
    {
        // Reads the rows through the model rather than the collection, so a change the view was
        // never told about shows up as a difference.
        const QModelIndex root = index(w, w.Collection().RootNode());
        QStringList out;
        for (int row = 0; row < w.TreePane().Model()->rowCount(root); ++row)
            out << w.TreePane().Model()->index(row, 0, root).data(Qt::DisplayRole).toString();
        return out;
    }

    // The names of the folders and links a file holds, in its order.
    QStringList entries(const QString& name)
    {
        QStringList out;
        // Works line by line and takes at most one name from a line, so it relies on the export
        // putting each folder heading and each link on a line of its own.
        for (const QByteArray& line : readFile(name).split('\n')) {
            const qsizetype h3 = line.indexOf("<H3>");
            const qsizetype a = line.indexOf("\">");
            if (h3 >= 0)
                out << QString::fromUtf8(line.mid(h3 + 4, line.indexOf("</H3>") - h3 - 4));
            else if (line.contains("<A HREF") && a >= 0)
                out << QString::fromUtf8(line.mid(a + 2, line.indexOf("</A>") - a - 2));
        }
        return out;
    }
};

TEST_F(HtmlCommandsTest, ImportAddsAFolderNamedAfterTheFileAndStoresIt)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    MainWindow w;
    open(w, dialogs);
    writeFile("Firefox.html", "<DL><p><DT><H3>Work</H3><DL><p>"
                              "<DT><A HREF=\"http://a.example/\">A</A></DL><p>"
                              "<DT><A HREF=\"http://top.example/\">Top</A></DL><p>");
    dialogs.pickFile(path("Firefox.html"));
    w.action(Command::ImportHTML)->trigger();
    // The same file a second time: the expected list below still has a single "Firefox" folder
    // with single entries.
    dialogs.pickFile(path("Firefox.html"));
    w.action(Command::ImportHTML)->trigger();

    // Each dash is one level, so "--A" lies in "Work", which lies in the new folder "Firefox".
    const QStringList expected{"Work", "-In folder", "Top", "Blank", "Firefox", "-Work", "--A", "-Top"};
    EXPECT_EQ(collection(w), expected);
    EXPECT_TRUE(topRows(w).contains("Firefox"));
    EXPECT_TRUE(dialogs.errors.isEmpty());

    // An empty name is what a cancelled chooser returns; the collection must stay as it was.
    dialogs.pickFile(QString());
    w.action(Command::ImportHTML)->trigger();
    EXPECT_EQ(collection(w), expected);

    // Opening the collection again compares with what the import left in the file, not only with
    // what is in memory.
    dialogs.pickFile(fileName);
    w.action(Command::OpenCollection)->trigger();
    EXPECT_EQ(collection(w), expected);
}

TEST_F(HtmlCommandsTest, ABrokenFileKeepsWhatCouldBeReadAndSaysSo)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    MainWindow w;
    open(w, dialogs);
    // The text breaks off inside the address of the second link, after one folder and one whole
    // link.
    writeFile("cut.html",
              "<DL><p><DT><H3>Kept</H3><DL><p><DT><A HREF=\"http://kept.example/\">kept</A><DT><A HREF=\"");
    dialogs.pickFile(path("cut.html"));
    w.action(Command::ImportHTML)->trigger();
    EXPECT_EQ(subtree(w, find(w, "cut")), QStringList({"Kept", "-kept"}));
    // An ASSERT, because the next line reads the first element.
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].contains("what could be read was imported"));
}

TEST_F(HtmlCommandsTest, ExportWritesTheCollectionAsksBeforeReplacingAndLeavesLockedFoldersOut)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    MainWindow w;
    open(w, dialogs);
    // Picked without an extension; the export adds ".html", as the next expectation shows.
    dialogs.pickFile(path("out"));
    w.action(Command::ExportCollection)->trigger();
    const QString root = NodeRecord(w.Collection().RootNode())->Name();
    EXPECT_EQ(entries("out.html"), QStringList({root, "Work", "In folder", "Top", "Blank"}));
    EXPECT_TRUE(dialogs.questions.isEmpty());

    // The name gets ".html" after the dialog asked about it: replacing is asked here.
    writeFile("out.html", "kept");
    dialogs.pickFile(path("out"));
    dialogs.answer(UserPrompt::No);
    w.action(Command::ExportCollection)->trigger();
    EXPECT_EQ(readFile("out.html"), "kept");
    ASSERT_EQ(dialogs.questions.size(), 1);

    // A folder counts as locked when it is marked for the password and not opened with it. Work is
    // only marked here, so it is left out together with "In folder" below it.
    w.Collection().PasswordData().SetPassword(PasswordKeyMaterial("secret"));
    NodeRecord(find(w, "Work"))->SetFolderPass(true);
    dialogs.pickFile(path("out"));
    dialogs.answer(UserPrompt::Yes);
    w.action(Command::ExportCollection)->trigger();
    EXPECT_EQ(entries("out.html"), QStringList({root, "Top", "Blank"}));
    // Now Work counts as opened and comes back with its contents, although the mark is still set.
    NodeRecord(find(w, "Work"))->SetFolderPassStatus(true);
    dialogs.pickFile(path("again.html"));
    w.action(Command::ExportCollection)->trigger();
    EXPECT_EQ(entries("again.html"), QStringList({root, "Work", "In folder", "Top", "Blank"}));

    dialogs.pickFile(path("no/such/folder/x.html"));
    w.action(Command::ExportCollection)->trigger();
    // The errors add up over the whole test, so a count of 1 also says that the exports before
    // raised none.
    EXPECT_EQ(dialogs.errors.size(), 1);
}

TEST_F(HtmlCommandsTest, ExportSelectedWritesTheSelectedFoldersAloneFromTheTreeOnly)
{
    CreateCollection();
    ScriptedDialogs dialogs;
    MainWindow w;
    open(w, dialogs);
    TreeNode* work = find(w, "Work");
    TreeNode* inner = folder(w, work, "Inner");
    TreeNode* other = folder(w, w.Collection().RootNode(), "Other");
    bookmark(w, other, "o");
    folder(w, w.Collection().RootNode(), "Sibling");
    QAction* exportSelected = w.action(Command::ExportSelected);
    w.show();
    // Keyboard focus takes effect in an active window only, and the command depends on which pane
    // has it.
    w.activateWindow();

    // With the focus in the list the command is off. Pending events are processed first, so that
    // the action's state can catch up.
    w.ListPanel().View()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(exportSelected->isEnabled());

    w.TreePane().View()->setFocus();
    // This replaces the selection by Work alone; the loop below then adds the other two rows to
    // it.
    w.TreePane().View()->setCurrentIndex(index(w, work));
    for (TreeNode* node : {inner, other})
        w.TreePane().View()->selectionModel()->select(index(w, node), QItemSelectionModel::Select);
    QCoreApplication::processEvents();
    ASSERT_TRUE(exportSelected->isEnabled());
    dialogs.pickFile(path("selected.html"));
    exportSelected->trigger();
    // Inner is selected itself and also lies in the selected Work, yet it is written once. Sibling
    // was not selected and the root's name does not appear.
    EXPECT_EQ(entries("selected.html"), QStringList({"Work", "In folder", "Inner", "Other", "o"}));

    w.categoryTree->ClearSelection();
    QCoreApplication::processEvents();
    EXPECT_FALSE(exportSelected->isEnabled());
}
