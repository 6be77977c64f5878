#pragma once

#include "ui/Main/TTagIcons.h"

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>

class TBookmarkListModel;

// Paints the report view of the bookmark list: the icons of the columns (favicon and
// favourite star, browser, comment and tag symbols or tag icons, check result) and the
// popularity bar behind the visit count. Pictures are cached: favicons per favicon file,
// tag icons per file of one listing of the tag folder.
class TBookmarkListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    enum TTagDisplay
    {
        tdSymbolAndText,
        tdIconsAndText,
        tdText
    };

    // The bar of a visit count: its length in pixels and its colours.
    struct TPopularityBar
    {
        int Length = 0;
        QColor Outline;
        QColor Fill;
        // Bars of 4 pixels or less are not drawn.
        bool Drawn() const { return Length > 4; }
    };

    // What "Icons and text" draws in a tag cell: the words that have icons, in order, and
    // the other words, each after one blank.
    struct TTagLayout
    {
        QStringList Icons;
        QString Text;
    };

    explicit TBookmarkListDelegate(const TBookmarkListModel* model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    bool CommentSymbol = true;
    TTagDisplay TagDisplay = tdSymbolAndText;
    // Forgets the cached pictures, so that changed favicon and tag icon files show.
    void Reload();

    // The words of a tag, split at blanks and commas.
    static QStringList TagWords(const QString& tag);
    static TTagLayout TagIconsLayout(const QString& tag, const std::function<bool(const QString&)>& hasIcon);
    // The bar of `hits` in a cell `width` pixels wide, `part` being one hundredth of the
    // highest visit count (nothing while it is 0).
    static TPopularityBar PopularityBar(int width, qint32 hits, double part);

private:
    QPixmap favicon(const class TMBookmarks& record) const;

    const TBookmarkListModel* fModel;
    mutable TTagIcons fTagIcons;
    mutable QHash<QString, QPixmap> fFavicons;
};
