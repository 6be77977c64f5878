/*
 * Shows tag categories as an editable tree and handles drags of tags into, out of and within it.
 * Assign fills the tree from a TagCategories and AssignTo writes it back; in between the items
 * hold the data, the caption in column 0 and the category flag under Qt::UserRole. Tags from a
 * list pass dragMoveEvent, then dropEvent, which leaves them to the base class and so to
 * dropMimeData. A drag of the tree's own items ends in dropEvent too, but there MoveSelectionInto
 * moves the items themselves.
 */
#include "ui/Main/TagCategoryTree.h"

#include "search/TagCategories.h"
#include "ui/Main/TagListWidget.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include <utility>
#include <vector>

TagCategoryTree::TagCategoryTree(QWidget* parent) : QTreeWidget(parent)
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

bool TagCategoryTree::IsCategory(const QTreeWidgetItem* item)
{
    return item && item->data(0, Qt::UserRole).toBool();
}

QTreeWidgetItem* TagCategoryTree::AddNode(QTreeWidgetItem* parent, const QString& name, bool category)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, name);
    item->setData(0, Qt::UserRole, category);
    // Only an item with a parent can be renamed: the top item keeps the caption it was given.
    if (parent)
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    return item;
}

void TagCategoryTree::Assign(const TagCategories& categories)
{
    clear();
    QTreeWidgetItem* root = AddNode(nullptr, categories.Root().Name, true);
    // Each child is hung under its parent item before it is pushed, so the last-in, first-out
    // visits do not change the shape of the tree. The raw node pointers hold because categories is
    // not altered meanwhile.
    std::vector<std::pair<const TagCategories::TNode*, QTreeWidgetItem*>> stack{{&categories.Root(), root}};
    while (!stack.empty()) {
        const auto [node, item] = stack.back();
        stack.pop_back();
        for (const auto& child : node->Children)
            stack.emplace_back(child.get(), AddNode(item, child->Name, child->Category));
    }
    root->setExpanded(true);
}

void TagCategoryTree::AssignTo(TagCategories& categories) const
{
    // Cleared first, so a tree without a top item gives empty categories. The top item's own
    // caption is not copied, only what lies below it.
    categories.Clear();
    if (!RootItem())
        return;
    std::vector<std::pair<const QTreeWidgetItem*, TagCategories::TNode*>> stack{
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

QStringList TagCategoryTree::TagsOf(const QList<QTreeWidgetItem*>& items)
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

QStringList TagCategoryTree::mimeTypes() const
{
    return {TagListWidget::MimeType()};
}

QMimeData* TagCategoryTree::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    return TagListWidget::TagsMimeData(TagsOf(items));
}

// Moving a category carries its branch along, so a selected item below it must not be moved by
// itself: with "Animals" and its "cat" both selected, only "Animals" is returned and "cat" stays
// inside it.
QList<QTreeWidgetItem*> TagCategoryTree::topMostSelected() const
{
    QList<QTreeWidgetItem*> items;
    // Tree order: a pre-order walk, skipping the branch below an item once it is taken.
    std::vector<QTreeWidgetItem*> stack;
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

bool TagCategoryTree::AcceptsMoveInto(const QTreeWidgetItem* target) const
{
    if (!IsCategory(target))
        return false;
    const QList<QTreeWidgetItem*> items = topMostSelected();
    if (items.isEmpty())
        return false;
    // Climbs from the target to the top. With "Animals" selected and "Wild" directly inside it as
    // the target, the second step meets "Animals" and refuses; the move would hang the branch
    // below itself.
    for (const QTreeWidgetItem* up = target; up; up = up->parent())
        if (items.contains(up))
            return false; // onto itself or into its own branch
    // The root stays the only top item.
    return !items.contains(RootItem());
}

bool TagCategoryTree::MoveSelectionInto(QTreeWidgetItem* target)
{
    if (!AcceptsMoveInto(target))
        return false;
    const QList<QTreeWidgetItem*> items = topMostSelected();
    // Each item goes in at place 0, so running from last to first keeps the order: of a and b, b
    // is inserted first and a lands before it. The parent is not null, since AcceptsMoveInto
    // refuses the top item.
    for (int i = int(items.size()) - 1; i >= 0; --i) {
        QTreeWidgetItem* item = items[i];
        QTreeWidgetItem* from = item->parent();
        // takeChild detaches the item without deleting it, and the selection is lost with it,
        // hence setSelected once it is in the tree again.
        from->takeChild(from->indexOfChild(item));
        target->insertChild(0, item);
        item->setSelected(true);
    }
    target->setExpanded(true);
    return true;
}

void TagCategoryTree::dragMoveEvent(QDragMoveEvent* event)
{
    // Tags arrive from the tag lists only, and only onto a category; items of the tree
    // itself move into a category outside their own branch.
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    const bool fromList = qobject_cast<TagListWidget*>(event->source()) != nullptr;
    const bool accepted = event->source() == this ? AcceptsMoveInto(target) : fromList && IsCategory(target);
    if (!accepted) {
        event->ignore();
        return;
    }
    QTreeWidget::dragMoveEvent(event);
}

void TagCategoryTree::dropEvent(QDropEvent* event)
{
    if (event->source() != this) {
        QTreeWidget::dropEvent(event);
        return;
    }
    // Taken here, not by the view, which would drop copies of the tags and, on a move,
    // remove the originals afterwards.
    if (MoveSelectionInto(itemAt(event->position().toPoint()))) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// Adds one item for each dragged word, even one the category already holds. The row number is not
// used, as the tree sorts its items, and a drop that adds nothing returns false without the
// signal.
bool TagCategoryTree::dropMimeData(QTreeWidgetItem* parent, int, const QMimeData* data, Qt::DropAction)
{
    const QStringList tags = TagListWidget::TagsOf(data);
    if (!IsCategory(parent) || tags.isEmpty())
        return false;
    for (const QString& tag : tags)
        AddNode(parent, tag, false);
    parent->setExpanded(true);
    Q_EMIT tagsDropped();
    return true;
}

Qt::DropActions TagCategoryTree::supportedDropActions() const
{
    return Qt::CopyAction;
}
