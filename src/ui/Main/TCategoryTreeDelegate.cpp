#include "ui/Main/TCategoryTreeDelegate.h"

#include "model/VirtualTree.h"
#include "store/PVPB.h"
#include "ui/Main/TCategoryTreeModel.h"

#include <QPainter>

TCategoryTreeDelegate::TCategoryTreeDelegate(const TCategoryTreeModel* model, QObject* parent)
    : QStyledItemDelegate(parent), fModel(model)
{
}

void TCategoryTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    if (oPinvault && fModel->nodeFromIndex(index) == oPinvault->Separator()) {
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        const int y = option.rect.center().y();
        painter->drawLine(option.rect.left() + 4, y, option.rect.right() - 4, y);
        painter->restore();
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
}
