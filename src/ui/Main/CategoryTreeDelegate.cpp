/*
 * Paints, measures and takes clicks for the category tree's rows, asking the tree model which node
 * an index stands for. Two tests, isSeparator and hasButton, choose between a bare line, a caption
 * row, and a caption row with a button drawn on top. Painting and click handling share ButtonRect,
 * so the clickable area matches the drawn one.
 */
#include "ui/Main/CategoryTreeDelegate.h"

#include "common/ColorValue.h"
#include "model/TreeHelpers.h"
#include "store/BookmarkCollection.h"
#include "ui/Main/CategoryTreeModel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

CategoryTreeDelegate::CategoryTreeDelegate(const CategoryTreeModel* model, QObject* parent)
    : QStyledItemDelegate(parent), fModel(model)
{
}

bool CategoryTreeDelegate::isSeparator(const QModelIndex& index) const
{
    // Without a collection no row counts as the separator.
    const BookmarkCollection* collection = fModel->Collection();
    return collection && fModel->nodeFromIndex(index) == collection->Separator();
}

bool CategoryTreeDelegate::hasButton(const QModelIndex& index) const
{
    return HasButton && HasButton(fModel->nodeFromIndex(index));
}

QRect CategoryTreeDelegate::ButtonRect(const QRect& row)
{
    // QRect's right and bottom are inclusive, hence the + 1. A row spanning x 0 to 199 and y 0 to
    // 19 gives side 20 and a button from x 178 to 197 and y 2 to 17.
    const int side = row.height();
    return QRect(QPoint(row.right() - 2 - side + 1, row.top() + 2), QPoint(row.right() - 2, row.bottom() - 2));
}

void CategoryTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    if (!isSeparator(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        if (hasButton(index)) {
            QStyleOptionButton button;
            button.rect = ButtonRect(option.rect);
            button.text = QStringLiteral("...");
            button.state = QStyle::State_Enabled | QStyle::State_Raised;
            const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
            style->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
        }
        return;
    }
    painter->save();
    painter->setPen(QPen(ColorFromValue(SeparatorColor), 1));
    const int y = option.rect.bottom();
    painter->drawLine(option.rect.left(), y, option.rect.right(), y);
    painter->restore();
}

void CategoryTreeDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // The base class fills in the display text, which is the bare name, so the caption has to
    // replace it afterwards.
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = index.data(CategoryTreeModel::CaptionRole).toString();
}

QSize CategoryTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(isSeparator(index) ? 1 : GetFontSize());
    return size;
}

bool CategoryTreeDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                        const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // The type test must come before the cast. Returning true keeps the release from the base
    // class, which handles check box clicks.
    if (event->type() == QEvent::MouseButtonRelease && hasButton(index)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && ButtonRect(option.rect).contains(mouse->position().toPoint())) {
            Q_EMIT buttonClicked(fModel->nodeFromIndex(index), mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
