/*
 * Finds the icon of a tag word and remembers it, so that repeated questions seldom reach the disk.
 * Icon first has ListWhenChanged bring the listing up to date, then answers from fFiles and
 * fLoaded and reads a file only when neither settles it. A new listing and Refresh both empty
 * fLoaded, so no picture outlives the listing it came from.
 */
#include "ui/Main/TagIcons.h"

#include "common/Globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>

namespace {

constexpr qint64 kLookInterval = 1000; // ms between looks at the folder's time

bool IsTagSeparator(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char(',');
}

} // namespace

// Skips leading separators, then runs to the next one: " ,red fox" gives start 2 and end 5, so
// "red". A tag of nothing but separators gives an empty text, which Icon refuses.
QString TagIcons::FirstWord(const QString& tag)
{
    int start = 0;
    while (start < tag.size() && IsTagSeparator(tag[start]))
        ++start;
    int end = start;
    while (end < tag.size() && !IsTagSeparator(tag[end]))
        ++end;
    return tag.mid(start, end - start);
}

bool TagIcons::IsFileWord(const QString& word)
{
    return !word.isEmpty() && word != QLatin1String(".") && word != QLatin1String("..") &&
           !word.contains(QLatin1Char('/')) && !word.contains(QLatin1Char('\\')) && !word.contains(QChar(0));
}

QIcon TagIcons::FirstWordIcon(const QString& tag)
{
    return Icon(FirstWord(tag.trimmed()));
}

void TagIcons::Refresh()
{
    fFolder.clear();
    fFiles.clear();
    fLoaded.clear();
}

// With the same folder, a call within 1000 ms of the last look returns without touching the disk;
// after that only a changed folder time leads to a new listing. Refresh gets past both tests by
// emptying fFolder, which then differs from TagFolder.
void TagIcons::ListWhenChanged()
{
    const bool sameFolder = fFolder == TagFolder;
    if (sameFolder && fLastLook.isValid() && fLastLook.elapsed() < kLookInterval)
        return;
    fLastLook.start();
    const QDateTime time = QFileInfo(TagFolder).lastModified();
    if (sameFolder && time == fFolderTime)
        return;
    fFolder = TagFolder;
    fFolderTime = time;
    fLoaded.clear();
    const QStringList files =
        QDir(TagFolder).entryList({QStringLiteral("*.ico")}, QDir::Files | QDir::Hidden);
    fFiles = QSet<QString>(files.begin(), files.end());
}

QIcon TagIcons::Icon(const QString& word)
{
    if (!IsFileWord(word) || TagFolder.isEmpty())
        return {};
    ListWhenChanged();
    const QString name = word + QStringLiteral(".ico");
    if (!fFiles.contains(name))
        return {};
    auto loaded = fLoaded.constFind(name);
    if (loaded != fLoaded.constEnd())
        return *loaded;
    const QString file = QDir(TagFolder).filePath(name);
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    QIcon icon;
    if (image.isNull()) {
        // Not a picture: it would fail on every paint.
        QFile::remove(file);
        fFiles.remove(name);
    } else {
        icon = QIcon(QPixmap::fromImage(image));
    }
    fLoaded.insert(name, icon);
    return icon;
}
