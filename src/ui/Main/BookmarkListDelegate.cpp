/*
 * Draws the cells of the report view in layers: the style paints background and selection, then
 * the column's pictures go on top from left to right, and the text takes the width that is left. A
 * running x carries the position from the pictures to the text. Favicons and tag icons are kept in
 * mutable caches, because painting is const, and stay there until Reload. The tag layout and the
 * popularity bar are worked out by static functions that need no painter.
 */
#include "ui/Main/BookmarkListDelegate.h"

#include "common/ColorValue.h"
#include "common/Globals.h"
#include "model/BookmarkRecord.h"
#include "model/TreeHelpers.h"
#include "ui/Main/BookmarkListModel.h"
#include "ui/ImageLists.h"

#include <QApplication>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>

namespace {

constexpr int kIcon = 16;
constexpr int kIconStep = 20;  // an icon and its gap
constexpr int kImageIndent = 4;

} // namespace

BookmarkListDelegate::BookmarkListDelegate(const BookmarkListModel* model, QObject* parent)
    : QStyledItemDelegate(parent), fModel(model)
{
}

// A run of blanks and commas counts as one separator, so "news, work" gives "news" and "work", and
// an empty tag gives no words.
QStringList BookmarkListDelegate::TagWords(const QString& tag)
{
    static const QRegularExpression separators(QStringLiteral("[ ,]+"));
    return tag.split(separators, Qt::SkipEmptyParts);
}

BookmarkListDelegate::TagLayout
BookmarkListDelegate::TagIconsLayout(const QString& tag, const std::function<bool(const QString&)>& hasIcon)
{
    // With an icon for "news" alone, "news work" gives Icons {news} and Text " work"; the leading
    // blank keeps the text off the last icon.
    TagLayout layout;
    for (const QString& word : TagWords(tag)) {
        if (hasIcon(word))
            layout.Icons << word;
        else
            layout.Text += ' ' + word;
    }
    return layout;
}

BookmarkListDelegate::PopularityBar BookmarkListDelegate::popularityBar(int width, qint32 hits, double part)
{
    PopularityBar bar;
    if (part <= 0 || width <= 0)
        return bar;
    const double p = width * 0.01;
    // Hits / part is the percentage of the highest count, and p is one percent of the width. With
    // width 200, part 0.5 and 25 hits: 50 percent times 2 gives 100 pixels.
    bar.Length = int(std::lround(hits / part * p));
    // Outline and fill by the bar's share of the width, in fifths.
    static const quint32 bands[5][2] = {{0x75EEFF, 0xAAF4FF},
                                        {0x75D6FF, 0xAAE6FF},
                                        {0x75BDFF, 0xAAD7FF},
                                        {0x75A6FF, 0xAAC8FF},
                                        {0x758DFF, 0xAAB9FF}};
    // The last band stands unless a lower limit fits. At width 200 the limits are 40, 80, 120 and
    // 160, so a bar of 100 gets band 2.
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

void BookmarkListDelegate::Reload()
{
    fTagIcons.Refresh();
    fFavicons.clear();
}

QPixmap BookmarkListDelegate::favicon(const BookmarkRecord& record) const
{
    const QImage* image = record.FaviconImage();
    if (!image || image->isNull())
        return ImageLists::Picture(ImageLists::iml_browsers, 0);
    // Scaling is slow, so it is done once per favicon name; records with the same favicon share
    // the picture.
    auto it = fFavicons.constFind(record.Favicon());
    if (it == fFavicons.constEnd())
        it = fFavicons.insert(record.Favicon(), QPixmap::fromImage(image->scaled(kIcon, kIcon, Qt::KeepAspectRatio,
                                                                                 Qt::SmoothTransformation)));
    return *it;
}

QSize BookmarkListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The row height comes from GetFontSize() alone, whatever the style proposes.
    size.setHeight(GetFontSize());
    return size;
}

void BookmarkListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    // The text is kept aside and text and icon are taken out of the option, so that the style
    // paints just the background and selection; otherwise the text would appear twice.
    QString text = opt.text;
    opt.text.clear();
    opt.icon = QIcon();
    opt.features &= ~QStyleOptionViewItem::HasDecoration;
    const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    const BookmarkRecord* r = fModel->record(index.row());
    if (!r)
        return;

    const QRect cell = opt.rect;
    const int top = cell.top() + (cell.height() - kIcon) / 2;
    int x = cell.left() + kImageIndent;
    // Skips a null picture or one starting beyond the cell, and leaves x alone: the caller moves
    // it.
    auto draw = [&](const QPixmap& picture, int left) {
        if (!picture.isNull() && left < cell.right())
            painter->drawPixmap(QRect(left, top, kIcon, kIcon), picture);
    };
    using L = ImageLists;
    switch (index.column()) {
    case BookmarkListModel::colName:
        if (r->Favorite())
            draw(L::Picture(L::iml_DrawNode, 4), x);
        // The step is taken with or without a star, so that favicons and names line up down the
        // column.
        x += kIconStep;
        draw(favicon(*r), x);
        x += kIconStep;
        break;
    case BookmarkListModel::colLink:
        if (r->ImageIndex() >= 0)
            draw(L::Picture(L::iml_browsers, r->ImageIndex()), x);
        x += kIconStep;
        break;
    case BookmarkListModel::colComment:
        if (CommentSymbol && !r->Comment().isEmpty())
            draw(L::Picture(L::iml_DrawNode, 1), x);
        x += kIconStep;
        break;
    case BookmarkListModel::colTag:
        if (tagDisplay == tdSymbolAndText) {
            if (!r->Tag().isEmpty())
                draw(L::Picture(L::iml_DrawNode, 2), x);
            x += kIconStep;
        } else if (tagDisplay == tdIconsAndText) {
            const TagLayout layout =
                TagIconsLayout(r->Tag(), [this](const QString& word) { return !fTagIcons.Icon(word).isNull(); });
            // Here x moves only for icons really drawn, so the text follows directly after the
            // last one.
            for (const QString& word : layout.Icons) {
                const QPixmap icon = fTagIcons.Icon(word).pixmap(16, 16);
                if (icon.isNull())
                    continue; // a file that was no picture: gone now, and skipped
                draw(icon, x);
                x += kIconStep;
            }
            text = layout.Text;
        }
        break;
    case BookmarkListModel::colCheckResult:
        if (!r->Folder() && r->CheckCode() >= 0)
            draw(L::Picture(L::iml_check, r->CheckCode()), x);
        x += kIconStep;
        break;
    case BookmarkListModel::colVisitCount: {
        // One pixel stays free on either side. x is not moved, so the number is written over the
        // bar.
        const PopularityBar bar = popularityBar(cell.width() - 2, r->Hits(), partvisitcount);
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
    if (textRect.width() <= 0)
        return;
    painter->save();
    painter->setFont(opt.font);
    const bool selected = opt.state & QStyle::State_Selected;
    // The model's name colour arrives as the palette's Text colour, so a selected row shows the
    // highlight colour instead.
    painter->setPen(opt.palette.color(QPalette::Normal, selected ? QPalette::HighlightedText : QPalette::Text));
    const QString shown = QFontMetrics(opt.font).elidedText(text, Qt::ElideRight, textRect.width());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter->restore();
}
