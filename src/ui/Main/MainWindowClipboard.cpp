// The main window and the system clipboard: links copied anywhere captured into the
// Clipboard folder, and "Copy" and "Paste" of tree nodes and of text in edit boxes.
#include "ui/Main/MainWindow.h"
#include "ui/Main/WebInfoCommands.h"

#include "browsers/ClipboardCapture.h"
#include "model/BookmarkList.h"
#include "model/NodeTransfer.h"
#include "model/TreeHelpers.h"
#include "model/CategoryTree.h"
#include "search/BookmarkSearch.h"
#include "store/BookmarkCollection.h"
#include "webinfo/WebInfoRunner.h"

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

QLineEdit* LineEditOf(QWidget* widget)
{
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(widget);
}

} // namespace

void MainWindow::WireClipboardCommands()
{
    fClipboardCapture = new ClipboardCapture(categoryTree, this);
    // Every program hears the clipboard change for itself here; there is no chain of
    // viewers to pass the notice along, so nothing else has to happen for the others.
    // The selection (middle-button pasting) is no copy the user made: it is not watched.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &MainWindow::captureClipboardChange);
    connect(action(Command::Copy), &QAction::triggered, this, &MainWindow::actCopyExecute);
    connect(action(Command::Paste), &QAction::triggered, this, &MainWindow::actPasteExecute);
    // Whether "Paste" is offered follows what the clipboard holds.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &MainWindow::ScheduleUpdateActions);
}

void MainWindow::captureClipboardChange()
{
    if (fClosing || !fCollection || categoryTree->IsDestroying())
        return;
    TreeNode* folder = fCollection->clipboardCapture();
    if (!folder || folder->fCheckState != TreeNode::csCheckedNormal)
        return;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    TreeNode* node = fClipboardCapture->Capture(data, folder, fCollection->BrowserClipboardID());
    if (!node)
        return;
    // A listed Clipboard folder shows the new link at once.
    if (categoryTree->FocusedNode() == folder)
        LoadCategoryBookmarks(folder);
    if (fWebInfo)
        fWebInfo->Runner()->FetchTitle(node);
}

QWidget* MainWindow::FocusedTextField() const
{
    QWidget* focused = focusWidget();
    if (LineEditOf(focused) || qobject_cast<QPlainTextEdit*>(focused) || qobject_cast<QTextEdit*>(focused))
        return focused;
    // An editable combo box hands the keyboard to its line edit.
    if (focused && qobject_cast<QComboBox*>(focused->parentWidget()))
        return focused;
    return nullptr;
}

bool MainWindow::MayPasteNodes() const
{
    const TreeNode* node = categoryTree->FocusedNode();
    const BookmarkRecord* record = NodeRecord(node);
    if (!fCollection || !record || !record->Folder() || ReservedNode(node) || InBrowserSection(*record))
        return false;
    return NodeTransfer::Offers(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard));
}

void MainWindow::UpdateClipboardActions()
{
    const bool text = FocusedTextField() != nullptr;
    const bool tree = focusWidget() == categoryView;
    bool copy = text;
    if (tree)
        copy = NodeRecord(categoryTree->FocusedNode()) != nullptr;
    else if (ListFocused())
        copy = bookmarkList->Item(bookmarkList->FocusedIndex()) != nullptr;
    action(Command::Copy)->setEnabled(copy);
    action(Command::Paste)->setEnabled(text || (tree && MayPasteNodes()));
}

void MainWindow::actCopyExecute()
{
    QWidget* field = FocusedTextField();
    if (QLineEdit* edit = LineEditOf(field))
        edit->copy();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        plain->copy();
    else if (auto* rich = qobject_cast<QTextEdit*>(field))
        rich->copy();
    if (field)
        return;
    QList<TreeNode*> nodes;
    if (focusWidget() == categoryView) {
        for (TreeNode* node : categoryTree->GetSortedSelection())
            if (NodeRecord(node))
                nodes << node;
    } else if (ListFocused()) {
        for (int i : bookmarkList->SelectedIndexes())
            if (TreeNode* node = bookmarkList->Node(i); NodeRecord(node))
                nodes << node;
    }
    nodes = TopMostNodes(categoryTree, nodes);
    if (nodes.isEmpty())
        return;
    auto* data = new QMimeData;
    NodeTransfer::Put(data, *categoryTree, nodes);
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

void MainWindow::actPasteExecute()
{
    if (QWidget* field = FocusedTextField()) {
        if (QLineEdit* edit = LineEditOf(field))
            edit->paste();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
            plain->paste();
        else if (auto* rich = qobject_cast<QTextEdit*>(field))
            rich->paste();
        return;
    }
    if (focusWidget() != categoryView || !MayPasteNodes())
        return;
    TreeNode* folder = categoryTree->FocusedNode();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    {
        // The copy event stores each pasted subtree; one transaction holds them all.
        CollectionUpdate transaction(*fCollection);
        TreeUpdate update(categoryTree);
        NodeTransfer::Insert(data, categoryTree, folder, AttachMode::amAddChildLast);
    }
    RepeatLastSearches();
    TotalLinks(categoryTree, fCollection->RootNode());
    vPVCategoryClick(categoryView);
}

void MainWindow::RepeatLastSearches()
{
    // Pasted bookmarks may match the text last searched; the Search result folder
    // then lists them too.
    const QString text = cbSearchText->currentText();
    if (fSearch && fSearch->LastSearchKind() == tSearchText && !text.trimmed().isEmpty())
        fSearch->FindSpecificText(text, tSearchText);
}
