/*
 * Builds the toolbar's picture lists: eight built-in pictures drawn from resource files at each
 * size, disabled forms of them at 48 and 75 pixels, and skin pictures appended behind them. A
 * place in Names() is also the index of its built-in picture in each list. ImportIcons only
 * appends, so those first indexes stay valid, and LoadDefaults drops everything appended by making
 * the lists anew.
 */
#include "ui/Main/ToolbarImages.h"

#include "common/GrayImage.h"

#include <QFileInfo>
#include <QImageReader>

const QStringList& ToolbarImages::Names()
{
    static const QStringList names{
        QStringLiteral("open"), QStringLiteral("save"), QStringLiteral("find"), QStringLiteral("unlock"),
        QStringLiteral("lock"), QStringLiteral("edit"), QStringLiteral("info"), QStringLiteral("favorite")};
    return names;
}

ToolbarImages::ToolbarImages()
{
    LoadDefaults();
}

QPixmap ToolbarImages::Builtin(int index, int size)
{
    const QString file = QStringLiteral(":/icons/%1.svg").arg(Names().value(index));
    QImageReader reader(file);
    // Set before reading, so the SVG is rendered at the wanted size and not enlarged afterwards.
    reader.setScaledSize(QSize(size, size));
    return QPixmap::fromImage(reader.read());
}

void ToolbarImages::LoadDefaults()
{
    il16 = {16, {}};
    il48 = {48, {}};
    il48Disabled = {48, {}};
    il75 = {75, {}};
    il75Disabled = {75, {}};
    for (int i = 0; i < Names().size(); ++i) {
        il16.images << Builtin(i, 16);
        const QPixmap p48 = Builtin(i, 48);
        const QPixmap p75 = Builtin(i, 75);
        il48.images << p48;
        il48Disabled.images << QPixmap::fromImage(DisabledImage(p48.toImage()));
        il75.images << p75;
        il75Disabled.images << QPixmap::fromImage(DisabledImage(p75.toImage()));
    }
}

QList<int> ToolbarImages::ImportIcons(ImageList& list, const QString& skinFolder, const QString& skin,
                                       const QString& suffix, const QString& size)
{
    // On freshly reset lists of eight, a skin with only "open" and "find" gives 8, -1, 9 and then
    // -1 for the other five.
    QList<int> indexes;
    for (const QString& name : Names()) {
        const QString file = skinFolder + skin + '/' + size + '/' + name + suffix + QStringLiteral(".ico");
        int index = -1;
        if (QFileInfo(file).isFile()) {
            QImageReader reader(file);
            const QImage image = reader.read();
            if (!image.isNull()) { // a picture that cannot be loaded is skipped
                // The shape is kept: a 64 by 32 icon becomes 48 by 24 in the 48 pixel list.
                list.images << QPixmap::fromImage(
                    image.scaled(list.size, list.size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
                index = int(list.images.size()) - 1;
            }
        }
        indexes << index;
    }
    return indexes;
}
