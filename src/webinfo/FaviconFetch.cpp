/*
 * Puts a 16x16 icon for a link's web site into a cache folder. GetFavIcon claims the target file,
 * returns early if it is fresh, and otherwise reads the page for a declared address and hands up
 * to three addresses in turn to DownloadFavicon. That follows redirects itself, tells the
 * picture's kind from its bytes and passes the converted icon to WriteIconFile. One HttpClient
 * serves all requests, and each HTTPMethod call wipes the last answer, so results must be read
 * before the next request.
 */
#include "webinfo/FaviconFetch.h"

#include "common/DateTime.h"
#include "model/BookmarkRecord.h"
#include "webinfo/CodePages.h"
#include "webinfo/FaviconClaims.h"
#include "webinfo/HttpClient.h"
#include "webinfo/PageDownload.h"
#include "webinfo/WebInfoWork.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

#include <QtEndian>

namespace {

constexpr int kIconSize = 16;
constexpr int kMostRedirects = 8;
constexpr qsizetype kIconLimit = 1024 * 1024;
constexpr int kCacheDays = 10;

quint16 word(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 dword(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 307;
}

// Where the link's site begins: scheme, host and port with a closing '/', lower-cased.
QString siteOf(const QString& link)
{
    const QUrl url(HTTPCheck(link));
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
               .toString()
               .toLower() +
           QLatin1Char('/');
}

// The icon address a page declares, lower-cased; empty when the first line that declares
// an icon names no address, or no line does.
QString declaredIcon(const QString& page)
{
    // Lower-case because each line is lowered before the search. The first mark in this order that
    // occurs decides, even if another one stands further left in the line.
    static const QStringList marks{QStringLiteral("type=\"image/x-icon\""), QStringLiteral("rel=\"icon\""),
                                   QStringLiteral("rel='icon"), QStringLiteral("rel=\"shortcut icon\""),
                                   QStringLiteral("rel='shortcut icon")};
    static const QRegularExpression doubleQuoted(QStringLiteral("href\\=[\"]([^\"]*)[\"]"),
                                                 QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression singleQuoted(QStringLiteral("href\\=[']([^']*)[']"),
                                                 QRegularExpression::CaseInsensitiveOption);
    const QStringList lines = page.split(QLatin1Char('\n'));
    for (const QString& original : lines) {
        const QString line = original.toLower();
        qsizetype at = -1;
        for (const QString& mark : marks)
            if ((at = line.indexOf(mark)) >= 0)
                break;
        if (at < 0)
            continue;
        // The href must come from the tag that holds the mark, so the search is cut to that tag.
        // If the tag was opened on an earlier line, the cut starts at the beginning of this line;
        // if it closes on a later one, the cut runs to the line's end.
        const qsizetype open = line.lastIndexOf(QLatin1Char('<'), at);
        const qsizetype begin = open < 0 ? 0 : open + 1;
        const qsizetype close = line.indexOf(QLatin1Char('>'), begin);
        const QString tag = line.mid(begin, close < 0 ? -1 : close - begin + 1);
        QRegularExpressionMatch match = doubleQuoted.match(tag);
        if (!match.hasMatch())
            match = singleQuoted.match(tag);
        return match.hasMatch() ? match.captured(1) : QString();
    }
    return QString();
}

bool freshFile(const QString& fileName)
{
    // A modification time in the future gives a negative age and counts as fresh; a missing file
    // does not. The limit is 10 * 24 * 3600 = 864000 seconds.
    const QFileInfo info(fileName);
    return info.isFile() && info.lastModified().secsTo(QDateTime::currentDateTime()) < kCacheDays * 24 * 3600;
}

} // namespace

ImageType FindGraphicClass(const QByteArray& b)
{
    // The furthest read below is four bytes at offset 40, so 44 bytes cover every test.
    if (b.size() < 44)
        return ImageType::NoImage;
    if (b.startsWith("II") && word(b, 2) == 42)
        return ImageType::TIFF;
    if (b.startsWith("BM"))
        return ImageType::BMP;
    // The length is given because the literal holds a zero byte, at which a plain C string would
    // end.
    if (b.startsWith(QByteArray("MM\x00\x2A", 4)))
        return ImageType::TIFF;
    if (b.startsWith("\xFF\xD8"))
        return ImageType::JPG;
    if (b.startsWith("\x89PNG\r\n\x1A\n"))
        return ImageType::PNG;
    if (dword(b, 0) == 0x9AC6CDD7u || (dword(b, 0) == 1 && b.mid(40, 4) == " EMF"))
        return ImageType::METAFILE;
    if (b.startsWith("GIF"))
        return ImageType::GIF;
    // Only offset 2 is tested, so this comes after the kinds told by their first bytes. A file
    // starting 00 00 01 00 gives 1 here.
    if (word(b, 2) == 1)
        return ImageType::ICO;
    return ImageType::NoImage;
}

QImage Get16x16Icon(const QByteArray& icon)
{
    QBuffer buffer;
    buffer.setData(icon);
    QImageReader reader(&buffer, "ico");
    QImage first;
    // One pass is made even if the reader reports no images. An image that fails to decode is
    // skipped, an exact 16x16 one ends the search, and the first good one is kept as the fallback.
    for (int index = 0; index < qMax(1, reader.imageCount()); ++index) {
        if (index > 0 && !reader.jumpToImage(index))
            break;
        const QImage image = reader.read();
        if (image.isNull())
            continue;
        if (image.size() == QSize(kIconSize, kIconSize))
            return image.convertToFormat(QImage::Format_ARGB32);
        if (first.isNull())
            first = image;
    }
    if (first.isNull())
        return QImage();
    return first.convertToFormat(QImage::Format_ARGB32)
        .scaled(kIconSize, kIconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage IconCell(const QByteArray& picture)
{
    const QImage decoded = QImage::fromData(picture);
    if (decoded.isNull())
        return QImage();
    const QImage image = decoded.convertToFormat(QImage::Format_ARGB32);
    // Taken from the whole picture: in a 32x32 one it is pixel (0, 31), outside the copied cell.
    // Alpha is dropped here and in the comparison below, so only the colour decides, while copied
    // pixels keep their own alpha.
    const QRgb transparent =
        qRgb(qRed(image.pixel(0, image.height() - 1)), qGreen(image.pixel(0, image.height() - 1)),
             qBlue(image.pixel(0, image.height() - 1)));
    QImage cell(kIconSize, kIconSize, QImage::Format_ARGB32);
    cell.fill(Qt::transparent);
    for (int y = 0; y < qMin(kIconSize, image.height()); ++y)
        for (int x = 0; x < qMin(kIconSize, image.width()); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel)) != transparent)
                cell.setPixel(x, y, pixel);
        }
    return cell;
}

bool WriteIconFile(const QImage& icon, const QString& fileName)
{
    if (icon.isNull())
        return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, "ico");
    if (!writer.write(icon)) {
        // The temporary file is dropped, and an icon already at fileName stays as it was.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool DownloadFavicon(HttpClient& client, const QString& webIcon, const QString& localIcon, int depth)
{
    // Ends redirect loops: depths 0 to 7 make at most 8 requests, and the target of an eighth
    // redirect is not fetched.
    if (depth >= kMostRedirects)
        return false;
    const QString address = HTTPCheck(webIcon);
    client.Clear();
    // These settings outlive a request, and the page download shares the client, so both are set
    // anew each time.
    client.SetHeadersOnly(false);
    client.SetBodyLimit(kIconLimit);
    if (!client.HTTPMethod(QStringLiteral("GET"), address))
        return false;
    if (isRedirect(client.ResultCode())) {
        const QString target = GetRedirectURL(client.Headers());
        if (target.isEmpty())
            return false;
        return DownloadFavicon(client, ResolveRedirect(address, target), localIcon, depth + 1);
    }
    const QByteArray body = client.Document();
    // HTTPMethod reports success for a body cut at kIconLimit too, so such a body is refused here
    // rather than decoded in part.
    if (client.ResultCode() != 200 || body.isEmpty() || client.BodyCut())
        return false;
    switch (FindGraphicClass(body)) {
    case ImageType::ICO:
        return WriteIconFile(Get16x16Icon(body), localIcon);
    case ImageType::BMP:
    case ImageType::GIF:
    case ImageType::PNG:
    case ImageType::JPG:
        return WriteIconFile(IconCell(body), localIcon);
    // TIFF, metafiles and unknown data, such as an HTML page sent with status 200, end here.
    default:
        return false;
    }
}

bool GetFavIcon(HttpClient& client, const QString& url, const QString& folder, FaviconClaims& claims)
{
    if (!IsWebLink(url))
        return false;
    const QString link = url.toLower();
    const QString site = siteOf(link);
    const QString iconFile = folder + FaviconName(link) + QStringLiteral(".ico");
    // Claimed before the freshness test, so that a worker that had to wait sees the file the other
    // one wrote. Every return below gives the claim back.
    const FaviconClaim claim(claims, iconFile);
    if (freshFile(iconFile))
        return true;

    PageBytes page = GetHTML(client, link);
    QString text = DecodeCodePage(page.bytes, page.codePage);
    if (TrimBlanks(text).isEmpty()) {
        page = GetHTML(client, site);
        text = DecodeCodePage(page.bytes, page.codePage);
    }
    QString address = declaredIcon(text);
    QString relative = address;
    if (!address.startsWith(QLatin1String("www")) && !address.startsWith(QLatin1String("http"))) {
        relative.replace(QLatin1String("//"), QLatin1String("/"));
        relative.remove(QLatin1String(".."));
        if (relative.startsWith(QLatin1Char('/')))
            relative.remove(0, 1);
        address = relative.contains(QLatin1String("www")) ? relative : site + relative;
    }
    if (DownloadFavicon(client, address, iconFile))
        return true;
    if (DownloadFavicon(client, link.left(link.lastIndexOf(QLatin1Char('/')) + 1) + relative, iconFile))
        return true;
    return DownloadFavicon(client, site + QStringLiteral("favicon.ico"), iconFile);
}
