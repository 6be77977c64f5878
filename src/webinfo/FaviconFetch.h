#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class FaviconClaims;
class HttpClient;

// The kinds of image an icon download may hold, told by their first bytes.
enum class ImageType
{
    NoImage,
    TIFF,
    BMP,
    JPG,
    PNG,
    METAFILE,
    GIF,
    ICO
};

// The kind of image `buffer` begins with; NoImage for fewer than 44 bytes and for anything
// not recognised.
ImageType FindGraphicClass(const QByteArray& buffer);

// The image of an icon file's bytes at 16x16: its 16x16 image when it has one, else its
// first image scaled to that size; a null image when the bytes hold no icon.
QImage Get16x16Icon(const QByteArray& icon);

// A downloaded image as a 16x16 icon: the top-left 16x16 cell of the picture, unscaled,
// with the colour of its bottom-left pixel made transparent. Null when it cannot be decoded.
QImage IconCell(const QByteArray& picture);

// Writes `icon` as a .ico file: to a temporary name in the same folder first, renamed into
// place once complete, so a reader never sees half a file.
bool WriteIconFile(const QImage& icon, const QString& fileName);

// Downloads the icon at `webIcon` (redirects followed up to depth 8) and writes it, as a
// 16x16 icon, to `localIcon`. False when nothing usable came or the file was not written.
bool DownloadFavicon(HttpClient& client, const QString& webIcon, const QString& localIcon, int depth = 0);

// Finds and stores the icon of the web site of `url` in `folder` (which ends with '/'):
// a file younger than ten days is kept as it is; otherwise the icon the page declares,
// then the same path in the link's directory, then the site's favicon.ico are tried.
// True when an icon file is in place.
bool GetFavIcon(HttpClient& client, const QString& url, const QString& folder, FaviconClaims& claims);
