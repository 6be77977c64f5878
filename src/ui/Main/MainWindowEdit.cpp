// The edit panel's commands of the main window: showing the focused record, saving its
// fields, the attribute commands and copying single fields to the clipboard.
#include "ui/Main/MainWindow.h"

#include "common/ColorValue.h"
#include "common/Globals.h"
#include "common/ClearName.h"
#include "model/BookmarkList.h"
#include "model/CategoryTree.h"
#include "store/CategoryStore.h"
#include "store/FieldKeys.h"
#include "store/BookmarkCollection.h"
#include "store/Password.h"
#include "store/crypto/EEncodeError.h"
#include "ui/Main/EditPanel.h"
#include "webinfo/ThumbnailFile.h"

#include <QAction>
#include <QClipboard>
#include <QColorDialog>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QToolButton>

namespace {

// The "Copy to clipboard" items by their tags.
const Command kCopyActions[] = {Command::NameToClipboard, Command::LinkToClipboard,  Command::CommentToClipboard,
                                    Command::TagToClipboard,  Command::LoginToClipboard, Command::PasswordToClipboard};
// The values index both kCopyActions and the enabled array in UpdateEditActions, so all three must
// keep the same order. For example ctTag is 3: it picks Command::TagToClipboard from kCopyActions
// and the fourth entry, list && record, from enabled.
enum CopyTag
{
    ctName,
    ctLink,
    ctComment,
    ctTag,
    ctLogin,
    ctPassword
};

// The deciphered login or password, or nothing when it no longer deciphers (the field
// keys were changed since it was stored).
std::optional<QString> Deciphered(const QString& stored, QString (*decipher)(const QString&))
{
    // Only EncodeError becomes nullopt; other exceptions pass through. Callers can thus tell a
    // field that deciphers to empty text from one that does not decipher.
    try {
        return decipher(stored);
    } catch (const EncodeError&) {
        return std::nullopt;
    }
}

} // namespace

void MainWindow::WireEditCommands()
{
    // QColorDialog returns an invalid colour when the user cancels; that becomes nullopt here, so
    // aColorExecute stores nothing.
    ChooseColor = [this](const QColor& current) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(current, this);
        return chosen.isValid() ? std::optional(chosen) : std::nullopt;
    };
    connect(editPanel, &EditPanel::saveRequested, this, &MainWindow::PrepareControl);
    connect(editPanel, &EditPanel::thumbnailEditorRequested, this, [this]() {
        if (EditedNode())
            btEditScreenshotClick();
    });
    connect(action(Command::EditPanel), &QAction::triggered, this, &MainWindow::aEditExecute);
    connect(action(Command::Color), &QAction::triggered, this, &MainWindow::aColorExecute);
    connect(action(Command::Bold), &QAction::triggered, this, &MainWindow::aBoldExecute);
    connect(action(Command::Favorite), &QAction::triggered, this, &MainWindow::aFavoriteExecute);
    action(Command::Bold)->setCheckable(true);
    action(Command::Favorite)->setCheckable(true);
    // The lambda captures tag by value, since the loop variable is gone by the time an action is
    // triggered.
    for (int tag = ctName; tag <= ctPassword; ++tag) {
        action(kCopyActions[tag])->setData(tag);
        connect(action(kCopyActions[tag]), &QAction::triggered, this, [this, tag]() { pmiCopyColumnTextClick(tag); });
    }
    connect(editPanel->aPassToClipboardButton, &QAction::triggered, this,
            &MainWindow::aPassToClipboardButtonExecute);
}

// The panel remembers its record by node id and looks the node up on each call, so no node pointer
// is held between events. Id 0 means that the panel shows no record.
TreeNode* MainWindow::EditedNode() const
{
    return fEditNodeId ? categoryTree->NodeById(fEditNodeId) : nullptr;
}

// Empties the panel and resets the id first, so that each early return after that leaves a blank
// panel with no record to save into. A hidden panel is left untouched; UpdateDataFromEditWindow
// fills it when it is shown again.
void MainWindow::ShowInEditPanel(ViewSelection::View view)
{
    if (pnEdit->isHidden())
        return;
    EditPanel* panel = editPanel;
    panel->btEditScreenshot->setEnabled(false);
    panel->ClearEditData();
    panel->SetPicture(QPixmap());
    panel->lbSecretsObscured->hide();
    fEditNodeId = 0;
    // With the list, the live node behind the focused item: its copy may be older.
    TreeNode* node = fSelection->FocusedNodeOf(view);
    const BookmarkRecord* record = NodeRecord(node);
    if (!record || !record->Editable())
        return;
    fEditNodeId = node->Id;
    // Comment, tag and secrets are open only for records with BrowserID 0. An editable link with
    // BrowserID 3, for instance, offers just its name and link.
    const bool own = record->BrowserID() == 0;
    panel->ShowField(panel->edName, true, record->Name());
    panel->ShowField(panel->edLink, !record->Folder(), record->Link());
    panel->ShowField(panel->edComment, own, record->Comment());
    panel->ShowField(panel->edTag, own, record->Tag());
    // Login and password are filled in only for a bookmark reached through the list; a folder, or
    // a node focused in the tree, does not get them.
    const bool secrets = view == ViewSelection::View::List && own && !record->Folder();
    if (secrets) {
        ShowSecret(panel->edLogin, record->Login(), DecodeLogin);
        ShowSecret(panel->edPass, record->Password(), DecodePasswordField);
    }
    panel->lbSecretsObscured->setVisible(secrets && !fCollection->PasswordData().HasPassword());
    if (!record->Folder())
        LoadScreenshotFromFile(record->Link(), false);
}

void MainWindow::ShowSecret(QLineEdit* edit, const QString& stored, QString (*decipher)(const QString&))
{
    // A field that no longer deciphers stays shut, so that no save can overwrite the
    // stored value with an empty one.
    const std::optional<QString> plain = Deciphered(stored, decipher);
    // has_value, not the text, decides whether the field opens: a secret that deciphers to an
    // empty string can still be edited.
    editPanel->ShowField(edit, plain.has_value(), plain.value_or(QString()));
}

// Shows the stored thumbnail of the link, if there is one. The screenshot button is set whether or
// not a picture was found, so a bookmark without a thumbnail can still get one.
void MainWindow::LoadScreenshotFromFile(const QString& link, bool folder)
{
    const QString file = ThumbnailFile(link);
    if (QFileInfo(file).isFile()) {
        // The temporary reader is destroyed at the end of this statement, which closes the file
        // before it may be removed below.
        const QImage picture = QImageReader(file).read();
        if (picture.isNull())
            QFile::remove(file); // the next screenshot run replaces it
        else
            editPanel->SetPicture(QPixmap::fromImage(picture));
    }
    editPanel->btEditScreenshot->setEnabled(!folder);
}

// Saves one field of the panel and moves the keyboard on to the next. The property is found by the
// widget's object name, so the names in this table must match those set in the panel; an unlisted
// name would yield the enum value 0.
void MainWindow::PrepareControl(QLineEdit* edit)
{
    static const QHash<QString, BookProperties> properties{
        {QStringLiteral("edName"), BookProperties::bpName},
        {QStringLiteral("edLink"), BookProperties::bpLink},
        {QStringLiteral("edComment"), BookProperties::bpComment},
        {QStringLiteral("edTag"), BookProperties::bpTag},
        {QStringLiteral("edLogin"), BookProperties::bpLogin},
        {QStringLiteral("edPass"), BookProperties::bpPassword}};
    // A closed field is never saved. This is what protects a login or password that ShowSecret
    // could not decipher.
    if (!edit->isEnabled())
        return;
    SaveEditChange(edit->text(), int(properties.value(edit->objectName())));
    EditPanel* panel = editPanel;
    // The link as it was stored, without the margins it may have been typed or pasted with.
    if (const BookmarkRecord* record = NodeRecord(EditedNode()); record && edit == panel->edLink)
        edit->setText(record->Link());
    // Focus runs from name to link, comment and tag. For a folder the link is closed, so name
    // leads straight to comment. After tag, login or password, or when the next field is closed,
    // focus stays where it is.
    QLineEdit* next = nullptr;
    if (edit == panel->edName)
        next = panel->edLink->isEnabled() ? panel->edLink : panel->edComment;
    else if (edit == panel->edLink)
        next = panel->edComment;
    else if (edit == panel->edComment)
        next = panel->edTag;
    if (next && next->isEnabled())
        next->setFocus();
}

// The views are refreshed only when the store reports the edit as done.
void MainWindow::SaveEditChange(const QString& text, int property)
{
    TreeNode* node = EditedNode();
    if (NodeRecord(node) &&
        fCollection->Store()->EditStringOfBookmark(text, categoryTree, BookProperties(property), node))
        UpdateNodeInViews(node);
}

// The list works with copies of the nodes, so repainting the tree alone would leave the old values
// in the list.
void MainWindow::UpdateNodeInViews(TreeNode* node)
{
    categoryTree->InvalidateNode(node);
    UpdateNodesOfSelectedCategory(node);
}

void MainWindow::UpdateDataFromEditWindow()
{
    if (pnEdit->isHidden())
        return;
    ShowInEditPanel(fSelection->LastUsed());
    editPanel->FocusName();
}

void MainWindow::aEditExecute()
{
    // isHidden tells whether the panel itself was hidden, while isVisible would also be false when
    // only its window is not shown. After closing, the call below returns at once.
    pnEdit->setVisible(pnEdit->isHidden());
    UpdateDataFromEditWindow();
}

void MainWindow::aColorExecute()
{
    const BookmarkRecord* record = NodeRecord(fSelection->FocusedNode());
    if (!record)
        return;
    // A system colour (the default caption colour) has no value to preset.
    const QColor current = ColorFromValue(record->Color());
    // The dialog runs its own event loop, so the record is not used after it; SetColorToNodes
    // looks the node up again.
    if (const std::optional<QColor> chosen = ChooseColor(current.isValid() ? current : QColor(Qt::black)))
        SetColorToNodes(fSelection->LastUsed(), *chosen);
}

// Changes the focused node only, even with several selected. Reloading the panel afterwards
// replaces text typed there but not yet saved.
void MainWindow::SetColorToNodes(ViewSelection::View view, const QColor& color)
{
    TreeNode* node = fSelection->FocusedNodeOf(view);
    if (!NodeRecord(node) || !fCollection->Store()->EditIntegerOfBookmark(ColorToValue(color), categoryTree,
                                                                        BookProperties::bpColor, node))
        return;
    UpdateNodeInViews(node);
    ShowInEditPanel(view);
}

void MainWindow::aBoldExecute()
{
    SetBoldToNodes(fSelection->LastUsed());
}

void MainWindow::SetBoldToNodes(ViewSelection::View view)
{
    ToggleAttribute(view, int(BookProperties::bpBold));
}

void MainWindow::aFavoriteExecute()
{
    SetFavorite(fSelection->LastUsed());
}

void MainWindow::SetFavorite(ViewSelection::View view)
{
    ToggleAttribute(view, int(BookProperties::bpFavorite));
}

// The new value is the opposite of what the record holds, not the state of the action: a bold
// record is stored as not bold even if the check mark was out of step. Any property other than
// bpBold is read as the favourite flag, so callers may pass only these two.
void MainWindow::ToggleAttribute(ViewSelection::View view, int property)
{
    TreeNode* node = fSelection->FocusedNodeOf(view);
    if (const BookmarkRecord* record = NodeRecord(node)) {
        const bool bold = BookProperties(property) == BookProperties::bpBold;
        const bool value = bold ? record->Bold() : record->Favorite();
        if (fCollection->Store()->EditBooleanOfBookmark(!value, categoryTree, BookProperties(property), node))
            UpdateNodeInViews(node);
    }
    // The action toggled its own check mark; the record decides it.
    UpdateEditActions();
}

void MainWindow::pmiCopyColumnTextClick(int tag)
{
    const BookmarkRecord* record = NodeRecord(fSelection->FocusedNode());
    if (!record)
        return;
    // Login and password are copied only when the list was used last; the other fields come from
    // the focused node of either view.
    const bool list = fSelection->ListUsed();
    switch (tag) {
    case ctName:
        PutStringIntoClipBoard(record->Name());
        break;
    case ctLink:
        PutStringIntoClipBoard(record->Link());
        break;
    case ctComment:
        PutStringIntoClipBoard(record->Comment());
        break;
    case ctTag:
        PutStringIntoClipBoard(record->Tag());
        break;
    case ctLogin:
        if (list)
            PutStringIntoClipBoard(Deciphered(record->Login(), DecodeLogin).value_or(QString()), true);
        break;
    case ctPassword:
        if (list)
            aPassToClipboardButtonExecute();
        break;
    }
}

// Reads the list's focused item directly instead of asking fSelection, since it also serves the
// button in the edit panel. A password that does not decipher becomes empty text, which leaves the
// clipboard as it was.
void MainWindow::aPassToClipboardButtonExecute()
{
    const BookmarkRecord* record = NodeRecord(bookmarkList->Node(bookmarkList->FocusedIndex()));
    if (record)
        PutStringIntoClipBoard(Deciphered(record->Password(), DecodePasswordField).value_or(QString()), true);
}

void MainWindow::PutStringIntoClipBoard(const QString& text, bool secret)
{
    // Empty text must not wipe out what the user copied before.
    if (text.isEmpty())
        return;
    auto* data = new QMimeData;
    data->setText(text);
    // The convention of password managers: clipboard managers leave such entries out of
    // their history.
    if (secret)
        data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    // The clipboard takes ownership of data, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

void MainWindow::UpdateEditActions()
{
    const BookmarkRecord* record = NodeRecord(fSelection->FocusedNode());
    const bool list = fSelection->ListUsed();
    const bool single = fSelection->SelectedCount() == 1;
    const bool editable = record && record->Editable();
    // Colour needs BrowserID 0, while bold and favourite also accept negative ids: with -1 colour
    // is off and bold may be on, with 3 both are off.
    action(Command::Color)->setEnabled(editable && record->BrowserID() == 0);
    action(Command::Bold)->setEnabled(editable && record->BrowserID() <= 0);
    // setChecked emits toggled but not triggered, so setting the mark here does not run
    // aBoldExecute again. With several items selected the mark is cleared.
    action(Command::Bold)->setChecked(single && record && record->Bold());
    action(Command::Favorite)
        ->setEnabled(list && editable && !record->Folder() && record->BrowserID() <= 0);
    action(Command::Favorite)->setChecked(single && record && record->Favorite());
    // The password button follows the password itself: a login alone gives it nothing to copy.
    const bool login = list && record && !record->Login().trimmed().isEmpty();
    // The test looks at the stored, still enciphered text, so the command can be enabled for a
    // password that no longer deciphers; copying it then does nothing.
    const bool password = list && record && !record->Password().trimmed().isEmpty();
    const bool enabled[] = {record != nullptr, list && record, record != nullptr,
                            list && record,    login,          password};
    for (int tag = ctName; tag <= ctPassword; ++tag)
        action(kCopyActions[tag])->setEnabled(enabled[tag]);
    editPanel->aPassToClipboardButton->setEnabled(password);
}
