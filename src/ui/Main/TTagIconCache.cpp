/*
 * Answers whether a tag word has an icon and gives that icon fitted into 16 by 16, from two
 * caches: the listed words and the scaled pixmaps. Icon goes through HasIcon, which refuses unfit
 * words before the folder is listed, so a pixmap is kept only for a listed word.
 */
#include "ui/Main/TTagIconCache.h"

#include "common/Globals.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

namespace {
const QString kSuffix = QStringLiteral(".ico");
}

bool TTagIconCache::PlainFileName(const QString& word)
{
    return !word.isEmpty() && word != QLatin1String(".") && word != QLatin1String("..") &&
           !word.contains('/') && !word.contains('\\') && !word.contains(QChar(0));
}

void TTagIconCache::list()
{
    if (fListed)
        return;
    fListed = true;
    const QStringList names = QDir(TagFolder).entryList({QStringLiteral("*") + kSuffix}, QDir::Files);
    for (const QString& name : names)
        fFiles.insert(name.chopped(kSuffix.size()));
}

bool TTagIconCache::HasIcon(const QString& word)
{
    if (!PlainFileName(word))
        return false;
    list();
    return fFiles.contains(word);
}

QPixmap TTagIconCache::Icon(const QString& word)
{
    if (!HasIcon(word))
        return {};
    if (auto it = fIcons.constFind(word); it != fIcons.constEnd())
        return *it;
    const QString file = QDir(TagFolder).filePath(word + kSuffix);
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    // Dropping the word as well makes HasIcon say no until Reload, so the failed read is not
    // repeated.
    if (image.isNull()) {
        QFile::remove(file);
        fFiles.remove(word);
        return {};
    }
    // KeepAspectRatio makes 16 the limit of both sides: a 64 by 32 picture becomes 16 by 8.
    const QPixmap icon = QPixmap::fromImage(image.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    fIcons.insert(word, icon);
    return icon;
}

void TTagIconCache::Reload()
{
    fListed = false;
    fFiles.clear();
    fIcons.clear();
}
