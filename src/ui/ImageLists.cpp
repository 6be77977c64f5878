/*
 * Draws the program's small icons and the watermark from SVG resources and hands them out by list
 * and number. The first request fills one TCache with all of them; later requests read from it
 * until the application object ends. It makes pixmaps, so a GUI application object must exist by
 * then.
 */
#include "ui/ImageLists.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace {

constexpr int kSize = 16;
constexpr int kWatermarkSize = 128;

// The special folders keep the numbers their records store, so the list has holes: a
// number without a picture must show nothing rather than a neighbour's picture.
struct Slot
{
    int index;
    const char* file;
};

const Slot kSpecialFolders[] = {{2, "search-result"}, {7, "favorite"}, {22, "dead-link"},
                                 {33, "clipboard"},    {38, "reports"}, {39, "most-visited"},
                                 {40, "monitoring"},   {45, "trash"}};
// The place in this array is the picture's number, so reordering changes the pictures callers get;
// the same holds for the two arrays below.
const char* const kBrowsers[] = {"browser-globe", "browser-diamond", "browser-crescent", "browser-triangle",
                                 "browser-cross"};
const char* const kNodes[] = {"folder", "comment", "tag", "folder-open", "favorite"};
const char* const kCheckResults[] = {"check-dead", "check-working", "check-failed", "check-redirected"};

QPixmap render(const char* file, int size)
{
    QImageReader reader(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(file)));
    reader.setScaledSize(QSize(size, size));
    return QPixmap::fromImage(reader.read());
}

struct TCache
{
    std::array<QList<QPixmap>, 4> pictures; // by ImageLists::List; a null pixmap is a hole
    std::array<QList<QIcon>, 4> icons;
    QPixmap watermark;

    void add(ImageLists::List list, int index, const char* file)
    {
        QList<QPixmap>& row = pictures[list];
        // Growing fills the gap with null pixmaps: adding number 2 to an empty row makes three
        // entries, of which 0 and 1 are holes.
        if (row.size() <= index)
            row.resize(index + 1);
        row[index] = render(file, kSize);
    }

    TCache()
    {
        for (const Slot& slot : kSpecialFolders)
            add(ImageLists::ilIcons, slot.index, slot.file);
        for (int i = 0; i < int(std::size(kBrowsers)); ++i)
            add(ImageLists::iml_browsers, i, kBrowsers[i]);
        for (int i = 0; i < int(std::size(kNodes)); ++i)
            add(ImageLists::iml_DrawNode, i, kNodes[i]);
        for (int i = 0; i < int(std::size(kCheckResults)); ++i)
            add(ImageLists::iml_check, i, kCheckResults[i]);
        // Holes get an empty icon, so that icons and pictures keep the same numbers.
        for (int list = 0; list < int(pictures.size()); ++list)
            for (const QPixmap& picture : pictures[list])
                icons[list] << (picture.isNull() ? QIcon() : QIcon(picture));
        watermark = render("watermark", kWatermarkSize);
    }
};

std::optional<TCache>& cacheSlot()
{
    static std::optional<TCache> cache;
    return cache;
}

// Pixmaps belong to the application object: the cache goes with it, and a later
// application draws its own.
const TCache& cache()
{
    std::optional<TCache>& slot = cacheSlot();
    if (!slot) {
        slot.emplace();
        // Registered with each fill, so a cache filled again under a later application goes with
        // that one too.
        qAddPostRoutine([]() { cacheSlot().reset(); });
    }
    return *slot;
}

bool known(ImageLists::List list)
{
    // Guards the array access, which checks no bounds; it relies on ilIcons being the first list
    // and iml_check the last.
    return list >= ImageLists::ilIcons && list <= ImageLists::iml_check;
}

} // namespace

QPixmap ImageLists::Picture(List list, int index)
{
    // value() gives a null pixmap for a number outside the row, negative ones included.
    return known(list) ? cache().pictures[list].value(index) : QPixmap();
}

QIcon ImageLists::Icon(List list, int index)
{
    return known(list) ? cache().icons[list].value(index) : QIcon();
}

QPixmap ImageLists::Watermark()
{
    return cache().watermark;
}
