#include "webinfo/ThumbnailFile.h"

#include "common/Globals.h"
#include "common/functii.h"

#include <QImage>
#include <QSaveFile>

namespace {

constexpr int kMaxNameCharacters = 260;
constexpr int kMaxNameBytes = 255;
const QString kExtension = QStringLiteral(".jpg");

// The longest prefix of `name` whose UTF-8 form fits `bytes`, never splitting a
// character or a surrogate pair.
QString CutToBytes(const QString& name, qsizetype bytes)
{
    if (name.size() * 3 <= bytes) // no UTF-16 unit takes more than three bytes
        return name;
    qsizetype used = 0;
    qsizetype end = 0;
    while (end < name.size()) {
        const bool pair = name.at(end).isHighSurrogate() && end + 1 < name.size() &&
                          name.at(end + 1).isLowSurrogate();
        const qsizetype units = pair ? 2 : 1;
        const qsizetype size = name.mid(end, units).toUtf8().size();
        if (used + size > bytes)
            break;
        used += size;
        end += units;
    }
    return name.left(end);
}

} // namespace

QString ThumbnailName(const QString& link)
{
    // ClearName turns every path separator into '_', so the name stays in the folder.
    QString name = ClearName(link, QLatin1Char('_')).left(kMaxNameCharacters);
    if (!name.isEmpty() && name.back().isHighSurrogate())
        name.chop(1);
    return CutToBytes(name, kMaxNameBytes - kExtension.size());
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
