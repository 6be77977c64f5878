#pragma once

#include <QStyledItemDelegate>

class TCategoryTreeModel;

// Draws the category tree's rows: their captions, folder rows as high as the font setting
// asks, and the nameless separator node as a one-pixel line.
class TCategoryTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // The separator's colour in the collection's colour encoding.
    static constexpr quint32 SeparatorColor = 0xB59784;

    TCategoryTreeDelegate(const TCategoryTreeModel* model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // Rows show their caption, the name with its counts.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    bool isSeparator(const QModelIndex& index) const;

    const TCategoryTreeModel* fModel;
};
