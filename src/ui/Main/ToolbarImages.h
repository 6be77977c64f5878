#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

// The toolbar's picture lists: the program's 16-pixel icons and the 48 and 75 pixel
// images with their disabled forms, filled from the built-in pictures and replaced
// image by image from a skin folder.
class ToolbarImages
{
public:
    // The image names in list order; the order gives the documented default indexes
    // (unlock 3, lock 4).
    static const QStringList& Names();
    enum Index
    {
        iOpen,
        iSave,
        iFind,
        iUnlock,
        iLock,
        iEdit,
        iInfo,
        iFavorite
    };

    struct ImageList
    {
        int size = 0;
        QList<QPixmap> images;
    };

    ToolbarImages();

    // Resets every list to the built-in pictures.
    void LoadDefaults();
    // Adds the pictures of `skin` found in `skinFolder`/skin/size/<name><suffix>.ico to
    // `list`; returns for each name the index it got there, or -1 where the skin has none.
    QList<int> ImportIcons(ImageList& list, const QString& skinFolder, const QString& skin,
                           const QString& suffix, const QString& size);

    ImageList il16;
    ImageList il48;
    ImageList il48Disabled;
    ImageList il75;
    ImageList il75Disabled;

    static QPixmap Builtin(int index, int size);
};
