#pragma once

#include <QStyledItemDelegate>

#include <functional>

class CategoryTreeModel;
struct TreeNode;

// Draws the category tree's rows: their captions, folder rows as high as the font setting
// asks, the nameless separator node as a one-pixel line, and a "..." button at the right
// end of the rows that have one (the browsers' store nodes).
class CategoryTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // The separator's colour in the collection's colour encoding.
    static constexpr quint32 SeparatorColor = 0xB59784;

    CategoryTreeDelegate(const CategoryTreeModel* model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // Which rows carry the "..." button; none while unset.
    std::function<bool(const TreeNode*)> HasButton;
    // The button of a row: a square as wide as the row is high, at its right end, 2 pixels
    // in from the right, top and bottom.
    static QRect ButtonRect(const QRect& row);

Q_SIGNALS:
    // The "..." button of `node`'s row was clicked at `globalPos`.
    void buttonClicked(TreeNode* node, const QPoint& globalPos);

protected:
    // Rows show their caption, the name with its counts.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    bool isSeparator(const QModelIndex& index) const;
    bool hasButton(const QModelIndex& index) const;

    const CategoryTreeModel* fModel;
};
