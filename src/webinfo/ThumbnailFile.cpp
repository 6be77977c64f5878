/*
 * Turns a link into the path of its JPEG thumbnail and writes pictures to such paths, replacing an
 * old file only once the new one is complete.
 */
#include "webinfo/ThumbnailFile.h"

#include "common/Globals.h"
#include "common/TextCodec.h"
#include "common/ClearName.h"

#include <QImage>
#include <QSaveFile>

namespace {

constexpr int kMaxNameCharacters = 260;
constexpr int kMaxNameBytes = 255;
const QString kExtension = QStringLiteral(".jpg");

} // namespace

QString ThumbnailName(const QString& link)
{
    // ClearName turns every path separator into '_', so the name stays in the folder.
    QString name = ClearName(link, QLatin1Char('_')).left(kMaxNameCharacters);
    // The cut counts UTF-16 units, so it can leave the first half of a surrogate pair at the end.
    if (!name.isEmpty() && name.back().isHighSurrogate())
        name.chop(1);
    // The extension leaves 255 - 4 = 251 bytes: an ASCII name of 300 letters is cut to 260, then
    // to 251.
    return Utf8Prefix(name, kMaxNameBytes - kExtension.size());
}

QString ThumbnailFile(const QString& link)
{
    return ThumbnailFolder + ThumbnailName(link) + kExtension;
}

bool SaveThumbnail(const QImage& picture, const QString& file, int quality)
{
    if (picture.isNull())
        return false;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (!picture.save(&out, "JPEG", quality)) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}
