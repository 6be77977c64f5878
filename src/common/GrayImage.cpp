/*
 * Makes a translucent grey copy of an image, pixel by pixel.
 */
#include "common/GrayImage.h"

QImage DisabledImage(const QImage& image)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            const int gray = (qRed(p) * 30 + qGreen(p) * 59 + qBlue(p) * 11) / 100;
            // The image's own transparency is kept in proportion: alpha 255 becomes 96 and 128
            // becomes 48.
            line[x] = qRgba(gray, gray, gray, qAlpha(p) * 96 / 255);
        }
    }
    return out;
}
