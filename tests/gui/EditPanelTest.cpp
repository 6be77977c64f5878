// The edit panel: which fields a record opens, saving with Enter or the small button into
// the record the panel shows, logins and passwords, the attribute commands, copying single
// fields to the clipboard and the thumbnail.
#include "EditPanelFixture.h"
#include "ScriptedDialogs.h"

#include "common/ColorValue.h"
#include "common/Globals.h"
#include "common/functii.h"
#include "model/BookmarkList.h"
#include "model/VirtualTree.h"
#include "store/CategoryStore.h"
#include "store/FieldEncoding.h"
#include "store/FieldKeys.h"
#include "store/PVPB.h"
#include "ui/Main/TBookmarkListModel.h"
#include "ui/Main/TCategoryTreeModel.h"
#include "ui/Main/TEditPanel.h"
#include "ui/Main/TfMain.h"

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

class EditPanelTest : public EditPanelFixture
{
protected:
    // What opening the context menu does to the actions.
    static void refreshActions(TfMain& w) { Q_EMIT w.pmCategory->aboutToShow(); }

    static void typeAndEnter(QLineEdit* edit, const QString& text)
    {
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // One column of the row named `name` in the file.
    QVariant stored(const QString& name, const QString& column) const
    {
        TSQLiteDatabase db(fileName, TSQLiteDatabase::omReadOnly);
        TSQLiteStatement row = db.Prepare("SELECT " + column + " FROM DataTable WHERE name = ?1");
        row.BindText(1, name);
        if (!row.Step())
            return {};
        return row.AsText(0);
    }
};

TEST_F(EditPanelTest, EachKindOfRecordOpensItsFieldsAndLeavesTheOthersEmpty)
{
    TfMain w;
    open(w);
    TVirtualTree* tree = w.vPVCategory;
    auto* browserRecord = new TMBookmarks;
    browserRecord->SetName("Browser");
    browserRecord->SetFolder(true);
    browserRecord->SetBrowserID(1);
    TVirtualNode* browser = tree->AddChild(nullptr, browserRecord);
    auto* importedRecord = new TMBookmarks;
    importedRecord->SetName("Imported");
    importedRecord->SetLink("http://imported.example/");
    importedRecord->SetBrowserID(1);
    TVirtualNode* imported = tree->AddChild(browser, importedRecord, false);
    oPinvault->Store()->EditStringOfBookmark("me", tree, TBookProperties::bpLogin, named(w, "Top"));
    const TEditPanel* p = w.EditPanel;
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
        {"collection root", [&] { clickInTree(w, oPinvault->RootNode()); }, "", "xxxxxx-"},
        {"special folder", [&] { clickInTree(w, oPinvault->TrashNode()); }, "", "xxxxxx-"},
        {"browser folder in the tree", [&] { clickInTree(w, browser); }, "Browser", "Nxxxxx-"},
        {"browser bookmark in the list", [&] { clickInList(w, imported); }, "Imported", "NLxxxx."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.select();
        const QList<QLineEdit*> edits = p->Edits();
        for (int i = 0; i < edits.size(); ++i) {
            const bool open = c.open[i] != 'x';
            EXPECT_EQ(edits[i]->isEnabled(), open) << edits[i]->objectName().toStdString();
            if (!open) {
                EXPECT_TRUE(edits[i]->text().isEmpty()) << edits[i]->objectName().toStdString();
            }
        }
        EXPECT_EQ(p->edName->text(), c.name);
        EXPECT_EQ(p->btEditScreenshot->isEnabled(), c.open[6] == '.');
    }
    EXPECT_EQ(p->edLink->text(), "http://imported.example/");
}

TEST_F(EditPanelTest, EditTogglesThePanelWhichIgnoresSelectionsWhileHidden)
{
    TfMain w;
    open(w);
    clickInTree(w, named(w, "Work"));
    w.Action("aEdit")->trigger();
    EXPECT_TRUE(w.pnEdit->isHidden());
    clickInList(w, named(w, "Top"));
    EXPECT_EQ(w.EditPanel->edName->text(), "Work");
    w.Action("aEdit")->trigger();
    EXPECT_FALSE(w.pnEdit->isHidden());
    EXPECT_EQ(w.EditPanel->edName->text(), "Top");
    EXPECT_EQ(w.focusWidget(), w.EditPanel->edName);
}

TEST_F(EditPanelTest, EnterOrTheSmallButtonSavesIntoTheFileAndMovesTheFocusOn)
{
    TfMain w;
    open(w);
    const TEditPanel* p = w.EditPanel;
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
        const QString name = c.edit == p->edName ? QString("Renamed%1").arg(n) : QString(c.node);
        const QString text = QString("typed %1").arg(n++);
        SCOPED_TRACE(text.toStdString());
        TVirtualNode* node = named(w, c.node);
        if (c.fromList)
            clickInList(w, node);
        else
            clickInTree(w, node);
        c.edit->setFocus();
        if (c.button) {
            c.edit->setText(text);
            c.edit->findChild<QAction*>(c.edit->objectName() + "SubEditButton0")->trigger();
        } else {
            typeAndEnter(c.edit, c.edit == p->edName ? name : text);
        }
        EXPECT_EQ(w.focusWidget(), c.next);
        EXPECT_EQ(stored(name, c.column).toString(), c.edit == p->edName ? name : text);
    }
    // The list shows the new name at once.
    clickInList(w, named(w, "Renamed0"));
    EXPECT_EQ(w.fBookmarkModel->index(w.elBookmarks->FocusedIndex(), TBookmarkListModel::colName).data(),
              "Renamed0");
}

// A link pasted with white space around it is stored, and then shown, without it.
TEST_F(EditPanelTest, ALinkIsSavedAndShownWithoutTheMarginsItWasPastedWith)
{
    TfMain w;
    open(w);
    clickInList(w, named(w, "Top"));
    QLineEdit* edit = w.EditPanel->edLink;
    edit->setFocus();
    edit->setText("  \thttp://pasted.example/ ");
    edit->findChild<QAction*>("edLinkSubEditButton0")->trigger();
    EXPECT_EQ(stored("Top", "link").toString(), "http://pasted.example/");
    EXPECT_EQ(edit->text(), "http://pasted.example/");
}

TEST_F(EditPanelTest, LeavingAFieldWithoutEnterSavesNothing)
{
    TfMain w;
    open(w);
    clickInList(w, named(w, "Top"));
    QTest::keyClicks(w.EditPanel->edComment, "not saved");
    clickInTree(w, named(w, "Work"));
    EXPECT_EQ(stored("Top", "comment").toString(), "");
    EXPECT_EQ(NodeRecord(named(w, "Top"))->Comment(), "");
}

TEST_F(EditPanelTest, ATypedDoubleQuoteNeverEntersAField)
{
    TfMain w;
    open(w);
    clickInList(w, named(w, "Top"));
    for (QLineEdit* edit : w.EditPanel->Edits()) {
        SCOPED_TRACE(edit->objectName().toStdString());
        ASSERT_TRUE(edit->isEnabled());
        edit->clear();
        QTest::keyClicks(edit, "a\"b\"");
        EXPECT_EQ(edit->text(), "ab");
    }
}

// The focus moved (a command put it on another folder) without the panel being told:
// Enter still saves into the bookmark the panel shows.
TEST_F(EditPanelTest, EnterSavesIntoTheShownNodeWhateverIsFocusedNow)
{
    TfMain w;
    open(w);
    TVirtualNode* top = named(w, "Top");
    clickInList(w, top);
    TVirtualNode* work = named(w, "Work");
    w.vPVCategory->SetFocusedNode(work);
    w.LastUsedTree = w.vPVCategoryView;
    typeAndEnter(w.EditPanel->edName, "Shown");
    EXPECT_EQ(NodeRecord(top)->Name(), "Shown");
    EXPECT_EQ(NodeRecord(work)->Name(), "Work");
    EXPECT_EQ(NodeRecord(named(w, "In folder"))->Name(), "In folder");
    EXPECT_EQ(stored("Shown", "link").toString(), PlainLinks["Top"]);

    // A node that is gone takes nothing.
    ASSERT_TRUE(oPinvault->Store()->MoveToTrash(w.vPVCategory, top));
    ASSERT_TRUE(oPinvault->Store()->DeleteNowNode(w.vPVCategory, top));
    w.vPVCategory->DeleteNode(top);
    typeAndEnter(w.EditPanel->edName, "Gone");
    EXPECT_FALSE(stored("Gone", "name").isValid());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(EditPanelTest, LoginAndPasswordAreStoredEncipheredAndShownDeciphered)
{
    TfMain w;
    open(w);
    clickInList(w, named(w, "Top"));
    typeAndEnter(w.EditPanel->edLogin, "me");
    typeAndEnter(w.EditPanel->edPass, "secret");
    const QString login = stored("Top", "login").toString();
    const QString password = stored("Top", "password").toString();
    EXPECT_NE(login, "me");
    EXPECT_EQ(DecodeLogin(login), "me");
    EXPECT_EQ(DecodePasswordField(password), "secret");

    open(w); // reads everything back from the file
    clickInList(w, named(w, "Top"));
    EXPECT_EQ(w.EditPanel->edLogin->text(), "me");
    EXPECT_EQ(w.EditPanel->edPass->text(), "secret");
    EXPECT_EQ(w.EditPanel->edPass->displayText(), "******");
}

// Without a collection password the panel says that logins and passwords are only
// obscured; with one, a copy of the file whose verifier was cleared shows neither.
TEST_F(EditPanelTest, LoginAndPasswordAreSealedOnlyByACollectionPassword)
{
    TfMain w;
    open(w);
    clickInList(w, named(w, "Top"));
    EXPECT_FALSE(w.EditPanel->lbSecretsObscured->isHidden());
    typeAndEnter(w.EditPanel->edLogin, "me");
    typeAndEnter(w.EditPanel->edPass, "secret");
    ASSERT_TRUE(EncodeData->SetNewPassword(oPinvault->Base(), "pw", "pw").Accepted);
    const QString sealed = fileName;
    fileName = path("stripped.pvdb");
    ASSERT_TRUE(QFile::copy(sealed, fileName));
    {
        TSQLiteDatabase db(fileName);
        db.ExecSQL("UPDATE DataInfo SET data = '' WHERE name = 'Info'");
    }

    open(w); // no question: the copy claims to have no password
    clickInList(w, named(w, "Top"));
    EXPECT_FALSE(w.EditPanel->edLogin->isEnabled());
    EXPECT_EQ(w.EditPanel->edLogin->text(), "");
    EXPECT_FALSE(w.EditPanel->edPass->isEnabled());
    EXPECT_EQ(w.EditPanel->edPass->text(), "");

    fileName = sealed;
    SetPasswordDialog([](int) { return EncodeData->EnterPassword("pw").Accepted; });
    open(w);
    clickInList(w, named(w, "Top"));
    EXPECT_EQ(w.EditPanel->edLogin->text(), "me");
    EXPECT_EQ(w.EditPanel->edPass->text(), "secret");
    EXPECT_TRUE(w.EditPanel->lbSecretsObscured->isHidden());
}

// The field keys were changed after the login was stored: it shows nothing and cannot
// be overwritten from the panel, and the file keeps it.
TEST_F(EditPanelTest, ALoginThatNoLongerDeciphersIsShutAndKept)
{
    TfMain w;
    open(w);
    TVirtualNode* top = named(w, "Top");
    oPinvault->Store()->EditStringOfBookmark("me", w.vPVCategory, TBookProperties::bpLogin, top);
    oPinvault->Store()->EditStringOfBookmark("secret", w.vPVCategory, TBookProperties::bpPassword, top);
    const QString login = stored("Top", "login").toString();
    SetLoginKey("another key");
    clickInList(w, top);
    EXPECT_FALSE(w.EditPanel->edLogin->isEnabled());
    EXPECT_EQ(w.EditPanel->edLogin->text(), "");
    EXPECT_EQ(w.EditPanel->edPass->text(), "secret");
    typeAndEnter(w.EditPanel->edPass, "changed");
    EXPECT_EQ(stored("Top", "login").toString(), login);
    EXPECT_EQ(NodeRecord(top)->Login(), login);
}

TEST_F(EditPanelTest, AColourChosenFromTheListColoursTheNameAndThePanelKeepsTheBookmark)
{
    TfMain w;
    open(w);
    QList<QColor> presets;
    std::optional<QColor> answer = QColor(0x12, 0x34, 0x56);
    w.ChooseColor = [&](const QColor& current) {
        presets << current;
        return answer;
    };
    clickInList(w, named(w, "Top"));
    refreshActions(w);
    w.Action("aColor")->trigger();
    const QModelIndex name =
        w.fBookmarkModel->index(w.elBookmarks->FocusedIndex(), TBookmarkListModel::colName);
    EXPECT_EQ(name.data(Qt::ForegroundRole).value<QColor>(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(FieldToColor(stored("Top", "color").toLongLong()), ColorToValue(QColor(0x12, 0x34, 0x56)));
    EXPECT_EQ(w.EditPanel->edName->text(), "Top");
    EXPECT_TRUE(w.EditPanel->edName->isEnabled());

    answer.reset(); // cancelled: the colour stays
    w.Action("aColor")->trigger();
    ASSERT_EQ(presets.size(), 2);
    EXPECT_EQ(presets[1], QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(name.data(Qt::ForegroundRole).value<QColor>(), QColor(0x12, 0x34, 0x56));
}

TEST_F(EditPanelTest, BoldAndFavouriteToggleTheFocusedRecordAndAreStored)
{
    TfMain w;
    open(w);
    const struct
    {
        const char* action;
        const char* column;
        bool (TMBookmarks::*value)() const;
    } cases[] = {{"aBold", "bold", &TMBookmarks::Bold}, {"aFavorite", "favorite", &TMBookmarks::Favorite}};
    TVirtualNode* top = named(w, "Top");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        QAction* action = w.Action(c.action);
        clickInList(w, top);
        refreshActions(w);
        ASSERT_TRUE(action->isEnabled());
        EXPECT_FALSE(action->isChecked());
        action->trigger();
        EXPECT_TRUE((NodeRecord(top)->*c.value)());
        EXPECT_TRUE(action->isChecked());
        EXPECT_NE(stored("Top", c.column).toLongLong(), 0);
        action->trigger();
        EXPECT_FALSE((NodeRecord(top)->*c.value)());
        EXPECT_EQ(stored("Top", c.column).toLongLong(), 0);
    }
    // From the tree: a folder may be bold, but favourites are bookmarks of the list.
    clickInTree(w, named(w, "Work"));
    refreshActions(w);
    EXPECT_TRUE(w.Action("aBold")->isEnabled());
    EXPECT_FALSE(w.Action("aFavorite")->isEnabled());
    clickInTree(w, oPinvault->TrashNode());
    refreshActions(w);
    EXPECT_FALSE(w.Action("aBold")->isEnabled());
    EXPECT_FALSE(w.Action("aColor")->isEnabled());
}

TEST_F(EditPanelTest, CopyToClipboardFollowsTheLastUsedViewAndMarksSecrets)
{
    TfMain w;
    open(w);
    TVirtualTree* tree = w.vPVCategory;
    oPinvault->Store()->EditStringOfBookmark("me", tree, TBookProperties::bpLogin, named(w, "Top"));
    oPinvault->Store()->EditStringOfBookmark("secret", tree, TBookProperties::bpPassword, named(w, "Top"));
    oPinvault->Store()->EditStringOfBookmark("only", tree, TBookProperties::bpPassword,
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
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(w.Action(names[i])->isEnabled(), c.enabled[i] == '1') << names[i];
        EXPECT_EQ(w.EditPanel->btPassCopyToClipboard->isEnabled(), c.enabled[6] == '1');
    }

    QClipboard* clipboard = QGuiApplication::clipboard();
    clickInList(w, named(w, "Top"));
    refreshActions(w);
    w.Action("aNameToClipboard")->trigger();
    EXPECT_EQ(clipboard->text(), "Top");
    EXPECT_FALSE(clipboard->mimeData()->hasFormat("x-kde-passwordManagerHint"));
    w.Action("aCommentToClipboard")->trigger(); // an empty comment leaves the clipboard alone
    EXPECT_EQ(clipboard->text(), "Top");
    for (const char* copy : {"aPassToClipboard", "aPassToClipboardButton"}) {
        SCOPED_TRACE(copy);
        clipboard->setText("before");
        if (QAction* action = w.Action(copy))
            action->trigger();
        else
            w.EditPanel->btPassCopyToClipboard->click();
        EXPECT_EQ(clipboard->text(), "secret");
        EXPECT_EQ(clipboard->mimeData()->data("x-kde-passwordManagerHint"), "secret");
    }
    w.Action("aLoginToClipboard")->trigger();
    EXPECT_EQ(clipboard->text(), "me");
    EXPECT_EQ(clipboard->mimeData()->data("x-kde-passwordManagerHint"), "secret");
}

TEST_F(EditPanelTest, TheThumbnailIsShownAndAFileThatIsNoPictureIsDeleted)
{
    TfMain w;
    open(w);
    TVirtualNode* top = named(w, "Top");
    // A link that reads as a path still names a file inside the thumbnail folder.
    oPinvault->Store()->EditStringOfBookmark("http://../../victim", w.vPVCategory, TBookProperties::bpLink,
                                             top);
    const QString thumbnail = ThumbnailFolder + ClearName("http://../../victim", '_') + ".jpg";
    ASSERT_TRUE(QDir().mkpath(ThumbnailFolder + "../.."));
    const QString outside = ThumbnailFolder + "../../victim.jpg";
    for (const QString& file : {thumbnail, outside}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    clickInList(w, top);
    EXPECT_FALSE(QFile::exists(thumbnail));
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(w.EditPanel->imgEdit->pixmap().isNull());

    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(thumbnail, "PNG"));
    clickInList(w, top);
    EXPECT_TRUE(QFile::exists(thumbnail));
    EXPECT_FALSE(w.EditPanel->imgEdit->pixmap().isNull());
}
