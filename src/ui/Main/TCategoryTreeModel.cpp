/*
 * Adapts the category tree to Qt's item model: an index carries a pointer to its node, and a row
 * is a position in the parent's list of visible children. The tree owns the data; its signals pass
 * through the handlers here and become Qt's begin, end and dataChanged calls, while a click on a
 * check box is handed to the tree. Drags keep node ids and look the nodes up when the data is
 * asked for. Drops are only translated into a target node and an attach mode, and the OnDragOver
 * and OnDragDrop callbacks decide what happens.
 */
#include "ui/Main/TCategoryTreeModel.h"

#include "common/ColorValue.h"
#include "model/NodeTransfer.h"
#include "model/TreeHelpers.h"
#include "store/PVPB.h"
#include "ui/Main/DragMarker.h"
#include "ui/Main/TBookmarkListModel.h"
#include "ui/Main/TImageLists.h"
#include "ui/Main/TTagListWidget.h"

#include <QFont>
#include <QPointer>
#include <QTimer>
#include <QMimeData>

#include <algorithm>

namespace {

// A drag of tree nodes. This window's drop reads the tree's selection (the marker names
// the model that started the drag); another running copy of the program asks for the
// nodes themselves, which are streamed only then, from the nodes still there.
class TTreeDragData : public QMimeData
{
public:
    // Ids are kept instead of node pointers because a node may be deleted while the drag is still
    // under way.
    TTreeDragData(TVirtualTree* tree, QList<quint64> ids, const QByteArray& marker)
        : fTree(tree), fIds(std::move(ids))
    {
        setData(TCategoryTreeModel::TreeNodesMimeType(), marker);
    }

    // The node format has no stored data, so both this function and hasFormat must add it by hand;
    // otherwise a receiver would never ask for it.
    QStringList formats() const override { return QMimeData::formats() << TNodeTransfer::MimeType(); }
    bool hasFormat(const QString& type) const override
    {
        return type == TNodeTransfer::MimeType() || QMimeData::hasFormat(type);
    }

protected:
    QVariant retrieveData(const QString& type, QMetaType kind) const override
    {
        if (type != TNodeTransfer::MimeType())
            return QMimeData::retrieveData(type, kind);
        // The guarded pointer turns null when the tree is destroyed, and the drag then has no
        // nodes to offer.
        if (!fTree)
            return QVariant();
        QList<TVirtualNode*> nodes;
        // Ids whose nodes are gone are skipped, so fewer nodes may be packed than were dragged.
        for (const quint64 id : fIds)
            if (TVirtualNode* node = fTree->NodeById(id))
                nodes << node;
        return TNodeTransfer::Pack(*fTree, nodes);
    }

private:
    QPointer<TVirtualTree> fTree;
    QList<quint64> fIds;
};

} // namespace

TCategoryTreeModel::TCategoryTreeModel(TVirtualTree* tree, QObject* parent)
    : QAbstractItemModel(parent), fTree(tree)
{
    // Each announcement must arrive before the tree alters its visible lists and its partner
    // after, since Qt works out the affected indexes from the old state.
    connect(tree, &TVirtualTree::visibleRowsAboutToBeInserted, this,
            &TCategoryTreeModel::onRowsAboutToBeInserted);
    connect(tree, &TVirtualTree::visibleRowsInserted, this, &TCategoryTreeModel::endInsertRows);
    connect(tree, &TVirtualTree::visibleRowsAboutToBeRemoved, this,
            &TCategoryTreeModel::onRowsAboutToBeRemoved);
    connect(tree, &TVirtualTree::visibleRowsRemoved, this, &TCategoryTreeModel::endRemoveRows);
    connect(tree, &TVirtualTree::visibleRowsAboutToBeMoved, this, &TCategoryTreeModel::onRowsAboutToBeMoved);
    connect(tree, &TVirtualTree::visibleRowsMoved, this, &TCategoryTreeModel::endMoveRows);
    connect(tree, &TVirtualTree::aboutToReset, this, [this]() {
        // While the flag is set onNodeChanged stays silent, because rows must not be reported as
        // changed in the middle of a reset.
        fResetting = true;
        beginResetModel();
    });
    connect(tree, &TVirtualTree::resetDone, this, [this]() {
        fResetting = false;
        endResetModel();
    });
    connect(tree, &TVirtualTree::nodeChanged, this, &TCategoryTreeModel::onNodeChanged);
    // Many bookmarks may come or go in one command: the captions are refreshed once after it.
    connect(tree, &TVirtualTree::linkCountsChanged, this, [this]() {
        // The first signal starts the timer and the later ones return here, so 500 signals in one
        // command lead to one refresh.
        if (fCountsPending)
            return;
        fCountsPending = true;
        // A zero timer fires once control is back in the event loop. Passing this object as
        // context cancels the call if the model is destroyed first.
        QTimer::singleShot(0, this, [this]() {
            fCountsPending = false;
            RefreshCounts();
        });
    });
    connect(tree, &TVirtualTree::focusChanged, this, &TCategoryTreeModel::onFocusChanged);
    // The folder picture turns into the open one.
    connect(tree, &TVirtualTree::expandedChanged, this, &TCategoryTreeModel::onNodeChanged);
}

// No change signal is sent, so rows already on screen keep their old picture until they are next
// painted.
void TCategoryTreeModel::setFolderIcons(const QIcon& closed, const QIcon& open)
{
    fFolderIcon = closed;
    fFolderOpenIcon = open;
}

// The tree's root is not shown as a row; Qt's invalid index stands for it. Code that needs a real
// row uses nodeFromIndex, which gives null in that case.
TVirtualNode* TCategoryTreeModel::nodeOrRoot(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<TVirtualNode*>(index.internalPointer()) : fTree->RootNode();
}

TVirtualNode* TCategoryTreeModel::nodeFromIndex(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<TVirtualNode*>(index.internalPointer()) : nullptr;
}

QModelIndex TCategoryTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const TVirtualNode* p = nodeOrRoot(parent);
    if (column != 0 || row < 0 || row >= int(p->VisibleChildList().size()))
        return {};
    // The index holds a bare node pointer, so it must not be used after the node is deleted.
    return createIndex(row, 0, p->VisibleChildList()[size_t(row)]);
}

QModelIndex TCategoryTreeModel::indexFromNode(TVirtualNode* node) const
{
    if (!node || node == fTree->RootNode())
        return {};
    // Shown only when it and every ancestor up to the root are visible and attached.
    for (const TVirtualNode* n = node; n != fTree->RootNode(); n = n->Parent)
        if (!n || !n->Visible)
            return {};
    // The loop above ended at the root, so the parent exists here. The row is found by a linear
    // search, and parent() pays for it too, which matters in folders with many visible children.
    const auto& siblings = node->Parent->VisibleChildList();
    const auto it = std::find(siblings.begin(), siblings.end(), node);
    if (it == siblings.end())
        return {};
    return createIndex(int(it - siblings.begin()), 0, node);
}

QModelIndex TCategoryTreeModel::parent(const QModelIndex& child) const
{
    const TVirtualNode* node = nodeFromIndex(child);
    // A top-level node's parent is the unseen root, which views know as the invalid index.
    if (!node || !node->Parent || node->Parent == fTree->RootNode())
        return {};
    return indexFromNode(node->Parent);
}

int TCategoryTreeModel::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention only the first column has children.
    if (parent.column() > 0)
        return 0;
    return int(nodeOrRoot(parent)->VisibleChildList().size());
}

int TCategoryTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

// The root shows one number, the focused folder two, and other nodes their bare name. If UrlNumber
// gives 3 with true and 12 with false for a focused folder "Work", the caption is "Work ( 3 / 12
// )". The root is tested first, so it keeps its single number even when focused.
QString TCategoryTreeModel::Caption(const TVirtualNode* node) const
{
    const TMBookmarks* record = NodeRecord(node);
    if (!record)
        return {};
    const auto counts = [&record](const QString& numbers) {
        return record->Name() + QStringLiteral(" ( ") + numbers + QStringLiteral(" )");
    };
    if (oPinvault && node == oPinvault->RootNode())
        return counts(QString::number(UrlNumber(node, false))); // what TotalLinks counts, kept current
    if (node == fTree->FocusedNode() && !(oPinvault && oPinvault->IsEmptyNodes(node)))
        return counts(QString::number(UrlNumber(node, true)) + QStringLiteral(" / ") +
                      QString::number(UrlNumber(node, false)));
    return record->Name();
}

// The first match wins: special folder, browser node, icon of the tag, then the plain folder
// picture. The separator gets none.
QVariant TCategoryTreeModel::Decoration(const TVirtualNode* node, const TMBookmarks& record) const
{
    if (oPinvault) {
        if (node == oPinvault->Separator())
            return {};
        const std::pair<const TVirtualNode*, int> special[] = {
            {oPinvault->SearchResultNode(), 2},  {oPinvault->FavoriteNode(), 7},
            {oPinvault->DeadLinksNode(), 22},    {oPinvault->ReportsNode(), 38},
            {oPinvault->MostVisitedNode(), 39},  {oPinvault->TrashNode(), 45},
            {oPinvault->ClipboardCapture(), 33}, {oPinvault->Monitoring(), 40}};
        for (const auto& [folder, image] : special)
            if (node == folder)
                return TImageLists::Icon(TImageLists::ilIcons, image);
    }
    // The browser sections and their installed and portable nodes carry their picture's
    // index; the folders imported below them have none and look like any folder.
    if (record.BrowserID() >= 1 && record.BrowserID() <= 4 && record.ImageIndex() >= 0)
        return TImageLists::Icon(TImageLists::iml_browsers, record.ImageIndex());
    // A tag without an icon of its own falls through to the folder picture.
    if (record.Editable() && !record.Tag().trimmed().isEmpty())
        if (const QIcon tagIcon = fTagIcons.FirstWordIcon(record.Tag()); !tagIcon.isNull())
            return tagIcon;
    // If no open picture was set, an expanded folder keeps the closed one.
    return node->Expanded && !fFolderOpenIcon.isNull() ? fFolderOpenIcon : fFolderIcon;
}

QVariant TCategoryTreeModel::data(const QModelIndex& index, int role) const
{
    const TVirtualNode* node = nodeFromIndex(index);
    const TMBookmarks* record = NodeRecord(node);
    if (!record)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The bare name is given here, so the view's keyboard search is not disturbed by counts.
        // The delegate asks for CaptionRole to get them.
        return record->Name();
    case CaptionRole:
        return Caption(node);
    case Qt::DecorationRole:
        return Decoration(node, *record);
    case Qt::FontRole:
        if (record->Bold()) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::ForegroundRole: {
        const QColor color = ColorFromValue(record->Color());
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case Qt::CheckStateRole:
        // Only csCheckedNormal counts as checked. A node without a check box returns an empty
        // value, which tells the view to draw no box.
        if (node->fCheckType == TVirtualNode::ctCheckBox)
            return node->fCheckState == TVirtualNode::csCheckedNormal ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

bool TCategoryTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TVirtualNode* node = nodeFromIndex(index);
    // The check state is the only thing that can be written through the model; renaming by
    // EditRole is refused.
    if (!node || role != Qt::CheckStateRole || node->fCheckType != TVirtualNode::ctCheckBox)
        return false;
    // No dataChanged is emitted here; the row is refreshed through onNodeChanged when the tree
    // reports the change.
    fTree->SetCheckState(node, value.toInt() == Qt::Checked ? TVirtualNode::csCheckedNormal
                                                            : TVirtualNode::csUncheckedNormal);
    return true;
}

Qt::ItemFlags TCategoryTreeModel::flags(const QModelIndex& index) const
{
    const TVirtualNode* node = nodeFromIndex(index);
    const TMBookmarks* record = NodeRecord(node);
    if (!node)
        return Qt::NoItemFlags;
    // Every node takes drops as far as its flags go; the real decision falls in canDropMimeData.
    // Dragging is limited to editable records.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    if (record && record->Editable())
        f |= Qt::ItemIsDragEnabled;
    if (node->fCheckType == TVirtualNode::ctCheckBox)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

Qt::DropActions TCategoryTreeModel::supportedDragActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

Qt::DropActions TCategoryTreeModel::supportedDropActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

QStringList TCategoryTreeModel::mimeTypes() const
{
    // Besides the window's own drags, what browsers and other programs offer for links.
    return {TreeNodesMimeType(),
            TBookmarkListModel::ListItemsMimeType(),
            TNodeTransfer::MimeType(),
            TTagListWidget::ImageMimeType(),
            QStringLiteral("text/uri-list"),
            QStringLiteral("text/x-moz-url"),
            QStringLiteral("text/html"),
            QStringLiteral("text/plain")};
}

QMimeData* TCategoryTreeModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    QList<TVirtualNode*> nodes;
    for (const QModelIndex& index : indexes)
        if (TVirtualNode* node = nodeFromIndex(index); NodeRecord(node) && index.column() == 0)
            nodes << node;
    QList<quint64> ids;
    for (const TVirtualNode* node : TopMostNodes(fTree, nodes))
        ids << node->Id;
    return new TTreeDragData(fTree, ids, DragMarker(this));
}

bool TCategoryTreeModel::IsOwnDrag(const QMimeData* data) const
{
    return data && data->hasFormat(TreeNodesMimeType()) && data->data(TreeNodesMimeType()) == DragMarker(this);
}

// Qt passes row -1 for a drop onto an item, and otherwise the row before which to insert. With
// three visible rows, row 1 means before the second, row 3 means after the last, and -1 means
// first child of the parent.
TCategoryTreeModel::TDropPlace TCategoryTreeModel::DropPlace(int row, const QModelIndex& parent) const
{
    if (row < 0)
        return {nodeFromIndex(parent), TVTNodeAttachMode::amAddChildFirst};
    const auto& rows = nodeOrRoot(parent)->VisibleChildList();
    // With no visible row to stand beside, the node can only become a child of the parent.
    if (rows.empty())
        return {nodeFromIndex(parent), TVTNodeAttachMode::amAddChildFirst};
    if (size_t(row) < rows.size())
        return {rows[size_t(row)], TVTNodeAttachMode::amInsertBefore};
    return {rows.back(), TVTNodeAttachMode::amInsertAfter};
}

bool TCategoryTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                         const QModelIndex& parent) const
{
    const TDropPlace place = DropPlace(row, parent);
    // The target is null for a drop on the empty area, which is refused. Nothing is accepted
    // either until the callback has been set.
    return place.Target && OnDragOver && OnDragOver(data, action, place.Target, place.Mode);
}

bool TCategoryTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                      const QModelIndex& parent)
{
    const TDropPlace place = DropPlace(row, parent);
    return place.Target && OnDragDrop && OnDragDrop(data, action, place.Target, place.Mode);
}

QModelIndex TCategoryTreeModel::parentIndex(TVirtualNode* parent) const
{
    // An invalid index means the root, but indexFromNode also returns one for a hidden parent. The
    // tree must therefore signal rows only below shown parents, or they would be announced at the
    // top level.
    return parent == fTree->RootNode() ? QModelIndex() : indexFromNode(parent);
}

void TCategoryTreeModel::onRowsAboutToBeInserted(TVirtualNode* parent, int row)
{
    beginInsertRows(parentIndex(parent), row, row);
}

void TCategoryTreeModel::onRowsAboutToBeRemoved(TVirtualNode* parent, int row)
{
    beginRemoveRows(parentIndex(parent), row, row);
}

// The destination row is counted before the node is taken out, as beginMoveRows expects: moving
// row 1 behind row 3 of the same parent needs destination 4.
void TCategoryTreeModel::onRowsAboutToBeMoved(TVirtualNode* sourceParent, int sourceRow,
                                              TVirtualNode* destinationParent, int destinationRow)
{
    // The tree announces no move a view would refuse (into the moved subtree, or onto
    // the row the node already has).
    [[maybe_unused]] const bool moving = beginMoveRows(parentIndex(sourceParent), sourceRow, sourceRow,
                                                       parentIndex(destinationParent), destinationRow);
    // The assertion disappears from release builds, hence the maybe_unused mark above. The
    // matching endMoveRows follows in either case, so a refused move must not get this far.
    Q_ASSERT(moving);
}

void TCategoryTreeModel::onNodeChanged(TVirtualNode* node)
{
    if (fResetting)
        return; // the reset shows it anew
    // Null, the root and hidden nodes all give an invalid index, so callers may pass them freely.
    const QModelIndex index = indexFromNode(node);
    if (index.isValid())
        Q_EMIT dataChanged(index, index);
}

void TCategoryTreeModel::onFocusChanged(TVirtualNode* node)
{
    // The caption that showed counts loses them, the new focus gains them.
    if (TVirtualNode* previous = fTree->NodeById(fShownFocusId))
        onNodeChanged(previous);
    fShownFocusId = node ? node->Id : 0;
    onNodeChanged(node);
}

void TCategoryTreeModel::RefreshCounts()
{
    // Only the focused node and the root have counts in their captions, so no other row needs a
    // refresh.
    onNodeChanged(fTree->FocusedNode());
    if (oPinvault)
        onNodeChanged(oPinvault->RootNode());
}
