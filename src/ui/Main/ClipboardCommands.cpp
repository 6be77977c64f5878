/*
 * Reacts to two things: a change of the system clipboard, and the window's Copy and Paste actions.
 * The constructor connects the clipboard's change signal to captureChange, which may turn the new
 * content into a node, and the two actions to copy and paste. Both of these look for a text field
 * first and turn to nodes only when there is none. UpdateActions asks similar questions beforehand
 * to enable or disable the actions, so a change to what copy or paste accepts belongs there too.
 */
#include "ui/Main/ClipboardCommands.h"

#include "browsers/ClipboardCapture.h"
#include "browsers/LegacyBookmarkFile.h"
#include "common/Globals.h"
#include "common/UserPrompt.h"
#include "model/BookmarkList.h"
#include "model/CategoryTree.h"
#include "model/NodeTransfer.h"
#include "model/TreeHelpers.h"
#include "settings/LanguageFile.h"
#include "store/BookmarkCollection.h"
#include "ui/Main/CommandActions.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// The browser sections' nodes carry the ids 1 to 4; nothing is pasted into their stores.
bool InBrowserSection(const BookmarkRecord& record)
{
    return record.BrowserID() >= 1 && record.BrowserID() <= 4;
}

// Null for a null widget, for any other kind of widget and for a combo box that is not editable,
// since such a box has no line edit.
QLineEdit* LineEditOf(QWidget* widget)
{
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(widget);
}

enum class TextOperation
{
    Copy,
    Paste
};

// Copies from or pastes into a text field of any of the three kinds.
void editText(QWidget* field, TextOperation operation)
{
    // The three edit classes share no base class that declares copy and paste, so the generic
    // lambda is compiled once for each of them.
    const auto run = [operation](auto* edit) {
        if (operation == TextOperation::Copy)
            edit->copy();
        else
            edit->paste();
    };
    if (QLineEdit* edit = LineEditOf(field))
        run(edit);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        run(plain);
    else if (auto* rich = qobject_cast<QTextEdit*>(field))
        run(rich);
}

} // namespace

ClipboardCommands::ClipboardCommands(BookmarkCollection& collection, BookmarkList& list,
                                     const CommandActions& commands, const QWidget* treeView,
                                     QList<const QWidget*> listViews, QWidget* window)
    : QObject(window), fCollection(collection), fList(list), fCommands(commands), fTreeView(treeView),
      fListViews(std::move(listViews)), fWindow(window), fCapture(new ClipboardCapture(collection.Tree(), this))
{
    // Every program hears the clipboard change for itself here; there is no chain of
    // viewers to pass the notice along, so nothing else has to happen for the others.
    // The selection (middle-button pasting) is no copy the user made: it is not watched.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &ClipboardCommands::captureChange);
    connect(fCommands[Command::Copy], &QAction::triggered, this, &ClipboardCommands::copy);
    connect(fCommands[Command::Paste], &QAction::triggered, this, &ClipboardCommands::paste);
}

// Runs on each clipboard change, including the one that copy in this class causes. The tree's
// state is tested before the folder is fetched, so no node is touched while the tree is being
// destroyed.
void ClipboardCommands::captureChange()
{
    if (!fCapturing || fCollection.Tree()->IsDestroying())
        return;
    TreeNode* folder = fCollection.clipboardCapture();
    if (!folder || folder->fCheckState != TreeNode::csCheckedNormal)
        return;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (TreeNode* node = fCapture->Capture(data, folder, fCollection.BrowserClipboardID()))
        Q_EMIT linkCaptured(node);
}

// The window is asked for its own focus widget, which Qt remembers while another window is active,
// so the answer is not lost when the user switches away.
QWidget* ClipboardCommands::FocusedTextField() const
{
    QWidget* focused = fWindow->focusWidget();
    if (LineEditOf(focused) || qobject_cast<QPlainTextEdit*>(focused) || qobject_cast<QTextEdit*>(focused))
        return focused;
    // An editable combo box hands the keyboard to its line edit.
    if (focused && qobject_cast<QComboBox*>(focused->parentWidget()))
        return focused;
    return nullptr;
}

bool ClipboardCommands::TreeHasKeyboard() const
{
    return fWindow->focusWidget() == fTreeView;
}

bool ClipboardCommands::ListHasKeyboard() const
{
    const QWidget* focused = fWindow->focusWidget();
    return focused && fListViews.contains(focused);
}

// The focused node is tested first, from its record to the excluded groups; the clipboard's
// content is looked at last, once the target is known to fit.
bool ClipboardCommands::MayPasteNodes() const
{
    const TreeNode* node = fCollection.Tree()->FocusedNode();
    const BookmarkRecord* record = NodeRecord(node);
    if (!record || !record->Folder() || fCollection.IsEmptyNodes(node) || fCollection.IsSpecialNodes(node) ||
        InBrowserSection(*record))
        return false;
    return NodeTransfer::Offers(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard));
}

// With the keyboard in a list view, for example, text and tree are both false: Copy then depends
// on the focused item, and Paste is off even when nodes are on the clipboard.
void ClipboardCommands::UpdateActions()
{
    const bool text = FocusedTextField() != nullptr;
    const bool tree = TreeHasKeyboard();
    bool copy = text;
    if (tree)
        copy = NodeRecord(fCollection.Tree()->FocusedNode()) != nullptr;
    else if (ListHasKeyboard())
        copy = fList.Item(fList.FocusedIndex()) != nullptr;
    fCommands[Command::Copy]->setEnabled(copy);
    fCommands[Command::Paste]->setEnabled(text || (tree && MayPasteNodes()));
}

void ClipboardCommands::copy()
{
    if (QWidget* field = FocusedTextField()) {
        editText(field, TextOperation::Copy);
        return;
    }
    CategoryTree* tree = fCollection.Tree();
    QList<TreeNode*> nodes;
    if (TreeHasKeyboard()) {
        for (TreeNode* node : tree->GetSortedSelection())
            if (NodeRecord(node))
                nodes << node;
    } else if (ListHasKeyboard()) {
        for (int i : fList.SelectedIndexes())
            if (TreeNode* node = fList.Node(i); NodeRecord(node))
                nodes << node;
    }
    nodes = TopMostNodes(tree, nodes);
    // Returning here leaves the clipboard untouched, so what was copied earlier stays there.
    if (nodes.isEmpty())
        return;
    auto* data = new QMimeData;
    NodeTransfer::Put(data, *tree, nodes);
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

void ClipboardCommands::paste()
{
    if (QWidget* field = FocusedTextField()) {
        editText(field, TextOperation::Paste);
        return;
    }
    // Focus and clipboard can change after the last UpdateActions, so the conditions are tested
    // again.
    if (!TreeHasKeyboard() || !MayPasteNodes())
        return;
    CategoryTree* tree = fCollection.Tree();
    TreeNode* folder = tree->FocusedNode();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    {
        // The copy event stores each pasted subtree; one transaction holds them all.
        CollectionUpdate transaction(fCollection);
        // Declared after the transaction, this guard is destroyed first: the tree's update ends
        // before the transaction does.
        TreeUpdate update(tree);
        NodeTransfer::Insert(data, tree, folder, AttachMode::amAddChildLast);
    }
    // Sent after the block, when both guards are gone, so the receivers run outside this update
    // and transaction.
    Q_EMIT nodesPasted();
}

QString ClipboardCommands::LinksFileName()
{
    return ProgramDirectory + QStringLiteral("Clipboard.clipbrd");
}

void ClipboardCommands::LoadLinks()
{
    // The links are read with the same browser id that captureChange passes for newly captured
    // ones.
    LoadPVBookmarks(fCollection.Tree(), fCollection.clipboardCapture(), LinksFileName(),
                    fCollection.BrowserClipboardID());
}

bool ClipboardCommands::SaveLinks()
{
    if (CreateOldBookmarkFile(fCollection.Tree(), fCollection.clipboardCapture(), LinksFileName()))
        return true;
    Prompt()->ShowMessage(Localized(QStringLiteral("Clipboard links not saved")));
    return false;
}
