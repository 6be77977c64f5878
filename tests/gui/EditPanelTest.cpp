// The edit panel: which fields a record opens, saving with Enter or the small button into
// the record the panel shows, logins and passwords, the attribute commands, copying single
// fields to the clipboard and the thumbnail.
#include "EditPanelFixture.h"
#include "ScriptedDialogs.h"

#include "common/ColorValue.h"
#include "common/Globals.h"
#include "common/ClearName.h"
#include "model/BookmarkList.h"
#include "model/CategoryTree.h"
#include "store/CategoryStore.h"
#include "store/FieldEncoding.h"
#include "store/FieldKeys.h"
#include "store/BookmarkCollection.h"
#include "ui/Main/BookmarkListModel.h"
#include "ui/Main/CategoryTreeModel.h"
#include "ui/Main/EditPanel.h"
#include "ui/Main/MainMenus.h"
#include "MainWindowParts.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QToolButton>

#include <functional>

// The tests drive a whole MainWindow and compare three places: the fields of the panel, the record
// in the tree and the row in the file. stored() reads fileName, so a test that changes fileName
// also changes which file is checked.
class EditPanelTest : public EditPanelFixture
{
protected:
    // What opening the context menu does to the actions.
    static void refreshActions(MainWindow& w) { Q_EMIT w.Menus().pmCategory->aboutToShow(); }

    // Replaces the content of a field the way a user does. The keys arrive one by one, so whatever
    // the field does with typed input applies, and Return starts the save.
    static void typeAndEnter(QLineEdit* edit, const QString& text)
    {
        // keyClicks inserts at the cursor, so old text left in place would be mixed with the new.
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // One column of the row named `name` in the file.
    QVariant stored(const QString& name, const QString& column) const
    {
        // A separate read-only connection sees what was really written, whatever the window holds
        // in memory.
        SQLiteDatabase db(fileName, SQLiteDatabase::omReadOnly);
        // A column name cannot be bound as a parameter, so it is joined into the text, while the
        // row's name is bound.
        SQLiteStatement row = db.Prepare("SELECT " + column + " FROM DataTable WHERE name = ?1");
        row.BindText(1, name);
        // No such row gives an invalid QVariant, which differs from the valid but empty text of an
        // empty column. The rename tests use isValid() to tell the two apart.
        if (!row.Step())
            return {};
        // Numbers come back as text too, so callers that compare flags or colours convert them
        // with toLongLong.
        return row.AsText(0);
    }
};

// Each row of the table selects one node and then checks the fields, the name and the screenshot
// button. The rows run on one window, so each also shows that nothing of the record before it
// stays behind in a closed field.
TEST_F(EditPanelTest, EachKindOfRecordOpensItsFieldsAndLeavesTheOthersEmpty)
{
    MainWindow w;
    open(w);
    CategoryTree* tree = w.categoryTree;
    // The browser folder and its bookmark are put into the tree alone and not written to the file;
    // the browser ID is what sets them apart from the collection's own records.
    auto* browserRecord = new BookmarkRecord;
    browserRecord->SetName("Browser");
    browserRecord->SetFolder(true);
    browserRecord->SetBrowserID(1);
    TreeNode* browser = tree->AddChild(nullptr, browserRecord);
    auto* importedRecord = new BookmarkRecord;
    importedRecord->SetName("Imported");
    importedRecord->SetLink("http://imported.example/");
    importedRecord->SetBrowserID(1);
    TreeNode* imported = tree->AddChild(browser, importedRecord, false);
    // Gives Top a login, so that the collection root, chosen right after Top, has text to clear
    // from the login field.
    w.Collection().Store()->EditStringOfBookmark("me", tree, BookProperties::bpLogin, named(w, "Top"));
    const EditPanel* p = w.Edit().Panel();
    const struct
    {
        const char* what;
        std::function<void()> select;
        const char* name;
        // Open fields: Name, Link, Comment, Tag, login (U), Password; "." when "..." is enabled.
        const char* open;
    } cases[] = {
        {"folder in the tree", [&] { clickInTree(w, named(w, "Work")); }, "Work", "NxCTxx-"},
        {"own bookmark in the list", [&] { clickInList(w, named(w, "Top")); }, "Top", "NLCTUP."},
        {"collection root", [&] { clickInTree(w, w.Collection().RootNode()); }, "", "xxxxxx-"},
        {"special folder", [&] { clickInTree(w, w.Collection().TrashNode()); }, "", "xxxxxx-"},
        {"browser folder in the tree", [&] { clickInTree(w, browser); }, "Browser", "Nxxxxx-"},
        {"browser bookmark in the list", [&] { clickInList(w, imported); }, "Imported", "NLxxxx."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.select();
        const QList<QLineEdit*> edits = p->Edits();
        for (int i = 0; i < edits.size(); ++i) {
            // The position in the string is the position in Edits(). With "NxCTxx-" the entry at 1
            // is x, so the link must be disabled and empty, while the entry at 2 is C, so the
            // comment must be enabled.
            const bool open = c.open[i] != 'x';
            EXPECT_EQ(edits[i]->isEnabled(), open) << edits[i]->objectName().toStdString();
            if (!open) {
                EXPECT_TRUE(edits[i]->text().isEmpty()) << edits[i]->objectName().toStdString();
            }
        }
        EXPECT_EQ(p->edName->text(), c.name);
        EXPECT_EQ(p->btEditScreenshot->isEnabled(), c.open[6] == '.');
    }
    // The last row left the imported bookmark in the panel: its link is shown and open although
    // its comment, tag, login and password are closed.
    EXPECT_EQ(p->edLink->text(), "http://imported.example/");
}

// Hiding the panel must not lose track of the selection: it keeps its old content while hidden and
// catches up when it is shown again.
TEST_F(EditPanelTest, EditTogglesThePanelWhichIgnoresSelectionsWhileHidden)
{
    MainWindow w;
    open(w);
    clickInTree(w, named(w, "Work"));
    w.action(Command::EditPanel)->trigger();
    EXPECT_TRUE(w.pnEdit->isHidden());
    // Makes the list the view used last while the panel is hidden, which is what the panel has to
    // pick up when it returns.
    clickInList(w, named(w, "Top"));
    // The fields still hold the folder, because the hidden panel was not refilled.
    EXPECT_EQ(w.Edit().Panel()->edName->text(), "Work");
    w.action(Command::EditPanel)->trigger();
    EXPECT_FALSE(w.pnEdit->isHidden());
    EXPECT_EQ(w.Edit().Panel()->edName->text(), "Top");
    // Showing the panel also puts the keyboard into the name field, so that typing can start at
    // once.
    EXPECT_EQ(w.focusWidget(), w.Edit().Panel()->edName);
}

// Each row edits one field of one node, saves it and names the field that must have the focus
// afterwards. The two renames come first, and no later row looks up Top or Work by the old name.
TEST_F(EditPanelTest, EnterOrTheSmallButtonSavesIntoTheFileAndMovesTheFocusOn)
{
    MainWindow w;
    open(w);
    const EditPanel* p = w.Edit().Panel();
    const struct
    {
        const char* node;
        bool fromList;
        QLineEdit* edit;
        const char* column;
        bool button;
        QLineEdit* next;
    } cases[] = {
        {"Top", true, p->edName, "name", false, p->edLink},
        {"Work", false, p->edName, "name", false, p->edComment}, // a folder has no link
        {"In folder", true, p->edLink, "link", false, p->edComment},
        {"In folder", true, p->edComment, "comment", false, p->edTag},
        {"In folder", true, p->edTag, "tag", false, p->edTag},
        {"Blank", true, p->edComment, "comment", true, p->edTag},
    };
    int n = 0;
    for (const auto& c : cases) {
        // For a rename, the row in the file has to be looked up by the new name. The first case
        // yields "Renamed0" and types it; the third keeps "In folder" as the name and types "typed
        // 2" into the link. The counter moves on in the next line, so both strings of a case share
        // one number.
        const QString name = c.edit == p->edName ? QString("Renamed%1").arg(n) : QString(c.node);
        const QString text = QString("typed %1").arg(n++);
        SCOPED_TRACE(text.toStdString());
        TreeNode* node = named(w, c.node);
        if (c.fromList)
            clickInList(w, node);
        else
            clickInTree(w, node);
        // The selection helpers call the models and not the mouse, so the field is given the focus
        // here. A later change of focus then comes from the save.
        c.edit->setFocus();
        if (c.button) {
            c.edit->setText(text);
            // The small button is an action inside the line edit, found by the field's object name
            // plus a suffix, as in "edLinkSubEditButton0".
            c.edit->findChild<QAction*>(c.edit->objectName() + "SubEditButton0")->trigger();
        } else {
            typeAndEnter(c.edit, c.edit == p->edName ? name : text);
        }
        // The tag field is listed as its own successor: after saving it the focus stays there.
        EXPECT_EQ(w.focusWidget(), c.next);
        // Finding the row by name and then comparing the column proves a rename as well, since the
        // row is not found under a name that never reached the file.
        EXPECT_EQ(stored(name, c.column).toString(), c.edit == p->edName ? name : text);
    }
    // The list shows the new name at once.
    clickInList(w, named(w, "Renamed0"));
    // The index is built from the focused row of the list, so this reads what the view displays
    // and not the record.
    EXPECT_EQ(w.ListPanel().Model()->index(w.bookmarkList->FocusedIndex(), BookmarkListModel::colName).data(),
              "Renamed0");
}

// A link pasted with white space around it is stored, and then shown, without it.
TEST_F(EditPanelTest, ALinkIsSavedAndShownWithoutTheMarginsItWasPastedWith)
{
    MainWindow w;
    open(w);
    clickInList(w, named(w, "Top"));
    QLineEdit* edit = w.Edit().Panel()->edLink;
    edit->setFocus();
    // Set as a whole, as a paste would do it; a typed tab would move the focus to another widget
    // instead of entering the field.
    edit->setText("  \thttp://pasted.example/ ");
    edit->findChild<QAction*>("edLinkSubEditButton0")->trigger();
    EXPECT_EQ(stored("Top", "link").toString(), "http://pasted.example/");
    // The field is filled again after the save, so it shows the stored form and not the pasted
    // text.
    EXPECT_EQ(edit->text(), "http://pasted.example/");
}

// Return and the small button are the ways to save; choosing another record drops what was typed.
TEST_F(EditPanelTest, LeavingAFieldWithoutEnterSavesNothing)
{
    MainWindow w;
    open(w);
    clickInList(w, named(w, "Top"));
    // No Return follows, so the text exists only in the field when the next click refills the
    // panel.
    QTest::keyClicks(w.Edit().Panel()->edComment, "not saved");
    clickInTree(w, named(w, "Work"));
    EXPECT_EQ(stored("Top", "comment").toString(), "");
    // Checked beside the file, because a changed record in memory could still be written by a
    // later save.
    EXPECT_EQ(NodeRecord(named(w, "Top"))->Comment(), "");
}

TEST_F(EditPanelTest, ATypedDoubleQuoteNeverEntersAField)
{
    MainWindow w;
    open(w);
    clickInList(w, named(w, "Top"));
    // Top is a bookmark of the collection itself, for which all the fields are open, so the
    // assertion below holds for each of them.
    for (QLineEdit* edit : w.Edit().Panel()->Edits()) {
        SCOPED_TRACE(edit->objectName().toStdString());
        ASSERT_TRUE(edit->isEnabled());
        edit->clear();
        // Sends a, quote, b, quote through the keyboard; the two letters arrive and both quotes
        // are dropped.
        QTest::keyClicks(edit, "a\"b\"");
        EXPECT_EQ(edit->text(), "ab");
    }
}

// The focus moved (a command put it on another folder) without the panel being told:
// Enter still saves into the bookmark the panel shows.
TEST_F(EditPanelTest, EnterSavesIntoTheShownNodeWhateverIsFocusedNow)
{
    MainWindow w;
    open(w);
    TreeNode* top = named(w, "Top");
    clickInList(w, top);
    TreeNode* work = named(w, "Work");
    // Sets the focus and the last used view directly. clickInTree would also refill the panel, and
    // then there would be no difference left between the shown and the focused node.
    w.categoryTree->SetFocusedNode(work);
    w.Selection().Use(ViewSelection::View::Tree);
    typeAndEnter(w.Edit().Panel()->edName, "Shown");
    EXPECT_EQ(NodeRecord(top)->Name(), "Shown");
    EXPECT_EQ(NodeRecord(work)->Name(), "Work");
    EXPECT_EQ(NodeRecord(named(w, "In folder"))->Name(), "In folder");
    // The renamed row still has the link of Top, so it is the same row and not a new one.
    EXPECT_EQ(stored("Shown", "link").toString(), PlainLinks["Top"]);

    // A node that is gone takes nothing.
    ASSERT_TRUE(w.Collection().Store()->MoveToTrash(w.categoryTree, top));
    // The store needs the node for both of its calls, so the node leaves the tree last. After
    // DeleteNode the pointer top must not be used; the panel still shows the bookmark, and the
    // next Enter must notice that it is gone.
    ASSERT_TRUE(w.Collection().Store()->DeleteNowNode(w.categoryTree, top));
    w.categoryTree->DeleteNode(top);
    typeAndEnter(w.Edit().Panel()->edName, "Gone");
    // An invalid value means that no row was written under the new name, and the check after it
    // that the user is not shown an error either.
    EXPECT_FALSE(stored("Gone", "name").isValid());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// Covers the way out to the file and the way back. The columns must not hold the typed login, yet
// must decode to what was typed, and a reopened collection must show the same again.
TEST_F(EditPanelTest, LoginAndPasswordAreStoredEncipheredAndShownDeciphered)
{
    MainWindow w;
    open(w);
    clickInList(w, named(w, "Top"));
    typeAndEnter(w.Edit().Panel()->edLogin, "me");
    typeAndEnter(w.Edit().Panel()->edPass, "secret");
    const QString login = stored("Top", "login").toString();
    const QString password = stored("Top", "password").toString();
    // Without this check a login stored in the clear could go unnoticed.
    EXPECT_NE(login, "me");
    EXPECT_EQ(DecodeLogin(login), "me");
    EXPECT_EQ(DecodePasswordField(password), "secret");

    open(w); // reads everything back from the file
    // Opening the file again replaces the nodes, so Top is looked up anew instead of being kept in
    // a variable from before.
    clickInList(w, named(w, "Top"));
    EXPECT_EQ(w.Edit().Panel()->edLogin->text(), "me");
    EXPECT_EQ(w.Edit().Panel()->edPass->text(), "secret");
    // text() returns the real password while displayText() returns what is painted: one asterisk
    // for each of the six letters.
    EXPECT_EQ(w.Edit().Panel()->edPass->displayText(), "******");
}

// Without a collection password the panel says that logins and passwords are only
// obscured; with one, a copy of the file whose verifier was cleared shows neither.
TEST_F(EditPanelTest, LoginAndPasswordAreSealedOnlyByACollectionPassword)
{
    MainWindow w;
    open(w);
    clickInList(w, named(w, "Top"));
    // isHidden() asks whether the label itself was hidden, so the answer does not depend on the
    // state of the window around it.
    EXPECT_FALSE(w.Edit().Panel()->lbSecretsObscured->isHidden());
    typeAndEnter(w.Edit().Panel()->edLogin, "me");
    typeAndEnter(w.Edit().Panel()->edPass, "secret");
    // The second "pw" is the repetition that confirms the new password. From here on the stored
    // login and password can be read only with it.
    ASSERT_TRUE(w.Collection().PasswordData().SetNewPassword(w.Collection().Base(), "pw", "pw").Accepted);
    // open() and stored() both work on fileName, so it is pointed at the copy for a while and the
    // path of the real file is kept here.
    const QString sealed = fileName;
    fileName = path("stripped.pvdb");
    ASSERT_TRUE(QFile::copy(sealed, fileName));
    {
        // The block closes this connection before the window opens the same file.
        SQLiteDatabase db(fileName);
        // Emptying the verifier removes the reason to ask for a password but leaves the sealed
        // columns as they are.
        db.ExecSQL("UPDATE DataInfo SET data = '' WHERE name = 'Info'");
    }

    open(w); // no question: the copy claims to have no password
    clickInList(w, named(w, "Top"));
    // The fields are shut and not merely empty, so nobody can save over a value that cannot be
    // read.
    EXPECT_FALSE(w.Edit().Panel()->edLogin->isEnabled());
    EXPECT_EQ(w.Edit().Panel()->edLogin->text(), "");
    EXPECT_FALSE(w.Edit().Panel()->edPass->isEnabled());
    EXPECT_EQ(w.Edit().Panel()->edPass->text(), "");

    fileName = sealed;
    // The real file does ask, and the given function answers with the right password and reports
    // whether it was accepted.
    SetPasswordDialog([&w](int) { return w.Collection().PasswordData().EnterPassword("pw").Accepted; });
    open(w);
    clickInList(w, named(w, "Top"));
    EXPECT_EQ(w.Edit().Panel()->edLogin->text(), "me");
    EXPECT_EQ(w.Edit().Panel()->edPass->text(), "secret");
    // With a collection password in force the values are truly sealed, so the note about obscuring
    // no longer applies.
    EXPECT_TRUE(w.Edit().Panel()->lbSecretsObscured->isHidden());
}

// The field keys were changed after the login was stored: it shows nothing and cannot
// be overwritten from the panel, and the file keeps it.
TEST_F(EditPanelTest, ALoginThatNoLongerDeciphersIsShutAndKept)
{
    MainWindow w;
    open(w);
    TreeNode* top = named(w, "Top");
    // Written through the store and not the panel, so the panel has not yet shown this login when
    // the key changes.
    w.Collection().Store()->EditStringOfBookmark("me", w.categoryTree, BookProperties::bpLogin, top);
    w.Collection().Store()->EditStringOfBookmark("secret", w.categoryTree, BookProperties::bpPassword, top);
    // The enciphered text is kept to prove at the end that not a single character of it changed.
    const QString login = stored("Top", "login").toString();
    // Only the login key changes. The password has a key of its own and must stay readable, which
    // the check on edPass below confirms.
    SetLoginKey("another key");
    clickInList(w, top);
    EXPECT_FALSE(w.Edit().Panel()->edLogin->isEnabled());
    EXPECT_EQ(w.Edit().Panel()->edLogin->text(), "");
    EXPECT_EQ(w.Edit().Panel()->edPass->text(), "secret");
    // Saves another field of the same record, which must not carry the empty login field into the
    // file.
    typeAndEnter(w.Edit().Panel()->edPass, "changed");
    EXPECT_EQ(stored("Top", "login").toString(), login);
    // The record holds the login in its enciphered form, so it can be compared with the column
    // directly.
    EXPECT_EQ(NodeRecord(top)->Login(), login);
}

TEST_F(EditPanelTest, AColourChosenFromTheListColoursTheNameAndThePanelKeepsTheBookmark)
{
    MainWindow w;
    open(w);
    QList<QColor> presets;
    // The function below captures this by reference, so a reset before the second command turns
    // the next answer into a cancel.
    std::optional<QColor> answer = QColor(0x12, 0x34, 0x56);
    w.Modal().ChooseColor = [&](const QColor& current, QWidget*) {
        presets << current;
        return answer;
    };
    clickInList(w, named(w, "Top"));
    // The state of the actions is brought up to date when the context menu is about to show, so
    // this has to come before the trigger.
    refreshActions(w);
    w.action(Command::Color)->trigger();
    const QModelIndex name =
        w.ListPanel().Model()->index(w.bookmarkList->FocusedIndex(), BookmarkListModel::colName);
    EXPECT_EQ(name.data(Qt::ForegroundRole).value<QColor>(), QColor(0x12, 0x34, 0x56));
    // The column has its own number format; FieldToColor turns it into the form that ColorToValue
    // gives for the chosen colour.
    EXPECT_EQ(FieldToColor(stored("Top", "color").toLongLong()), ColorToValue(QColor(0x12, 0x34, 0x56)));
    EXPECT_EQ(w.Edit().Panel()->edName->text(), "Top");
    EXPECT_TRUE(w.Edit().Panel()->edName->isEnabled());

    answer.reset(); // cancelled: the colour stays
    w.action(Command::Color)->trigger();
    // The size is asserted before the second entry is read, since an index past the end of the
    // list would stop the whole run.
    ASSERT_EQ(presets.size(), 2);
    // The second question started from the colour chosen in the first, so the dialog opens on the
    // present colour.
    EXPECT_EQ(presets[1], QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(name.data(Qt::ForegroundRole).value<QColor>(), QColor(0x12, 0x34, 0x56));
}

// Both commands run through the same steps: off at first, on after one trigger, off after the
// second. Ending where it began leaves Top unchanged for the next row.
TEST_F(EditPanelTest, BoldAndFavouriteToggleTheFocusedRecordAndAreStored)
{
    MainWindow w;
    open(w);
    const struct
    {
        const char* action;
        const char* column;
        // A pointer to the getter lets one loop read either flag from the record; it is called on
        // NodeRecord(top) below.
        bool (BookmarkRecord::*value)() const;
    } cases[] = {{"aBold", "bold", &BookmarkRecord::Bold}, {"aFavorite", "favorite", &BookmarkRecord::Favorite}};
    TreeNode* top = named(w, "Top");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        QAction* action = w.Commands().Named(QString::fromLatin1(c.action));
        clickInList(w, top);
        refreshActions(w);
        ASSERT_TRUE(action->isEnabled());
        EXPECT_FALSE(action->isChecked());
        action->trigger();
        EXPECT_TRUE((NodeRecord(top)->*c.value)());
        // No refresh comes between the trigger and this check, so the command has to update its
        // own check mark.
        EXPECT_TRUE(action->isChecked());
        EXPECT_NE(stored("Top", c.column).toLongLong(), 0);
        action->trigger();
        EXPECT_FALSE((NodeRecord(top)->*c.value)());
        EXPECT_EQ(stored("Top", c.column).toLongLong(), 0);
    }
    // From the tree: a folder may be bold, but favourites are bookmarks of the list.
    clickInTree(w, named(w, "Work"));
    refreshActions(w);
    EXPECT_TRUE(w.action(Command::Bold)->isEnabled());
    EXPECT_FALSE(w.action(Command::Favorite)->isEnabled());
    clickInTree(w, w.Collection().TrashNode());
    refreshActions(w);
    // The Trash is a special folder, whose look cannot be changed at all.
    EXPECT_FALSE(w.action(Command::Bold)->isEnabled());
    EXPECT_FALSE(w.action(Command::Color)->isEnabled());
}

TEST_F(EditPanelTest, CopyToClipboardFollowsTheLastUsedViewAndMarksSecrets)
{
    MainWindow w;
    open(w);
    CategoryTree* tree = w.categoryTree;
    w.Collection().Store()->EditStringOfBookmark("me", tree, BookProperties::bpLogin, named(w, "Top"));
    w.Collection().Store()->EditStringOfBookmark("secret", tree, BookProperties::bpPassword, named(w, "Top"));
    // A password without a login, to show that the two copy commands are enabled independently of
    // each other.
    w.Collection().Store()->EditStringOfBookmark("only", tree, BookProperties::bpPassword,
                                             named(w, "In folder"));
    const struct
    {
        const char* what;
        std::function<void()> select;
        // Name, Link, Comment, Tag, Login, Password; then the password button.
        const char* enabled;
    } cases[] = {
        {"folder in the tree", [&] { clickInTree(w, named(w, "Work")); }, "1010000"},
        {"bookmark with login and password", [&] { clickInList(w, named(w, "Top")); }, "1111111"},
        {"bookmark with a password only", [&] { clickInList(w, named(w, "In folder")); }, "1111011"},
        {"bookmark without either", [&] { clickInList(w, named(w, "Blank")); }, "1111000"},
    };
    const char* names[] = {"aNameToClipboard", "aLinkToClipboard",  "aCommentToClipboard",
                           "aTagToClipboard",  "aLoginToClipboard", "aPassToClipboard"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.select();
        refreshActions(w);
        // The first six digits belong to the commands in names, in the same order. "1111011" has 0
        // at position 4 and 1 at position 5: no login to copy, but a password.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(w.Commands().Named(QString::fromLatin1(names[i]))->isEnabled(), c.enabled[i] == '1') << names[i];
        // The seventh digit stands for the button beside the password field, which must agree with
        // the command.
        EXPECT_EQ(w.Edit().Panel()->btPassCopyToClipboard->isEnabled(), c.enabled[6] == '1');
    }

    QClipboard* clipboard = QGuiApplication::clipboard();
    clickInList(w, named(w, "Top"));
    refreshActions(w);
    w.action(Command::NameToClipboard)->trigger();
    EXPECT_EQ(clipboard->text(), "Top");
    // An ordinary name must not carry the mark, or clipboard managers that honour it would leave
    // it out of their history.
    EXPECT_FALSE(clipboard->mimeData()->hasFormat("x-kde-passwordManagerHint"));
    w.action(Command::CommentToClipboard)->trigger(); // an empty comment leaves the clipboard alone
    EXPECT_EQ(clipboard->text(), "Top");
    for (const char* copy : {"aPassToClipboard", "aPassToClipboardButton"}) {
        SCOPED_TRACE(copy);
        // Overwrites what the first pass copied, so the second pass cannot succeed on the old
        // content.
        clipboard->setText("before");
        // Where Named finds no command, the button in the panel is clicked, so one loop covers
        // both ways to copy the password.
        if (QAction* action = w.Commands().Named(QString::fromLatin1(copy)))
            action->trigger();
        else
            w.Edit().Panel()->btPassCopyToClipboard->click();
        EXPECT_EQ(clipboard->text(), "secret");
        // This "secret" is the value that the hint format prescribes and only happens to equal the
        // test password; the login below carries it as well.
        EXPECT_EQ(clipboard->mimeData()->data("x-kde-passwordManagerHint"), "secret");
    }
    w.action(Command::LoginToClipboard)->trigger();
    EXPECT_EQ(clipboard->text(), "me");
    EXPECT_EQ(clipboard->mimeData()->data("x-kde-passwordManagerHint"), "secret");
}

TEST_F(EditPanelTest, TheThumbnailIsShownAndAFileThatIsNoPictureIsDeleted)
{
    MainWindow w;
    open(w);
    TreeNode* top = named(w, "Top");
    // A link that reads as a path still names a file inside the thumbnail folder.
    w.Collection().Store()->EditStringOfBookmark("http://../../victim", w.categoryTree, BookProperties::bpLink,
                                             top);
    // The link goes through ClearName before it becomes a file name, so its slashes and dots
    // cannot lead out of the folder.
    const QString thumbnail = ThumbnailFolder + ClearName("http://../../victim", '_') + ".jpg";
    ASSERT_TRUE(QDir().mkpath(ThumbnailFolder + "../.."));
    // The file that the link would reach if it were read as a path. It has the same useless
    // content as the thumbnail, so only its place can save it from being deleted.
    const QString outside = ThumbnailFolder + "../../victim.jpg";
    for (const QString& file : {thumbnail, outside}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    clickInList(w, top);
    EXPECT_FALSE(QFile::exists(thumbnail));
    EXPECT_TRUE(QFile::exists(outside));
    // Once the unreadable file is removed, the panel is left without a picture.
    EXPECT_TRUE(w.Edit().Panel()->imgEdit->pixmap().isNull());

    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // PNG data under a .jpg name: the picture has to be recognised by its content and not by its
    // extension.
    ASSERT_TRUE(picture.save(thumbnail, "PNG"));
    // Choosing the same bookmark again makes the panel look for the thumbnail a second time.
    clickInList(w, top);
    EXPECT_TRUE(QFile::exists(thumbnail));
    EXPECT_FALSE(w.Edit().Panel()->imgEdit->pixmap().isNull());
}
