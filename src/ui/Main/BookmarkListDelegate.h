#pragma once

#include "ui/Main/TagIcons.h"

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>

class BookmarkListModel;

// Paints the report view of the bookmark list: the icons of the columns (favicon and
// favourite star, browser, comment and tag symbols or tag icons, check result) and the
// popularity bar behind the visit count. pictures are cached: favicons per favicon file,
// tag icons per file of one listing of the tag folder.
class BookmarkListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    enum TagDisplay
    {
        tdSymbolAndText,
        tdIconsAndText,
        tdText
    };

    // The bar of a visit count: its length in pixels and its colours.
    struct PopularityBar
    {
        int Length = 0;
        QColor Outline;
        QColor Fill;
        // Bars of 4 pixels or less are not drawn.
        bool Drawn() const { return Length > 4; }
    };

    // What "Icons and text" draws in a tag cell: the words that have icons, in order, and
    // the other words, each after one blank.
    struct TagLayout
    {
        QStringList Icons;
        QString Text;
    };

    explicit BookmarkListDelegate(const BookmarkListModel* model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    bool CommentSymbol = true;
    TagDisplay tagDisplay = tdSymbolAndText;
    // Forgets the cached pictures, so that changed favicon and tag icon files show.
    void Reload();

    // The words of a tag, split at blanks and commas.
    static QStringList TagWords(const QString& tag);
    static TagLayout TagIconsLayout(const QString& tag, const std::function<bool(const QString&)>& hasIcon);
    // The bar of `hits` in a cell `width` pixels wide, `part` being one hundredth of the
    // highest visit count (nothing while it is 0).
    static PopularityBar popularityBar(int width, qint32 hits, double part);

private:
    QPixmap favicon(const class BookmarkRecord& record) const;

    const BookmarkListModel* fModel;
    mutable TagIcons fTagIcons;
    mutable QHash<QString, QPixmap> fFavicons;
};
