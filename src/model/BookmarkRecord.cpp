/*
 * Fills bookmark records, derives the host that names a link's favicon file, and streams records
 * out and in. SetLink drives the icon: it takes the name from FaviconName, asks faviconFileExists
 * for the file and reads it through the icon cache. Assign and LoadNode both go through SetLink,
 * so copying or loading a record looks its icon up anew. The cache and the folder snapshot are
 * shared by all records and hold no lock, so this code expects one thread at a time.
 */
#include "model/BookmarkRecord.h"

#include "common/Globals.h"
#include "common/TextCodec.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QSet>

namespace {

// Thousands of bookmarks share a few hundred sites, so a decoded icon is kept per file
// and reused while the file is unchanged on disk.
struct CachedIcon
{
    // Time and size together stand for the file's content; a change in either makes loadIcon
    // decode it again.
    QDateTime modified;
    qint64 size = -1;
    QImage image;
};

QHash<QString, CachedIcon>& iconCache()
{
    static QHash<QString, CachedIcon> cache;
    return cache;
}

// Loads an icon file; a null image when the file holds no readable picture.
QImage loadIcon(const QString& fileName, const QFileInfo& info)
{
    auto& cache = iconCache();
    const auto it = cache.constFind(fileName);
    if (it != cache.constEnd() && it->modified == info.lastModified() && it->size == info.size())
        return it->image;
    QImageReader reader(fileName);
    const QImage image = reader.read();
    if (image.isNull()) {
        // Failures are not cached, and the entry of an earlier good picture must go with them.
        cache.remove(fileName);
        return image;
    }
    cache.insert(fileName, CachedIcon{info.lastModified(), info.size(), image});
    return image;
}

// One listing of the favicon folder, in use while `depth`, the number of live
// FaviconFolderSnapshot objects, is above zero.
struct FolderSnapshot
{
    int depth = 0;
    QString folder;
    QSet<QString> files;
};

FolderSnapshot& snapshot()
{
    static FolderSnapshot current;
    return current;
}

bool faviconFileExists(const QString& name, const QFileInfo& info)
{
    const FolderSnapshot& s = snapshot();
    // Within a snapshot a set lookup replaces a disk query per record, and files that come or go
    // meanwhile are not noticed. If FaviconFolder has changed since the listing, the disk is asked
    // instead.
    if (s.depth > 0 && s.folder == FaviconFolder)
        return s.files.contains(name);
    return info.isFile();
}

} // namespace

FaviconFolderSnapshot::FaviconFolderSnapshot()
{
    FolderSnapshot& s = snapshot();
    // Only the outermost snapshot reads the folder; nested ones share its listing.
    if (s.depth++ > 0)
        return;
    s.folder = FaviconFolder;
    s.files.clear();
    // QDir takes an empty path for the current directory, whose files must not pass for icons.
    // Hidden files are listed because isFile() would accept them too.
    if (!FaviconFolder.isEmpty())
        for (const QString& name : QDir(FaviconFolder).entryList(QDir::Files | QDir::Hidden))
            s.files.insert(name);
}

FaviconFolderSnapshot::~FaviconFolderSnapshot()
{
    FolderSnapshot& s = snapshot();
    if (--s.depth == 0)
        s.files.clear();
}

BookmarkRecord::BookmarkRecord() = default;
BookmarkRecord::~BookmarkRecord() = default;

void BookmarkRecord::SetLink(const QString& link)
{
    fLink = link;
    fFavicon = FaviconName(fLink);
    if (FaviconFolder.isEmpty()) {
        fFaviconImage.reset();
        return;
    }
    const QString baseName = fFavicon + QStringLiteral(".ico");
    const QString fileName = FaviconFolder + baseName;
    const QFileInfo info(fileName);
    if (!faviconFileExists(baseName, info)) {
        fFaviconImage.reset();
        return;
    }
    if (!fFaviconImage)
        fFaviconImage = std::make_unique<QImage>();
    // QImage shares its pixels, so records of one site hold the cached picture without copying it.
    const QImage icon = loadIcon(fileName, info);
    if (icon.isNull()) {
        // Deleting it makes the favicon fetcher get it again.
        QFile::remove(fileName);
        return;
    }
    *fFaviconImage = icon;
}

void BookmarkRecord::Assign(const BookmarkRecord& source, TreeNode* node)
{
    fName = source.fName;
    // Goes through the setter because the icon name and image are not copied but rebuilt from the
    // link.
    SetLink(source.fLink);
    fPath = source.fPath;
    fComment = source.fComment;
    fTag = source.fTag;
    fLastVisit = source.fLastVisit;
    fDateCheck = source.fDateCheck;
    fDateAdded = source.fDateAdded;
    fDateModified = source.fDateModified;
    fImageIndex = source.fImageIndex;
    fHits = source.fHits;
    fCheckCode = source.fCheckCode;
    // The node comes from the caller, not from `source`, so a copy can mirror a different node or
    // none.
    fNode = node;
    fEditable = source.fEditable;
    fFolder = source.fFolder;
    fBold = source.fBold;
    fTrash = source.fTrash;
    fToolbar = source.fToolbar;
    fOnPanel = source.fOnPanel;
    fFavorite = source.fFavorite;
    fPortableBrowser = source.fPortableBrowser;
    fFolderPass = source.fFolderPass;
    fFolderPassStatus = source.fFolderPassStatus;
    fDeleted = source.fDeleted;
    fColor = source.fColor;
    fBrowserID = source.fBrowserID;
    fIDIndex = source.fIDIndex;
    fLogin = source.fLogin;
    fPassword = source.fPassword;
}

QString DomainAddress(const QString& url)
{
    // Views until the host is known: the loader asks this for every bookmark it reads.
    if (QStringView(url).trimmed().isEmpty())
        return url;
    QStringView rest = url;
    const qsizetype schemeEnd = rest.indexOf(u"://");
    if (schemeEnd >= 0)
        rest = rest.mid(schemeEnd + 3);
    // user[:password]@ before the first '/' is dropped
    const qsizetype slash = rest.indexOf(u'/');
    // An '@' behind the first slash belongs to the path, as in "example.com/@name", and must not
    // cut the host away.
    const qsizetype at = rest.indexOf(u'@');
    if (at >= 0 && (slash < 0 || at < slash))
        rest = rest.mid(at + 1);
    QStringView hostView;
    if (rest.startsWith(u'[')) {
        // Colons inside the brackets are part of the address, so "[::1]:80" has to give "::1"
        // rather than stop at the first colon.
        const qsizetype close = rest.indexOf(u']');
        hostView = close < 0 ? rest.mid(1) : rest.mid(1, close - 1);
    } else {
        // Shrinks to the nearest stop, whatever order they are tried in: "example.com?q=a/b" ends
        // at the '?' at 11, not at the '/' at 15.
        qsizetype end = rest.size();
        for (const char16_t stop : {u'/', u':', u'?', u'#'}) {
            const qsizetype p = rest.indexOf(stop);
            if (p >= 0 && p < end)
                end = p;
        }
        hostView = rest.left(end);
    }
    QString host = hostView.isEmpty() ? QStringLiteral("localhost") : hostView.toString();
    if (host.contains(QStringLiteral("www"))) {
        const int p = host.indexOf(QStringLiteral("www."));
        if (p >= 0)
            host.remove(p, 4);
    }
    // The domain names the favicon file: a bracketed host may hold anything, and no link
    // may lead a file name out of its folder.
    for (QChar& c : host)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32)
            c = QLatin1Char('_');
    return host;
}

QString FaviconName(const QString& link)
{
    // A file name holds at most 255 bytes; ".ico" takes four of them.
    constexpr qsizetype kMostBytes = 255 - 4;
    // Lower case lets links that differ only in the host's capitals share one icon file. The limit
    // counts bytes, not characters: a host of 200 "é" is 400 bytes and is cut to 125 of them, 250
    // bytes.
    return Utf8Prefix(DomainAddress(link.toLower()), kMostBytes);
}

namespace {
// Leads each record, and LoadNode refuses one that starts with anything else. There is no separate
// version number, so a changed field list needs a new value here.
constexpr quint32 kStreamMagic = 0x50564E31; // "PVN1"
}

void SaveNode(QDataStream& s, const BookmarkRecord& r)
{
    // QDataStream writes neither names nor types, so LoadNode must read the same fields in the
    // same order and widths; one added or moved on a single side shifts all that follow. Both
    // streams also need the same QDataStream version.
    s << kStreamMagic << r.Name() << r.Link() << r.Path() << r.Comment() << r.Tag() << r.LastVisit()
      << r.DateCheck() << r.DateAdded() << r.DateModified() << qint32(r.ImageIndex()) << qint32(r.Hits())
      << qint32(r.CheckCode()) << r.Editable() << r.Folder() << r.Bold() << r.Favorite()
      << r.PortableBrowser() << r.FolderPass() << r.FolderPassStatus() << r.Deleted() << r.Toolbar()
      << r.OnPanel() << r.Color() << qint32(r.BrowserID()) << qint32(r.IDIndex()) << r.Login()
      << r.Password();
}

std::unique_ptr<BookmarkRecord> LoadNode(QDataStream& s)
{
    quint32 magic = 0;
    QString name, link, path, comment, tag, login, password;
    double lastVisit = 0, dateCheck = 0, dateAdded = 0, dateModified = 0;
    qint32 imageIndex = 0, hits = 0, checkCode = 0, browserId = 0, idIndex = 0;
    bool editable = false, folder = false, bold = false, favorite = false, portable = false,
         folderPass = false, folderPassStatus = false, deleted = false, toolbar = false, onPanel = false;
    quint32 color = 0;
    s >> magic;
    if (s.status() != QDataStream::Ok || magic != kStreamMagic)
        return nullptr;
    s >> name >> link >> path >> comment >> tag >> lastVisit >> dateCheck >> dateAdded >> dateModified >>
        imageIndex >> hits >> checkCode >> editable >> folder >> bold >> favorite >> portable >> folderPass >>
        folderPassStatus >> deleted >> toolbar >> onPanel >> color >> browserId >> idIndex >> login >>
        password;
    // The stream's status keeps its first error, so one test after the whole chain catches a
    // failure in any field, and no half-read record is built.
    if (s.status() != QDataStream::Ok)
        return nullptr;
    auto r = std::make_unique<BookmarkRecord>();
    r->SetName(name);
    r->SetLink(link);
    r->SetPath(path);
    r->SetComment(comment);
    r->SetTag(tag);
    r->SetLastVisit(lastVisit);
    r->SetDateCheck(dateCheck);
    r->SetDateAdded(dateAdded);
    r->SetDateModified(dateModified);
    // Stored in 32 bits but kept in 16; values from -32768 to 32767 come back unchanged.
    r->SetImageIndex(qint16(imageIndex));
    r->SetHits(hits);
    r->SetCheckCode(qint16(checkCode));
    r->SetEditable(editable);
    r->SetFolder(folder);
    r->SetBold(bold);
    r->SetFavorite(favorite);
    r->SetPortableBrowser(portable);
    r->SetFolderPass(folderPass);
    r->SetFolderPassStatus(folderPassStatus);
    r->SetDeleted(deleted);
    r->SetToolbar(toolbar);
    r->SetOnPanel(onPanel);
    r->SetColor(color);
    r->SetBrowserID(qint16(browserId));
    r->SetIDIndex(idIndex);
    r->SetLogin(login);
    r->SetPassword(password);
    return r;
}
