#pragma once

#include <QStyledItemDelegate>

class TCategoryTreeModel;
class TPinvault;

// Draws the category tree's rows; the nameless separator node becomes a line.
class TCategoryTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    TCategoryTreeDelegate(const TCategoryTreeModel* model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    const TCategoryTreeModel* fModel;
};
