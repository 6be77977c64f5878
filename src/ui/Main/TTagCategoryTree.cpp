/*
 * Lets the user arrange tags in a tree of categories, filled by Assign and written back by
 * AssignTo. Each item stores whether it is a category or a tag, and the drop rules rest on that
 * flag. Items dragged within the tree are moved by MoveSelectionInto, while tags from a tag list
 * take Qt's usual path to dropMimeData, which creates new items.
 */
#include "ui/Main/TTagCategoryTree.h"

#include "search/TagCategories.h"
#include "ui/Main/TTagListWidget.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include <utility>
#include <vector>

TTagCategoryTree::TTagCategoryTree(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderLabels({QStringLiteral("Category")});
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setSortingEnabled(true);
    sortByColumn(0, Qt::AscendingOrder);
}

bool TTagCategoryTree::IsCategory(const QTreeWidgetItem* item)
{
    // A null item and one without the stored flag both count as no category.
    return item && item->data(0, Qt::UserRole).toBool();
}

QTreeWidgetItem* TTagCategoryTree::AddNode(QTreeWidgetItem* parent, const QString& name, bool category)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, name);
    item->setData(0, Qt::UserRole, category);
    // Only items below the root can be renamed.
    if (parent)
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    return item;
}

void TTagCategoryTree::Assign(const TTagCategories& categories)
{
    clear();
    QTreeWidgetItem* root = AddNode(nullptr, categories.Root().Name, true);
    std::vector<std::pair<const TTagCategories::TNode*, QTreeWidgetItem*>> stack{{&categories.Root(), root}};
    while (!stack.empty()) {
        const auto [node, item] = stack.back();
        stack.pop_back();
        // All children of a node are added here in their source order; the stack affects only
        // which branch is filled next.
        for (const auto& child : node->Children)
            stack.emplace_back(child.get(), AddNode(item, child->Name, child->Category));
    }
    root->setExpanded(true);
}

void TTagCategoryTree::AssignTo(TTagCategories& categories) const
{
    categories.Clear();
    if (!RootItem())
        return;
    // The walk starts at the root's children, so the root's own text and flag are not written
    // back.
    std::vector<std::pair<const QTreeWidgetItem*, TTagCategories::TNode*>> stack{
        {RootItem(), &categories.Root()}};
    while (!stack.empty()) {
        const auto [item, node] = stack.back();
        stack.pop_back();
        for (int i = 0; i < item->childCount(); ++i) {
            const QTreeWidgetItem* child = item->child(i);
            stack.emplace_back(child, node->Add(child->text(0), IsCategory(child)));
        }
    }
}

// A category stands for all tags below it, a tag for itself, with blank names left out. Duplicates
// stay: a category passed together with one of its tags lists that tag twice.
QStringList TTagCategoryTree::TagsOf(const QList<QTreeWidgetItem*>& items)
{
    QStringList tags;
    for (const QTreeWidgetItem* top : items) {
        // Depth first in tree order: children are pushed last to first.
        std::vector<const QTreeWidgetItem*> stack{top};
        while (!stack.empty()) {
            const QTreeWidgetItem* item = stack.back();
            stack.pop_back();
            if (!IsCategory(item)) {
                if (!item->text(0).trimmed().isEmpty())
                    tags << item->text(0).trimmed();
                continue;
            }
            for (int i = item->childCount() - 1; i >= 0; --i)
                stack.push_back(item->child(i));
        }
    }
    return tags;
}

QStringList TTagCategoryTree::mimeTypes() const
{
    return {TTagListWidget::MimeType()};
}

QMimeData* TTagCategoryTree::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    return TTagListWidget::TagsMimeData(TagsOf(items));
}

QList<QTreeWidgetItem*> TTagCategoryTree::topMostSelected() const
{
    QList<QTreeWidgetItem*> items;
    // Tree order: a pre-order walk, skipping the branch below an item once it is taken.
    std::vector<QTreeWidgetItem*> stack;
    // Pushing last to first makes the first item come off the stack first.
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        stack.push_back(topLevelItem(i));
    while (!stack.empty()) {
        QTreeWidgetItem* item = stack.back();
        stack.pop_back();
        if (item->isSelected()) {
            items << item;
            continue;
        }
        for (int i = item->childCount() - 1; i >= 0; --i)
            stack.push_back(item->child(i));
    }
    return items;
}

bool TTagCategoryTree::AcceptsMoveInto(const QTreeWidgetItem* target) const
{
    if (!IsCategory(target))
        return false;
    const QList<QTreeWidgetItem*> items = topMostSelected();
    if (items.isEmpty())
        return false;
    // Climbing from the target finds a moved item above it. Moving A into its child B visits B,
    // then A, which is being moved, so the drop is refused.
    for (const QTreeWidgetItem* up = target; up; up = up->parent())
        if (items.contains(up))
            return false; // onto itself or into its own branch
    // The root stays the only top item.
    return !items.contains(RootItem());
}

bool TTagCategoryTree::MoveSelectionInto(QTreeWidgetItem* target)
{
    if (!AcceptsMoveInto(target))
        return false;
    const QList<QTreeWidgetItem*> items = topMostSelected();
    // A, B and C go in as C, B, A, each at position 0, so before any sorting they stand in their
    // old order.
    for (int i = int(items.size()) - 1; i >= 0; --i) {
        QTreeWidgetItem* item = items[i];
        // The parent cannot be null, because AcceptsMoveInto has refused the root, the only top
        // item.
        QTreeWidgetItem* from = item->parent();
        // The item must be detached first, since insertChild ignores one that still has a parent.
        // takeChild does not delete it, and the target then owns it.
        from->takeChild(from->indexOfChild(item));
        target->insertChild(0, item);
        // An item loses its selection when taken out of the tree, so it is selected again.
        item->setSelected(true);
    }
    target->setExpanded(true);
    return true;
}

void TTagCategoryTree::dragMoveEvent(QDragMoveEvent* event)
{
    // Tags arrive from the tag lists only, and only onto a category; items of the tree
    // itself move into a category outside their own branch.
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    // A drag from another program has a null source, which the cast turns into a refusal.
    const bool fromList = qobject_cast<TTagListWidget*>(event->source()) != nullptr;
    const bool accepted = event->source() == this ? AcceptsMoveInto(target) : fromList && IsCategory(target);
    if (!accepted) {
        event->ignore();
        return;
    }
    // The base class still has to run for accepted moves, as it handles the drop indicator and
    // scrolling at the edges.
    QTreeWidget::dragMoveEvent(event);
}

void TTagCategoryTree::dropEvent(QDropEvent* event)
{
    if (event->source() != this) {
        QTreeWidget::dropEvent(event);
        return;
    }
    // Taken here, not by the view, which would drop copies of the tags and, on a move,
    // remove the originals afterwards.
    if (MoveSelectionInto(itemAt(event->position().toPoint()))) {
        // Copy is reported although the items were moved, because the view deletes its selected
        // items after a drag that ends as a move, and those are the items just placed.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

bool TTagCategoryTree::dropMimeData(QTreeWidgetItem* parent, int, const QMimeData* data, Qt::DropAction)
{
    const QStringList tags = TTagListWidget::TagsOf(data);
    // The parent is null for a drop beside the items, and IsCategory refuses that as well.
    if (!IsCategory(parent) || tags.isEmpty())
        return false;
    for (const QString& tag : tags)
        AddNode(parent, tag, false);
    parent->setExpanded(true);
    // Sent once for the whole drop, after the last tag is in place.
    Q_EMIT tagsDropped();
    return true;
}

Qt::DropActions TTagCategoryTree::supportedDropActions() const
{
    return Qt::CopyAction;
}
