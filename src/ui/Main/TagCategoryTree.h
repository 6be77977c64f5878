#pragma once

#include <QTreeWidget>

class TagCategories;

// The user's tree of tag categories: one top item (the root category, never written),
// categories holding categories and tags, sorted by the case-sensitive order of their
// captions' characters. Tag words dropped on a category become its tags; a drag carries the
// tags of the selected items, a category giving every tag below it, and a drag within the
// tree moves the selected items into the category dropped on.
class TagCategoryTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TagCategoryTree(QWidget* parent = nullptr);

    static bool IsCategory(const QTreeWidgetItem* item);
    QTreeWidgetItem* RootItem() const { return topLevelItem(0); }
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& name, bool category);

    // Replaces the items with `categories` (its root becomes the top item), and back.
    void Assign(const TagCategories& categories);
    void AssignTo(TagCategories& categories) const;
    // The tags of `items` in their order: a tag itself, a category every tag below it.
    static QStringList TagsOf(const QList<QTreeWidgetItem*>& items);
    // Whether the selected items may move into `target`: a category that is none of them
    // and lies inside none of them.
    bool AcceptsMoveInto(const QTreeWidgetItem* target) const;
    // Moves the selected items, the top-most of each selected branch, into `target`.
    bool MoveSelectionInto(QTreeWidgetItem* target);

Q_SIGNALS:
    void tagsDropped();

private:
    // The selected items without those below another selected item, in tree order.
    QList<QTreeWidgetItem*> topMostSelected() const;

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    bool dropMimeData(QTreeWidgetItem* parent, int index, const QMimeData* data, Qt::DropAction action) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    Qt::DropActions supportedDropActions() const override;
};
