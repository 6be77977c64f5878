#pragma once

#include <QString>

class QImage;

// The thumbnail file of a link: ThumbnailFolder + the link's file-name form + ".jpg".
// Links that differ only in their scheme or a leading "www." share one file. The name is
// cut to at most 260 characters and to what a file system takes in one name (255 bytes
// with the extension), never inside a character.
QString ThumbnailFile(const QString& link);
// The name part of ThumbnailFile: no folder, no extension.
QString ThumbnailName(const QString& link);

// Writes `picture` as a JPEG of `quality` under `file` through a temporary file in the
// same folder and a rename, so that no reader ever sees half a picture. False when
// nothing was written; the old file is then left as it was.
bool SaveThumbnail(const QImage& picture, const QString& file, int quality);
