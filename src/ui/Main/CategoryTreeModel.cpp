/*
 * Presents a CategoryTree to Qt's item views as a one-column model in which only visible nodes are
 * rows, numbered by their place in the parent's visible child list. The tree owns the structure
 * and the model follows it: paired signals before and after a change become Qt's begin and end
 * calls, and single-node signals become dataChanged. An index carries its TreeNode pointer, which
 * the lookups read back. Drags leave as node ids, while drops are turned into a target node and an
 * attach mode and handed to the OnDragOver and OnDragDrop callbacks.
 */
#include "ui/Main/CategoryTreeModel.h"

#include "common/ColorValue.h"
#include "model/NodeTransfer.h"
#include "model/TreeHelpers.h"
#include "store/BookmarkCollection.h"
#include "ui/Main/DragMarker.h"
#include "ui/Main/BookmarkListModel.h"
#include "ui/ImageLists.h"
#include "ui/Main/TagListWidget.h"

#include <QFont>
#include <QPointer>
#include <QTimer>
#include <QMimeData>

#include <algorithm>

namespace {

// A drag of tree nodes. This window's drop reads the tree's selection (the marker names
// the model that started the drag); another running copy of the program asks for the
// nodes themselves, which are streamed only then, from the nodes still there.
class TreeDragData : public QMimeData
{
public:
    TreeDragData(CategoryTree* tree, QList<quint64> ids, const QByteArray& marker)
        : fTree(tree), fIds(std::move(ids))
    {
        setData(CategoryTreeModel::TreeNodesMimeType(), marker);
    }

    // The streamed format is advertised here and in hasFormat without any stored data behind it;
    // both must name it, since a drop target may ask either one before it fetches the data.
    QStringList formats() const override { return QMimeData::formats() << NodeTransfer::MimeType(); }
    bool hasFormat(const QString& type) const override
    {
        return type == NodeTransfer::MimeType() || QMimeData::hasFormat(type);
    }

protected:
    QVariant retrieveData(const QString& type, QMetaType kind) const override
    {
        if (type != NodeTransfer::MimeType())
            return QMimeData::retrieveData(type, kind);
        // The drag data can outlive the tree, in which case the QPointer is null and the answer is
        // empty.
        if (!fTree)
            return QVariant();
        QList<TreeNode*> nodes;
        // An id whose node has been deleted since the drag began finds nothing and is left out.
        for (const quint64 id : fIds)
            if (TreeNode* node = fTree->NodeById(id))
                nodes << node;
        return NodeTransfer::Pack(*fTree, nodes);
    }

private:
    QPointer<CategoryTree> fTree;
    QList<quint64> fIds;
};

} // namespace

CategoryTreeModel::CategoryTreeModel(CategoryTree* tree, QObject* parent)
    : QAbstractItemModel(parent), fTree(tree)
{
    // Qt needs each begin call before the tree changes and its end call after, so these signals
    // must arrive in pairs and directly, not queued.
    connect(tree, &CategoryTree::visibleRowsAboutToBeInserted, this,
            &CategoryTreeModel::onRowsAboutToBeInserted);
    connect(tree, &CategoryTree::visibleRowsInserted, this, &CategoryTreeModel::endInsertRows);
    connect(tree, &CategoryTree::visibleRowsAboutToBeRemoved, this,
            &CategoryTreeModel::onRowsAboutToBeRemoved);
    connect(tree, &CategoryTree::visibleRowsRemoved, this, &CategoryTreeModel::endRemoveRows);
    connect(tree, &CategoryTree::visibleRowsAboutToBeMoved, this, &CategoryTreeModel::onRowsAboutToBeMoved);
    connect(tree, &CategoryTree::visibleRowsMoved, this, &CategoryTreeModel::endMoveRows);
    connect(tree, &CategoryTree::aboutToReset, this, [this]() {
        // Set before beginResetModel and cleared before endResetModel, so node changes are ignored
        // while the tree is being rebuilt but count again once the views read the new rows.
        fResetting = true;
        beginResetModel();
    });
    connect(tree, &CategoryTree::resetDone, this, [this]() {
        fResetting = false;
        endResetModel();
    });
    connect(tree, &CategoryTree::nodeChanged, this, &CategoryTreeModel::onNodeChanged);
    // Many bookmarks may come or go in one command: the captions are refreshed once after it.
    connect(tree, &CategoryTree::linkCountsChanged, this, [this]() {
        if (fCountsPending)
            return;
        fCountsPending = true;
        // A zero timer fires when control is back in the event loop, so a hundred count changes in
        // one command cost one refresh. With this model as its context, the call is dropped if the
        // model is destroyed first.
        QTimer::singleShot(0, this, [this]() {
            fCountsPending = false;
            RefreshCounts();
        });
    });
    connect(tree, &CategoryTree::focusChanged, this, &CategoryTreeModel::onFocusChanged);
    // The folder picture turns into the open one.
    connect(tree, &CategoryTree::expandedChanged, this, &CategoryTreeModel::onNodeChanged);
}

void CategoryTreeModel::setFolderIcons(const QIcon& closed, const QIcon& open)
{
    // No row is repainted here; the icons show when a view next asks for a decoration.
    fFolderIcon = closed;
    fFolderOpenIcon = open;
}

TreeNode* CategoryTreeModel::nodeOrRoot(const QModelIndex& index) const
{
    // An invalid index stands for the invisible root in Qt's structure calls, whereas
    // nodeFromIndex answers null for it, so that callers asking about a row can tell that there is
    // none.
    return index.isValid() ? static_cast<TreeNode*>(index.internalPointer()) : fTree->RootNode();
}

TreeNode* CategoryTreeModel::nodeFromIndex(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<TreeNode*>(index.internalPointer()) : nullptr;
}

QModelIndex CategoryTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    // Rows count visible children only: with children A, B and C and B hidden, row 1 is C.
    const TreeNode* p = nodeOrRoot(parent);
    if (column != 0 || row < 0 || row >= int(p->VisibleChildList().size()))
        return {};
    return createIndex(row, 0, p->VisibleChildList()[size_t(row)]);
}

QModelIndex CategoryTreeModel::indexFromNode(TreeNode* node) const
{
    if (!node || node == fTree->RootNode())
        return {};
    // Shown only when it and every ancestor up to the root are visible and attached.
    for (const TreeNode* n = node; n != fTree->RootNode(); n = n->Parent)
        if (!n || !n->Visible)
            return {};
    // The row is searched for on each call rather than stored in the node, so it stays right after
    // siblings come, go or are hidden.
    const auto& siblings = node->Parent->VisibleChildList();
    const auto it = std::find(siblings.begin(), siblings.end(), node);
    if (it == siblings.end())
        return {};
    return createIndex(int(it - siblings.begin()), 0, node);
}

QModelIndex CategoryTreeModel::parent(const QModelIndex& child) const
{
    const TreeNode* node = nodeFromIndex(child);
    // The root has no index, so its children report an invalid parent and appear as top-level
    // rows.
    if (!node || !node->Parent || node->Parent == fTree->RootNode())
        return {};
    return indexFromNode(node->Parent);
}

int CategoryTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    return int(nodeOrRoot(parent)->VisibleChildList().size());
}

int CategoryTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QString CategoryTreeModel::Caption(const TreeNode* node) const
{
    // The collection's root shows its one total even when it has the focus, because it is tested
    // first. Another focused node shows two numbers, for example "News ( 3 / 12 )" when UrlNumber
    // gives 3 with true and 12 with false. Nodes for which IsEmptyNodes holds, and those without
    // focus, show the name alone.
    const BookmarkRecord* record = NodeRecord(node);
    if (!record)
        return {};
    const auto counts = [&record](const QString& numbers) {
        return record->Name() + QStringLiteral(" ( ") + numbers + QStringLiteral(" )");
    };
    if (fCollection && node == fCollection->RootNode())
        return counts(QString::number(UrlNumber(node, false))); // what TotalLinks counts, kept current
    if (node == fTree->FocusedNode() && !(fCollection && fCollection->IsEmptyNodes(node)))
        return counts(QString::number(UrlNumber(node, true)) + QStringLiteral(" / ") +
                      QString::number(UrlNumber(node, false)));
    return record->Name();
}

QVariant CategoryTreeModel::Decoration(const TreeNode* node, const BookmarkRecord& record) const
{
    // The first match wins: the collection's own folders, then a browser picture, then the icon of
    // a tag, then the folder picture.
    if (fCollection) {
        if (node == fCollection->Separator())
            return {};
        const std::pair<const TreeNode*, int> special[] = {
            {fCollection->SearchResultNode(), 2},  {fCollection->FavoriteNode(), 7},
            {fCollection->DeadLinksNode(), 22},    {fCollection->ReportsNode(), 38},
            {fCollection->MostVisitedNode(), 39},  {fCollection->TrashNode(), 45},
            {fCollection->clipboardCapture(), 33}, {fCollection->Monitoring(), 40}};
        for (const auto& [folder, image] : special)
            if (node == folder)
                return ImageLists::Icon(ImageLists::ilIcons, image);
    }
    // The browser sections and their installed and portable nodes carry their picture's
    // index; the folders imported below them have none and look like any folder.
    if (record.BrowserID() >= 1 && record.BrowserID() <= 4 && record.ImageIndex() >= 0)
        return ImageLists::Icon(ImageLists::iml_browsers, record.ImageIndex());
    // A tag whose first word yields no icon falls through to the folder picture.
    if (record.Editable() && !record.Tag().trimmed().isEmpty())
        if (const QIcon tagIcon = fTagIcons.FirstWordIcon(record.Tag()); !tagIcon.isNull())
            return tagIcon;
    // Until an open picture is set, expanded folders keep the closed one.
    return node->Expanded && !fFolderOpenIcon.isNull() ? fFolderOpenIcon : fFolderIcon;
}

QVariant CategoryTreeModel::data(const QModelIndex& index, int role) const
{
    const TreeNode* node = nodeFromIndex(index);
    const BookmarkRecord* record = NodeRecord(node);
    if (!record)
        return {};
    switch (role) {
    // Both roles give the name without counts; the counted caption has a role of its own, which
    // the delegate reads.
    case Qt::DisplayRole:
    case Qt::EditRole:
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
        // A colour value that converts to no valid colour gives an empty answer, which leaves the
        // text in the view's own colour.
        const QColor color = ColorFromValue(record->Color());
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case Qt::CheckStateRole:
        // An empty answer means that no box is drawn, so nodes of other check types must not
        // report Unchecked. Any state but csCheckedNormal shows as unchecked.
        if (node->fCheckType == TreeNode::ctCheckBox)
            return node->fCheckState == TreeNode::csCheckedNormal ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

bool CategoryTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TreeNode* node = nodeFromIndex(index);
    // The check state is the one thing a view can change through the model; names are refused
    // here, and flags never offers an item as editable.
    if (!node || role != Qt::CheckStateRole || node->fCheckType != TreeNode::ctCheckBox)
        return false;
    fTree->SetCheckState(node, value.toInt() == Qt::Checked ? TreeNode::csCheckedNormal
                                                            : TreeNode::csUncheckedNormal);
    return true;
}

Qt::ItemFlags CategoryTreeModel::flags(const QModelIndex& index) const
{
    const TreeNode* node = nodeFromIndex(index);
    const BookmarkRecord* record = NodeRecord(node);
    if (!node)
        return Qt::NoItemFlags;
    // Every node accepts drops as far as its flags go; whether a particular drop is allowed is
    // decided in canDropMimeData. Dragging needs an editable record.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    if (record && record->Editable())
        f |= Qt::ItemIsDragEnabled;
    if (node->fCheckType == TreeNode::ctCheckBox)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

Qt::DropActions CategoryTreeModel::supportedDragActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

Qt::DropActions CategoryTreeModel::supportedDropActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

QStringList CategoryTreeModel::mimeTypes() const
{
    // Besides the window's own drags, what browsers and other programs offer for links.
    return {TreeNodesMimeType(),
            BookmarkListModel::ListItemsMimeType(),
            NodeTransfer::MimeType(),
            TagListWidget::ImageMimeType(),
            QStringLiteral("text/uri-list"),
            QStringLiteral("text/x-moz-url"),
            QStringLiteral("text/html"),
            QStringLiteral("text/plain")};
}

QMimeData* CategoryTreeModel::mimeData(const QModelIndexList& indexes) const
{
    // Qt starts no drag when it gets null.
    if (indexes.isEmpty())
        return nullptr;
    QList<TreeNode*> nodes;
    for (const QModelIndex& index : indexes)
        if (TreeNode* node = nodeFromIndex(index); NodeRecord(node) && index.column() == 0)
            nodes << node;
    // Ids are kept instead of pointers because a node may be deleted before the drop target asks
    // for the data.
    QList<quint64> ids;
    for (const TreeNode* node : TopMostNodes(fTree, nodes))
        ids << node->Id;
    return new TreeDragData(fTree, ids, DragMarker(this));
}

bool CategoryTreeModel::IsOwnDrag(const QMimeData* data) const
{
    // Another model's drag has the same format but a different marker, so the format alone is not
    // enough.
    return data && data->hasFormat(TreeNodesMimeType()) && data->data(TreeNodesMimeType()) == DragMarker(this);
}

CategoryTreeModel::DropPlace CategoryTreeModel::dropPlace(int row, const QModelIndex& parent) const
{
    // Qt passes row -1 for a drop onto an item, and otherwise the row the drop falls before. With
    // three visible children, row 1 means before the second, row 3 means after the third, and -1
    // means first child of the parent itself. A drop on the empty area has an invalid parent and
    // so a null target, which both callers refuse.
    if (row < 0)
        return {nodeFromIndex(parent), AttachMode::amAddChildFirst};
    const auto& rows = nodeOrRoot(parent)->VisibleChildList();
    if (rows.empty())
        return {nodeFromIndex(parent), AttachMode::amAddChildFirst};
    if (size_t(row) < rows.size())
        return {rows[size_t(row)], AttachMode::amInsertBefore};
    return {rows.back(), AttachMode::amInsertAfter};
}

bool CategoryTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                         const QModelIndex& parent) const
{
    const DropPlace place = dropPlace(row, parent);
    // While no callback is set, all drops are refused.
    return place.Target && OnDragOver && OnDragOver(data, action, place.Target, place.Mode);
}

bool CategoryTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                      const QModelIndex& parent)
{
    const DropPlace place = dropPlace(row, parent);
    return place.Target && OnDragDrop && OnDragDrop(data, action, place.Target, place.Mode);
}

QModelIndex CategoryTreeModel::parentIndex(TreeNode* parent) const
{
    // Qt reads an invalid index as the top level. A parent that is not shown would also give one,
    // so the tree must announce only rows whose parent is shown.
    return parent == fTree->RootNode() ? QModelIndex() : indexFromNode(parent);
}

void CategoryTreeModel::onRowsAboutToBeInserted(TreeNode* parent, int row)
{
    // First and last row are the same because the tree announces one row at a time.
    beginInsertRows(parentIndex(parent), row, row);
}

void CategoryTreeModel::onRowsAboutToBeRemoved(TreeNode* parent, int row)
{
    // This must run while the node is still in the visible list, since views may look up the row
    // before it goes.
    beginRemoveRows(parentIndex(parent), row, row);
}

void CategoryTreeModel::onRowsAboutToBeMoved(TreeNode* sourceParent, int sourceRow,
                                              TreeNode* destinationParent, int destinationRow)
{
    // The tree announces no move a view would refuse (into the moved subtree, or onto
    // the row the node already has).
    [[maybe_unused]] const bool moving = beginMoveRows(parentIndex(sourceParent), sourceRow, sourceRow,
                                                       parentIndex(destinationParent), destinationRow);
    Q_ASSERT(moving);
}

void CategoryTreeModel::onNodeChanged(TreeNode* node)
{
    if (fResetting)
        return; // the reset shows it anew
    // Null, the root and nodes that are hidden or lie below a hidden one have no index, so callers
    // may pass them freely and nothing is emitted.
    const QModelIndex index = indexFromNode(node);
    if (index.isValid())
        Q_EMIT dataChanged(index, index);
}

void CategoryTreeModel::onFocusChanged(TreeNode* node)
{
    // The caption that showed counts loses them, the new focus gains them.
    if (TreeNode* previous = fTree->NodeById(fShownFocusId))
        onNodeChanged(previous);
    // The id is remembered, not the pointer, because the previous focus may be deleted before the
    // next change; NodeById then finds nothing to refresh. Zero stands for no focus.
    fShownFocusId = node ? node->Id : 0;
    onNodeChanged(node);
}

void CategoryTreeModel::RefreshCounts()
{
    // Only the focused node and the collection's root show counts, so these two rows are enough
    // however many folders changed.
    onNodeChanged(fTree->FocusedNode());
    if (fCollection)
        onNodeChanged(fCollection->RootNode());
}
