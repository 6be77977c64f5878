/*
 * Connects the edit panel to the collection. ShowRecordOf fills the panel from a view's focused
 * node and remembers that node's id; Enter or a save icon in the panel then leads through
 * SaveAndMoveOn and SaveField to the store, and nodeChanged goes out when the store reports a
 * write. Colour, bold, favourite and the copy commands work on the focused node instead of the
 * remembered one. UpdateActions derives the enabled and checked state of these commands from the
 * selection.
 */
#include "ui/Main/EditCommands.h"

#include "common/ColorValue.h"
#include "model/CategoryTree.h"
#include "store/BookmarkCollection.h"
#include "store/CategoryStore.h"
#include "store/FieldKeys.h"
#include "store/Password.h"
#include "store/crypto/EEncodeError.h"
#include "ui/Main/CommandActions.h"
#include "ui/Main/EditPanel.h"
#include "ui/Main/ModalRunner.h"
#include "webinfo/ThumbnailFile.h"

#include <QAction>
#include <QClipboard>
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
// The values index kCopyActions and the array of enabled states in UpdateActions, so all three
// must keep the same order.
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
    // Only EncodeError becomes an empty optional; any other exception passes on to the caller.
    try {
        return decipher(stored);
    } catch (const EncodeError&) {
        return std::nullopt;
    }
}

} // namespace

// The tree reference is bound here once, so the collection must already have its tree, and that
// tree must outlive this object. The dock is the parent of both this object and the panel.
EditCommands::EditCommands(BookmarkCollection& collection, ViewSelection& selection, CommandActions& commands,
                           ModalRunner& modal, QDockWidget* dock)
    : QObject(dock), fCollection(collection), fTree(*collection.Tree()), fSelection(selection), fCommands(commands),
      fModal(modal), fDock(dock), fPanel(new EditPanel(commands, dock))
{
    dock->setWidget(fPanel);
    WireCommands();
}

void EditCommands::WireCommands()
{
    connect(fPanel, &EditPanel::saveRequested, this, &EditCommands::SaveAndMoveOn);
    // The request is passed on only while the remembered id still resolves to a node, so a click
    // after the node has gone does nothing.
    connect(fPanel, &EditPanel::thumbnailEditorRequested, this, [this]() {
        if (EditedNode())
            Q_EMIT thumbnailEditorRequested();
    });
    connect(fCommands[Command::EditPanel], &QAction::triggered, this, &EditCommands::Toggle);
    connect(fCommands[Command::Color], &QAction::triggered, this, &EditCommands::ChooseColor);
    connect(fCommands[Command::Bold], &QAction::triggered, this,
            [this]() { ToggleAttribute(int(BookProperties::bpBold)); });
    connect(fCommands[Command::Favorite], &QAction::triggered, this,
            [this]() { ToggleAttribute(int(BookProperties::bpFavorite)); });
    // Being checkable, these two flip their own check mark before triggered is emitted.
    // ToggleAttribute has to allow for that.
    fCommands[Command::Bold]->setCheckable(true);
    fCommands[Command::Favorite]->setCheckable(true);
    // The tag is captured by value, so each connection keeps its own number after the loop has
    // moved on.
    for (int tag = ctName; tag <= ctPassword; ++tag) {
        fCommands[kCopyActions[tag]]->setData(tag);
        connect(fCommands[kCopyActions[tag]], &QAction::triggered, this, [this, tag]() { CopyField(tag); });
    }
    // This action belongs to the panel and not to the command table, so it goes straight to
    // CopyPassword without passing through CopyField.
    connect(fPanel->aPassToClipboardButton, &QAction::triggered, this, &EditCommands::CopyPassword);
}

bool EditCommands::IsShown() const
{
    // isHidden is true only for a dock that was itself hidden, whereas isVisible would also be
    // false while the window around it is not shown.
    return !fDock->isHidden();
}

TreeNode* EditCommands::EditedNode() const
{
    // Id 0 stands for no node and is never looked up. The node is resolved anew on every call, so
    // no pointer to it is kept between events.
    return fEditNodeId ? fTree.NodeById(fEditNodeId) : nullptr;
}

void EditCommands::ShowRecordOf(ViewSelection::View view)
{
    // A hidden panel keeps its old contents and node id; Toggle loads the current record when the
    // dock appears again.
    if (!IsShown())
        return;
    // Everything is emptied and the id reset before the new record is looked at. The return below
    // therefore leaves a panel that shows nothing and has no node to save into.
    fPanel->btEditScreenshot->setEnabled(false);
    fPanel->ClearEditData();
    fPanel->SetPicture(QPixmap());
    fPanel->lbSecretsObscured->hide();
    fEditNodeId = 0;
    TreeNode* node = fSelection.FocusedNodeOf(view);
    const BookmarkRecord* record = NodeRecord(node);
    if (!record || !record->Editable())
        return;
    fEditNodeId = node->Id;
    // With a browser id other than 0 only the name and, for a bookmark, the link are opened.
    // Comment, tag, login and password stay shut.
    const bool own = record->BrowserID() == 0;
    fPanel->ShowField(fPanel->edName, true, record->Name());
    fPanel->ShowField(fPanel->edLink, !record->Folder(), record->Link());
    fPanel->ShowField(fPanel->edComment, own, record->Comment());
    fPanel->ShowField(fPanel->edTag, own, record->Tag());
    // For the tree view and for folders the login and password are not touched again, so they stay
    // shut as ClearEditData left them.
    const bool secrets = view == ViewSelection::View::List && own && !record->Folder();
    if (secrets) {
        ShowSecret(fPanel->edLogin, record->Login(), DecodeLogin);
        ShowSecret(fPanel->edPass, record->Password(), DecodePasswordField);
    }
    fPanel->lbSecretsObscured->setVisible(secrets && !fCollection.PasswordData().HasPassword());
    // For a folder the screenshot button stays disabled, which also makes clicks on the picture do
    // nothing.
    if (!record->Folder())
        ShowThumbnailOf(record->Link());
}

void EditCommands::ShowSecret(QLineEdit* edit, const QString& stored, QString (*decipher)(const QString&))
{
    // A field that no longer deciphers stays shut, so that no save can overwrite the
    // stored value with an empty one.
    const std::optional<QString> plain = Deciphered(stored, decipher);
    // A missing value shuts the field, while a value that deciphers to an empty text leaves it
    // open for typing.
    fPanel->ShowField(edit, plain.has_value(), plain.value_or(QString()));
}

void EditCommands::ShowThumbnailOf(const QString& link)
{
    const QString file = ThumbnailFile(link);
    if (QFileInfo(file).isFile()) {
        const QImage picture = QImageReader(file).read();
        if (picture.isNull())
            QFile::remove(file); // the next screenshot run replaces it
        else
            fPanel->SetPicture(QPixmap::fromImage(picture));
    }
    // Enabled with or without a picture, so the editor can be opened for a bookmark that has no
    // thumbnail yet. The panel also checks this button before it accepts a click on the picture.
    fPanel->btEditScreenshot->setEnabled(true);
}

void EditCommands::ThumbnailWritten(const QString& file)
{
    const TreeNode* shown = IsShown() ? EditedNode() : nullptr;
    const BookmarkRecord* record = shown ? shown->Record() : nullptr;
    // The file name is derived again from the link and compared as text, so `file` must be spelled
    // exactly as ThumbnailFile spells it.
    if (record && !record->Folder() && ThumbnailFile(record->Link()) == file)
        ShowThumbnailOf(record->Link());
}

void EditCommands::NodeUpdated(TreeNode* node)
{
    // Reloading rewrites all fields, so text typed into this record but not yet saved is replaced.
    if (IsShown() && EditedNode() == node)
        ShowRecordOf(fSelection.LastUsed());
}

void EditCommands::SaveAndMoveOn(QLineEdit* edit)
{
    // The keys are the object names EditPanel gives its fields. A field renamed there must be
    // renamed here too, or the lookup falls back to the property with value 0.
    static const QHash<QString, BookProperties> properties{
        {QStringLiteral("edName"), BookProperties::bpName},       {QStringLiteral("edLink"), BookProperties::bpLink},
        {QStringLiteral("edComment"), BookProperties::bpComment}, {QStringLiteral("edTag"), BookProperties::bpTag},
        {QStringLiteral("edLogin"), BookProperties::bpLogin},     {QStringLiteral("edPass"), BookProperties::bpPassword}};
    // A shut field holds an empty text that says nothing about the record; saving it would blank
    // the stored value.
    if (!edit->isEnabled())
        return;
    // nodeChanged is emitted inside this call, so the record is looked up again below and not
    // carried across it.
    SaveField(edit->text(), int(properties.value(edit->objectName())));
    // The link as it was stored, without the margins it may have been typed or pasted with.
    if (const BookmarkRecord* record = NodeRecord(EditedNode()); record && edit == fPanel->edLink)
        edit->setText(record->Link());
    // Name leads to link, link to comment, comment to tag. For a folder the link is shut, so name
    // leads straight to comment. After tag, login or password, or when the next field is shut, the
    // focus stays where it is.
    QLineEdit* next = nullptr;
    if (edit == fPanel->edName)
        next = fPanel->edLink->isEnabled() ? fPanel->edLink : fPanel->edComment;
    else if (edit == fPanel->edLink)
        next = fPanel->edComment;
    else if (edit == fPanel->edComment)
        next = fPanel->edTag;
    if (next && next->isEnabled())
        next->setFocus();
}

void EditCommands::SaveField(const QString& text, int property)
{
    TreeNode* node = EditedNode();
    // nodeChanged goes out only when the store returns true, so a refused edit causes no redraw.
    if (NodeRecord(node) && fCollection.Store()->EditStringOfBookmark(text, &fTree, BookProperties(property), node))
        Q_EMIT nodeChanged(node);
}

void EditCommands::Refresh()
{
    if (!IsShown())
        return;
    // Loading shuts the name field for a moment, and a disabled field cannot hold the focus. The
    // name is therefore focused after the record is in place.
    ShowRecordOf(fSelection.LastUsed());
    fPanel->FocusName();
}

void EditCommands::Toggle()
{
    fDock->setVisible(fDock->isHidden());
    // When the dock has just been hidden, Refresh returns at once, so the same call serves both
    // directions.
    Refresh();
}

void EditCommands::Open()
{
    if (!IsShown())
        Toggle();
}

void EditCommands::ChooseColor()
{
    TreeNode* node = fSelection.FocusedNode();
    const BookmarkRecord* record = NodeRecord(node);
    if (!record)
        return;
    // A system colour (the default caption colour) has no value to preset.
    const QColor current = ColorFromValue(record->Color());
    const std::optional<QColor> chosen =
        fModal.ChooseColor(current.isValid() ? current : QColor(Qt::black), fDock->window());
    if (!chosen)
        return;
    // The chooser runs an event loop: the focused node is asked again.
    const ViewSelection::View view = fSelection.LastUsed();
    // The node and record found before the chooser opened may be gone by now; only what is fetched
    // from here on is used.
    node = fSelection.FocusedNodeOf(view);
    if (!NodeRecord(node) ||
        !fCollection.Store()->EditIntegerOfBookmark(ColorToValue(*chosen), &fTree, BookProperties::bpColor, node))
        return;
    Q_EMIT nodeChanged(node);
    // The view was read once after the chooser closed, so the record shown comes from the same
    // view as the node that was edited, even if a nodeChanged handler touches the selection.
    ShowRecordOf(view);
}

void EditCommands::ToggleAttribute(int property)
{
    // The new value comes from the record, because the check mark has already flipped. Take a
    // single selected bold record: the mark goes off, Bold() is still true, so false is stored and
    // the mark stays off. If the store refuses, UpdateActions puts the mark back on.
    TreeNode* node = fSelection.FocusedNode();
    if (const BookmarkRecord* record = NodeRecord(node)) {
        // Any property other than bpBold is read as favourite, so a third attribute would need its
        // own branch.
        const bool bold = BookProperties(property) == BookProperties::bpBold;
        const bool value = bold ? record->Bold() : record->Favorite();
        if (fCollection.Store()->EditBooleanOfBookmark(!value, &fTree, BookProperties(property), node))
            Q_EMIT nodeChanged(node);
    }
    // The action toggled its own check mark; the record decides it.
    UpdateActions();
}

void EditCommands::CopyField(int tag)
{
    const BookmarkRecord* record = NodeRecord(fSelection.FocusedNode());
    if (!record)
        return;
    const bool list = fSelection.ListUsed();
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
        // A login that no longer deciphers becomes an empty text, which leaves the clipboard
        // unchanged.
        if (list)
            PutStringIntoClipBoard(Deciphered(record->Login(), DecodeLogin).value_or(QString()), true);
        break;
    case ctPassword:
        if (list)
            CopyPassword();
        break;
    }
}

void EditCommands::CopyPassword()
{
    // The list is named explicitly, so the button beside the password field does not depend on
    // which view was used last.
    if (const BookmarkRecord* record = NodeRecord(fSelection.FocusedNodeOf(ViewSelection::View::List)))
        PutStringIntoClipBoard(Deciphered(record->Password(), DecodePasswordField).value_or(QString()), true);
}

void EditCommands::PutStringIntoClipBoard(const QString& text, bool secret)
{
    if (text.isEmpty())
        return;
    // The clipboard takes ownership of the data in setMimeData, so it gets no parent and is not
    // deleted here.
    auto* data = new QMimeData;
    data->setText(text);
    // The convention of password managers: clipboard managers leave such entries out of
    // their history.
    if (secret)
        data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    QGuiApplication::clipboard()->setMimeData(data);
}

void EditCommands::UpdateActions()
{
    const BookmarkRecord* record = NodeRecord(fSelection.FocusedNode());
    const bool list = fSelection.ListUsed();
    const bool single = fSelection.SelectedCount() == 1;
    const bool editable = record && record->Editable();
    // `editable` implies a record, so the conditions after it may dereference the pointer.
    fCommands[Command::Color]->setEnabled(editable && record->BrowserID() == 0);
    // Bold and Favorite accept browser ids below 0 as well, Color only 0: a record with id -1 can
    // be made bold but not coloured.
    fCommands[Command::Bold]->setEnabled(editable && record->BrowserID() <= 0);
    // With several nodes selected the mark is off, whatever the focused record holds. setChecked
    // does not emit triggered, so ToggleAttribute is not entered again.
    fCommands[Command::Bold]->setChecked(single && record && record->Bold());
    fCommands[Command::Favorite]->setEnabled(list && editable && !record->Folder() && record->BrowserID() <= 0);
    fCommands[Command::Favorite]->setChecked(single && record && record->Favorite());
    // The password button follows the password itself: a login alone gives it nothing to copy.
    const bool login = list && record && !record->Login().trimmed().isEmpty();
    // This looks at the stored text without deciphering it, which keeps selection changes free of
    // that work and of its exceptions.
    const bool password = list && record && !record->Password().trimmed().isEmpty();
    // In the order of CopyTag. A record focused in the tree gives true, false, true, false, false,
    // false: only its name and comment can be copied.
    const bool enabled[] = {record != nullptr, list && record, record != nullptr, list && record, login, password};
    for (int tag = ctName; tag <= ctPassword; ++tag)
        fCommands[kCopyActions[tag]]->setEnabled(enabled[tag]);
    fPanel->aPassToClipboardButton->setEnabled(password);
}
