#pragma once

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

// The decoded page thumbnails of the thumbnail view. Painting only looks here; a picture
// not decoded yet is asked of a worker thread, which gets nothing but the file name, and
// the view repaints when `ready` tells it is there. The cache is bounded, so a folder of
// thousands of bookmarks keeps only the pictures lately shown.
class ThumbnailCache : public QObject
{
    Q_OBJECT
public:
    enum TState
    {
        tsPending, // asked for, not decoded yet
        tsReady,
        tsMissing // no file, or one that was no picture (and is deleted)
    };

    // Size of a thumbnail; a picture is cut or padded to it, never scaled.
    static constexpr int Width = 115;
    static constexpr int Height = 109;

    explicit ThumbnailCache(QObject* parent = nullptr);
    ~ThumbnailCache() override;

    // The picture of `file` when it is decoded, else a null image (and the worker asked).
    QImage Picture(const QString& file, TState* state = nullptr);
    // Forgets every picture and drops the questions not yet answered.
    void Clear();
    // Forgets the picture of `file`, which was written anew: the next question decodes it
    // again, and a decoding under way is not kept.
    void Forget(const QString& file);

    // The thumbnail file of a link: ThumbnailFolder + its file-name form + ".jpg".
    static QString FileOf(const QString& link);
    // `source` cut or padded (transparent) at the right and bottom to Width by Height.
    static QImage Fit(const QImage& source);

Q_SIGNALS:
    void ready(const QString& file);

private:
    void loaded(const QString& file, const QImage& image);

    QCache<QString, QImage> fImages;
    QSet<QString> fMissing;
    QSet<QString> fPending;
    QSet<QString> fStale; // pending, but written anew since they were asked for
    QThreadPool fPool;
};
