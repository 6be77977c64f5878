// The main window and the system clipboard: links copied anywhere captured into the
// Clipboard folder, and "Copy" and "Paste" of tree nodes and of text in edit boxes.
#include "ui/Main/TfMain.h"

#include "browsers/ClipboardCapture.h"
#include "model/BookmarkList.h"
#include "model/NodeTransfer.h"
#include "model/TreeHelpers.h"
#include "model/VirtualTree.h"
#include "search/BookmarkSearch.h"
#include "store/PVPB.h"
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
bool InBrowserSection(const TMBookmarks& record)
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

void TfMain::WireClipboardCommands()
{
    fClipboardCapture = new TClipboardCapture(vPVCategory, this);
    // Every program hears the clipboard change for itself here; there is no chain of
    // viewers to pass the notice along, so nothing else has to happen for the others.
    // The selection (middle-button pasting) is no copy the user made: it is not watched.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TfMain::WMDrawClipBoard);
    connect(Action(QStringLiteral("aCopy")), &QAction::triggered, this, &TfMain::actCopyExecute);
    connect(Action(QStringLiteral("aPaste")), &QAction::triggered, this, &TfMain::actPasteExecute);
    // Whether "Paste" is offered follows what the clipboard holds.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TfMain::ScheduleUpdateActions);
    SetBuilt(QStringLiteral("aCopy"));
    SetBuilt(QStringLiteral("aPaste"));
    WireDrops();
}

void TfMain::WMDrawClipBoard()
{
    if (fClosing || !oPinvault || vPVCategory->IsDestroying())
        return;
    TVirtualNode* folder = oPinvault->ClipboardCapture();
    if (!folder || folder->fCheckState != TVirtualNode::csCheckedNormal)
        return;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    TVirtualNode* node = fClipboardCapture->Capture(data, folder, oPinvault->BrowserClipboardID());
    if (!node)
        return;
    // A listed Clipboard folder shows the new link at once.
    if (vPVCategory->FocusedNode() == folder)
        LoadCategoryBookmarks(folder);
    if (WebInfoRunner())
        WebInfoRunner()->FetchTitle(node);
}

QWidget* TfMain::FocusedTextField() const
{
    QWidget* focused = focusWidget();
    if (LineEditOf(focused) || qobject_cast<QPlainTextEdit*>(focused) || qobject_cast<QTextEdit*>(focused))
        return focused;
    // An editable combo box hands the keyboard to its line edit.
    if (focused && qobject_cast<QComboBox*>(focused->parentWidget()))
        return focused;
    return nullptr;
}

bool TfMain::MayPasteNodes() const
{
    const TVirtualNode* node = vPVCategory->FocusedNode();
    const TMBookmarks* record = NodeRecord(node);
    if (!oPinvault || !record || !record->Folder() || ReservedNode(node) || InBrowserSection(*record))
        return false;
    return TNodeTransfer::Offers(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard));
}

void TfMain::UpdateClipboardActions()
{
    const bool text = FocusedTextField() != nullptr;
    const bool tree = focusWidget() == vPVCategoryView;
    bool copy = text;
    if (tree)
        copy = NodeRecord(vPVCategory->FocusedNode()) != nullptr;
    else if (ListFocused())
        copy = elBookmarks->Item(elBookmarks->FocusedIndex()) != nullptr;
    Action(QStringLiteral("aCopy"))->setEnabled(copy);
    Action(QStringLiteral("aPaste"))->setEnabled(text || (tree && MayPasteNodes()));
}

void TfMain::actCopyExecute()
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
    QList<TVirtualNode*> nodes;
    if (focusWidget() == vPVCategoryView) {
        for (TVirtualNode* node : vPVCategory->GetSortedSelection())
            if (NodeRecord(node))
                nodes << node;
    } else if (ListFocused()) {
        for (int i : elBookmarks->SelectedIndexes())
            if (TVirtualNode* node = elBookmarks->Node(i); NodeRecord(node))
                nodes << node;
    }
    nodes = TopMostNodes(vPVCategory, nodes);
    if (nodes.isEmpty())
        return;
    auto* data = new QMimeData;
    TNodeTransfer::Put(data, *vPVCategory, nodes);
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

void TfMain::actPasteExecute()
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
    if (focusWidget() != vPVCategoryView || !MayPasteNodes())
        return;
    TVirtualNode* folder = vPVCategory->FocusedNode();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    {
        // The copy event stores each pasted subtree; one transaction holds them all.
        TPinvaultUpdate transaction(oPinvault);
        TTreeUpdate update(vPVCategory);
        TNodeTransfer::Insert(data, vPVCategory, folder, TVTNodeAttachMode::amAddChildLast);
    }
    RepeatLastSearches();
    TotalLinks(oPinvault->RootNode());
    vPVCategoryClick(vPVCategoryView);
}

void TfMain::RepeatLastSearches()
{
    // Pasted bookmarks may match the text last searched; the Search result folder
    // then lists them too.
    const QString text = cbSearchText->currentText();
    if (fSearch && fSearch->LastSearchKind() == tSearchText && !text.trimmed().isEmpty())
        fSearch->FindSpecificText(text, tSearchText);
}
