/*
 * Paints and measures the rows of the category tree. Ordinary rows use the styled delegate with
 * the caption put in place of the plain name, while the separator bypasses it.
 */
#include "ui/Main/TCategoryTreeDelegate.h"

#include "common/ColorValue.h"
#include "model/TreeHelpers.h"
#include "store/PVPB.h"
#include "ui/Main/TCategoryTreeModel.h"

#include <QPainter>

TCategoryTreeDelegate::TCategoryTreeDelegate(const TCategoryTreeModel* model, QObject* parent)
    : QStyledItemDelegate(parent), fModel(model)
{
}

bool TCategoryTreeDelegate::isSeparator(const QModelIndex& index) const
{
    // Without an open collection no row is a separator.
    return oPinvault && fModel->nodeFromIndex(index) == oPinvault->Separator();
}

void TCategoryTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    if (!isSeparator(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    painter->setPen(QPen(ColorFromValue(SeparatorColor), 1));
    // The bottom of a rectangle is top + height - 1, so in a row one pixel high the line falls on
    // that pixel.
    const int y = option.rect.bottom();
    painter->drawLine(option.rect.left(), y, option.rect.right(), y);
    painter->restore();
}

void TCategoryTreeDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // This must follow the base call, which fills in the display text and would overwrite the
    // caption.
    option->text = index.data(TCategoryTreeModel::CaptionRole).toString();
}

QSize TCategoryTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(isSeparator(index) ? 1 : GetFontSize());
    return size;
}
