#pragma once

#include "common/DateTime.h"

#include <QImage>
#include <QString>

#include <memory>

struct TreeNode;
class QDataStream;

// The system window-text colour in the platform's colour encoding; the default caption colour.
constexpr quint32 clWindowText = 0xFF000008u;

// The editable properties by which the per-property updates address a record.
enum class BookProperties : int
{
    bpNil = 0,
    bpName,
    bpLink,
    bpComment,
    bpTag,
    bpBold,
    bpFavorite,
    bpPortableBrowser,
    bpFolderPass,
    bpColor,
    bpImageIndex,
    bpHits,
    bpCheckCode,
    bpLastVisit,
    bpDateModified,
    bpDateAdded,
    bpDateCheck,
    bpLogin,
    bpPassword
};

// The record of every folder and bookmark the program shows: of the collection, of the
// browsers' bookmark stores, of the clipboard capture folder and the special folders.
// A tree node owns its master record; a list item owns a copy made with Assign.
class BookmarkRecord
{
public:
    BookmarkRecord();
    ~BookmarkRecord();
    BookmarkRecord(const BookmarkRecord&) = delete;
    BookmarkRecord& operator=(const BookmarkRecord&) = delete;

    // Sets the link and derives the favicon name and image from it.
    void SetLink(const QString& link);
    // Makes this record a list copy of `source` mirroring `node`; keeps this record's
    // sort fields and reserved flags.
    void Assign(const BookmarkRecord& source, TreeNode* node);

    const QString& Name() const { return fName; }
    void SetName(const QString& v) { fName = v; }
    const QString& Link() const { return fLink; }
    const QString& Path() const { return fPath; }
    void SetPath(const QString& v) { fPath = v; }
    const QString& Comment() const { return fComment; }
    void SetComment(const QString& v) { fComment = v; }
    const QString& Tag() const { return fTag; }
    void SetTag(const QString& v) { fTag = v; }
    const QString& Favicon() const { return fFavicon; }
    DateTime LastVisit() const { return fLastVisit; }
    void SetLastVisit(DateTime v) { fLastVisit = v; }
    DateTime DateCheck() const { return fDateCheck; }
    void SetDateCheck(DateTime v) { fDateCheck = v; }
    DateTime DateAdded() const { return fDateAdded; }
    void SetDateAdded(DateTime v) { fDateAdded = v; }
    DateTime DateModified() const { return fDateModified; }
    void SetDateModified(DateTime v) { fDateModified = v; }
    qint32 Hits() const { return fHits; }
    void SetHits(qint32 v) { fHits = v; }
    qint16 ImageIndex() const { return fImageIndex; }
    void SetImageIndex(qint16 v) { fImageIndex = v; }
    qint16 CheckCode() const { return fCheckCode; }
    void SetCheckCode(qint16 v) { fCheckCode = v; }
    bool Editable() const { return fEditable; }
    void SetEditable(bool v) { fEditable = v; }
    bool Folder() const { return fFolder; }
    void SetFolder(bool v) { fFolder = v; }
    bool Bold() const { return fBold; }
    void SetBold(bool v) { fBold = v; }
    bool Trash() const { return fTrash; }
    void SetTrash(bool v) { fTrash = v; }
    bool OnPanel() const { return fOnPanel; }
    void SetOnPanel(bool v) { fOnPanel = v; }
    bool Favorite() const { return fFavorite; }
    void SetFavorite(bool v) { fFavorite = v; }
    bool PortableBrowser() const { return fPortableBrowser; }
    void SetPortableBrowser(bool v) { fPortableBrowser = v; }
    bool PortableBookmarks() const { return fPortableBookmarks; }
    void SetPortableBookmarks(bool v) { fPortableBookmarks = v; }
    bool Toolbar() const { return fToolbar; }
    void SetToolbar(bool v) { fToolbar = v; }
    bool OtherBookmarks() const { return fOtherBookmarks; }
    void SetOtherBookmarks(bool v) { fOtherBookmarks = v; }
    bool FolderPass() const { return fFolderPass; }
    void SetFolderPass(bool v) { fFolderPass = v; }
    bool FolderPassStatus() const { return fFolderPassStatus; }
    void SetFolderPassStatus(bool v) { fFolderPassStatus = v; }
    bool Deleted() const { return fDeleted; }
    void SetDeleted(bool v) { fDeleted = v; }
    bool Highlight() const { return fHighlight; }
    void SetHighlight(bool v) { fHighlight = v; }
    quint32 Color() const { return fColor; }
    void SetColor(quint32 v) { fColor = v; }
    TreeNode* Node() const { return fNode; }
    void SetNode(TreeNode* v) { fNode = v; }
    qint16 BrowserID() const { return fBrowserID; }
    void SetBrowserID(qint16 v) { fBrowserID = v; }
    qint32 IDIndex() const { return fIDIndex; }
    void SetIDIndex(qint32 v) { fIDIndex = v; }
    qint16 Sorting() const { return fSorting; }
    void SetSorting(qint16 v) { fSorting = v; }
    qint16 SortColumn() const { return fSortColumn; }
    void SetSortColumn(qint16 v) { fSortColumn = v; }
    // The whole-number position its row has in the file, -1 when not known (no row yet, or
    // a position of another kind); lets a reordering write only what changed.
    qint64 StoredPosition() const { return fStoredPosition; }
    void SetStoredPosition(qint64 v) { fStoredPosition = v; }
    const QImage* FaviconImage() const { return fFaviconImage.get(); }
    const QString& Login() const { return fLogin; }
    void SetLogin(const QString& v) { fLogin = v; }
    const QString& Password() const { return fPassword; }
    void SetPassword(const QString& v) { fPassword = v; }

private:
    QString fName;
    QString fLink;
    QString fPath;
    QString fComment;
    QString fTag;
    QString fFavicon;
    DateTime fLastVisit = 0.0;
    DateTime fDateCheck = -1.0;
    DateTime fDateAdded = 0.0;
    DateTime fDateModified = 0.0;
    qint32 fHits = 0;
    qint16 fImageIndex = -1;
    qint16 fCheckCode = -1;
    bool fEditable = true;
    bool fFolder = false;
    bool fBold = false;
    bool fTrash = false;
    bool fOnPanel = false;
    bool fFavorite = false;
    bool fPortableBrowser = false;
    bool fPortableBookmarks = false;
    bool fToolbar = false;
    bool fOtherBookmarks = false;
    bool fFolderPass = false;
    bool fFolderPassStatus = false;
    bool fDeleted = false;
    bool fHighlight = false;
    quint32 fColor = clWindowText;
    TreeNode* fNode = nullptr;
    qint16 fBrowserID = 0;
    qint32 fIDIndex = 0;
    qint16 fSorting = 0;
    qint16 fSortColumn = 0;
    qint64 fStoredPosition = -1;
    std::unique_ptr<QImage> fFaviconImage;
    QString fLogin;
    QString fPassword;
};

// While one exists, SetLink looks favicon files up in one listing of FaviconFolder taken
// when it was made, instead of asking the file system once per record. Meant for bulk
// loads, during which nothing writes favicon files. Nestable.
class FaviconFolderSnapshot
{
public:
    FaviconFolderSnapshot();
    ~FaviconFolderSnapshot();
    FaviconFolderSnapshot(const FaviconFolderSnapshot&) = delete;
    FaviconFolderSnapshot& operator=(const FaviconFolderSnapshot&) = delete;
};

// Node payload of the category tree: the one reference a node reserves.
struct NodeData
{
    BookmarkRecord* Obj = nullptr;
};
using PData = NodeData*;

// Host of a link without its first "www.", letter case kept; blank input comes back as it is.
QString DomainAddress(const QString& url);
// The name of a link's favicon file without ".ico": the domain of the lower-cased link, cut
// on a character boundary so that the whole file name fits 255 bytes. The record's
// Favicon and the favicon fetcher both take it, so reader and writer meet on one file.
QString FaviconName(const QString& link);

// The node stream: writes one record to `stream` and reads it back. LoadNode returns
// null when the stream ends early or is damaged, so no half-read record is ever attached.
void SaveNode(QDataStream& stream, const BookmarkRecord& record);
std::unique_ptr<BookmarkRecord> LoadNode(QDataStream& stream);
