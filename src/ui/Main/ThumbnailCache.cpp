#include "ui/Main/ThumbnailCache.h"

#include "webinfo/ThumbnailFile.h"

#include "common/Globals.h"
#include "common/ClearName.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

namespace {

// pictures kept decoded: a few screens of the largest grid.
constexpr int kCachedPictures = 300;

// Runs on the worker: the file alone, no record, no tree.
QImage decode(const QString& file)
{
    if (!QFile::exists(file))
        return {};
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        QFile::remove(file);
        return {};
    }
    return ThumbnailCache::Fit(image);
}

} // namespace

ThumbnailCache::ThumbnailCache(QObject* parent) : QObject(parent), fImages(kCachedPictures)
{
    fPool.setMaxThreadCount(1);
}

ThumbnailCache::~ThumbnailCache()
{
    // Answers still queued for this object are dropped with it; none may come later.
    fPool.clear();
    fPool.waitForDone();
}

QString ThumbnailCache::FileOf(const QString& link)
{
    return ThumbnailFile(link);
}

QImage ThumbnailCache::Fit(const QImage& source)
{
    QImage fitted(Width, Height, QImage::Format_ARGB32_Premultiplied);
    fitted.fill(Qt::transparent);
    QPainter painter(&fitted);
    painter.drawImage(0, 0, source);
    return fitted;
}

QImage ThumbnailCache::Picture(const QString& file, TState* state)
{
    auto answer = [state](TState s) {
        if (state)
            *state = s;
    };
    if (const QImage* image = fImages.object(file)) {
        answer(tsReady);
        return *image;
    }
    if (fMissing.contains(file)) {
        answer(tsMissing);
        return {};
    }
    answer(tsPending);
    if (!fPending.contains(file)) {
        fPending.insert(file);
        fPool.start([this, file]() {
            const QImage image = decode(file);
            QMetaObject::invokeMethod(this, [this, file, image]() { loaded(file, image); }, Qt::QueuedConnection);
        });
    }
    return {};
}

void ThumbnailCache::loaded(const QString& file, const QImage& image)
{
    if (!fPending.remove(file))
        return; // asked before a Clear
    if (fStale.remove(file)) {
        Q_EMIT ready(file); // the view asks again and gets the new picture
        return;
    }
    if (image.isNull())
        fMissing.insert(file);
    else
        fImages.insert(file, new QImage(image));
    Q_EMIT ready(file);
}

void ThumbnailCache::Clear()
{
    fPool.clear();
    fImages.clear();
    fMissing.clear();
    fPending.clear();
    fStale.clear();
}

void ThumbnailCache::Forget(const QString& file)
{
    fImages.remove(file);
    fMissing.remove(file);
    if (fPending.contains(file))
        fStale.insert(file);
}
