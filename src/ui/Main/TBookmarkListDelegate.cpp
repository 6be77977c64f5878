/*
 * Paints the cells of the bookmark list in layers: the style draws the empty item with its
 * background and selection, then come the column's icons or popularity bar, and the shortened text
 * last. A running left edge, x, moves past the icons and decides where the text starts. The text
 * comes through the index, while the icons and the bar come from the model's record of that row.
 * CommentSymbol and TagDisplay are read at each paint, so changing them shows only after a
 * repaint.
 */
#include "ui/Main/TBookmarkListDelegate.h"

#include "common/ColorValue.h"
#include "common/Globals.h"
#include "model/BookmarkObject.h"
#include "model/TreeHelpers.h"
#include "ui/Main/TBookmarkListModel.h"
#include "ui/Main/TImageLists.h"

#include <QApplication>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>

namespace {

constexpr int kIcon = 16;
constexpr int kIconStep = 20;  // an icon and its gap
constexpr int kImageIndent = 4;

} // namespace

TBookmarkListDelegate::TBookmarkListDelegate(const TBookmarkListModel* model, QObject* parent)
    : QStyledItemDelegate(parent), fModel(model)
{
}

QStringList TBookmarkListDelegate::TagWords(const QString& tag)
{
    // A run of blanks and commas counts as one separator, so "a, b" gives two words and no empty
    // one between them.
    static const QRegularExpression separators(QStringLiteral("[ ,]+"));
    return tag.split(separators, Qt::SkipEmptyParts);
}

TBookmarkListDelegate::TTagLayout
TBookmarkListDelegate::TagIconsLayout(const QString& tag, const std::function<bool(const QString&)>& hasIcon)
{
    TTagLayout layout;
    for (const QString& word : TagWords(tag)) {
        if (hasIcon(word))
            layout.Icons << word;
        else
            layout.Text += ' ' + word;
    }
    return layout;
}

TBookmarkListDelegate::TPopularityBar TBookmarkListDelegate::PopularityBar(int width, qint32 hits, double part)
{
    TPopularityBar bar;
    // Also guards the division below, since `part` is 0 while no bookmark has visits.
    if (part <= 0 || width <= 0)
        return bar;
    // The pixels of one percent of the width; hits / part is the percentage. With a width of 200,
    // a part of 0.5 and 20 hits, that is 40 percent at 2 pixels each, a bar of 80.
    const double p = width * 0.01;
    bar.Length = int(std::lround(hits / part * p));
    // Outline and fill by the bar's share of the width, in fifths.
    static const quint32 bands[5][2] = {{0x75EEFF, 0xAAF4FF},
                                        {0x75D6FF, 0xAAE6FF},
                                        {0x75BDFF, 0xAAD7FF},
                                        {0x75A6FF, 0xAAC8FF},
                                        {0x758DFF, 0xAAB9FF}};
    // Starts at the top band and takes the first limit the bar does not exceed. In a width of 200
    // the limits are 40, 80, 120 and 160, so a bar of 80 falls in band 1.
    int band = 4;
    for (int i = 0; i < 4; ++i)
        if (bar.Length <= std::lround(p * 20 * (i + 1))) {
            band = i;
            break;
        }
    bar.Outline = ColorFromValue(bands[band][0]);
    bar.Fill = ColorFromValue(bands[band][1]);
    return bar;
}

void TBookmarkListDelegate::Reload()
{
    fTagIcons.Refresh();
    fFavicons.clear();
}

// Scaling is done once per favicon name and the result kept, so a changed image shows only after
// Reload. A record without a usable image gets the general picture, which is not put in the cache.
QPixmap TBookmarkListDelegate::favicon(const TMBookmarks& record) const
{
    const QImage* image = record.FaviconImage();
    if (!image || image->isNull())
        return TImageLists::Picture(TImageLists::iml_browsers, 0);
    auto it = fFavicons.constFind(record.Favicon());
    if (it == fFavicons.constEnd())
        it = fFavicons.insert(record.Favicon(), QPixmap::fromImage(image->scaled(kIcon, kIcon, Qt::KeepAspectRatio,
                                                                                 Qt::SmoothTransformation)));
    return *it;
}

QSize TBookmarkListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Only the height is replaced, so the rows follow the font size setting and not the style's
    // own measure.
    size.setHeight(GetFontSize());
    return size;
}

void TBookmarkListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    // The text is kept aside and cleared along with the icon, so the style paints only the
    // background, selection and focus; otherwise the text would appear twice.
    QString text = opt.text;
    opt.text.clear();
    opt.icon = QIcon();
    opt.features &= ~QStyleOptionViewItem::HasDecoration;
    const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    const TMBookmarks* r = fModel->record(index.row());
    // Without a record the cell stays as the style drew it.
    if (!r)
        return;

    const QRect cell = opt.rect;
    const int top = cell.top() + (cell.height() - kIcon) / 2;
    int x = cell.left() + kImageIndent;
    auto draw = [&](const QPixmap& picture, int left) {
        if (!picture.isNull() && left < cell.right())
            painter->drawPixmap(QRect(left, top, kIcon, kIcon), picture);
    };
    using L = TImageLists;
    switch (index.column()) {
    case TBookmarkListModel::colName:
        if (r->Favorite())
            draw(L::Picture(L::iml_DrawNode, 4), x);
        // The step is taken even when no star is drawn, so favicons and names line up in all rows:
        // the name starts at 4 + 20 + 20 = 44 pixels. The other symbol columns keep their space in
        // the same way.
        x += kIconStep;
        draw(favicon(*r), x);
        x += kIconStep;
        break;
    case TBookmarkListModel::colLink:
        if (r->ImageIndex() >= 0)
            draw(L::Picture(L::iml_browsers, r->ImageIndex()), x);
        x += kIconStep;
        break;
    case TBookmarkListModel::colComment:
        if (CommentSymbol && !r->Comment().isEmpty())
            draw(L::Picture(L::iml_DrawNode, 1), x);
        x += kIconStep;
        break;
    case TBookmarkListModel::colTag:
        if (TagDisplay == tdSymbolAndText) {
            if (!r->Tag().isEmpty())
                draw(L::Picture(L::iml_DrawNode, 2), x);
            x += kIconStep;
        } else if (TagDisplay == tdIconsAndText) {
            const TTagLayout layout =
                TagIconsLayout(r->Tag(), [this](const QString& word) { return !fTagIcons.Icon(word).isNull(); });
            for (const QString& word : layout.Icons) {
                const QPixmap icon = fTagIcons.Icon(word).pixmap(16, 16);
                if (icon.isNull())
                    continue; // a file that was no picture: gone now, and skipped
                draw(icon, x);
                x += kIconStep;
            }
            // Words drawn as icons are left out of the text, which then starts after the last
            // icon.
            text = layout.Text;
        }
        break;
    case TBookmarkListModel::colCheckResult:
        if (!r->Folder() && r->CheckCode() >= 0)
            draw(L::Picture(L::iml_check, r->CheckCode()), x);
        x += kIconStep;
        break;
    case TBookmarkListModel::colVisitCount: {
        // x is not moved here, so the count is written over the bar. The 2 pixels taken off leave
        // a margin of one on each side.
        const TPopularityBar bar = PopularityBar(cell.width() - 2, r->Hits(), partvisitcount);
        if (bar.Drawn()) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(bar.Outline);
            painter->setBrush(bar.Fill);
            painter->drawRoundedRect(QRect(cell.left() + 1, cell.top() + 1, bar.Length, cell.height() - 2), 1, 1);
            painter->restore();
        }
        break;
    }
    default:
        break;
    }
    if (text.isEmpty())
        return;
    const QRect textRect(x, cell.top(), cell.right() - 2 - x, cell.height());
    // In a narrow column the icons may use up the whole cell, leaving no room for text.
    if (textRect.width() <= 0)
        return;
    painter->save();
    painter->setFont(opt.font);
    const bool selected = opt.state & QStyle::State_Selected;
    // The Normal group is used whatever the window's state, so the text colour does not change
    // when the window loses focus.
    painter->setPen(opt.palette.color(QPalette::Normal, selected ? QPalette::HighlightedText : QPalette::Text));
    const QString shown = QFontMetrics(opt.font).elidedText(text, Qt::ElideRight, textRect.width());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter->restore();
}
