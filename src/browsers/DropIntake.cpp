#include "browsers/DropIntake.h"

#include "browsers/ClipboardCapture.h"
#include "browsers/HTML.h"
#include "browsers/InternetExplorerBrowser.h"
#include "common/DateTime.h"
#include "common/LinkText.h"
#include "model/TreeHelpers.h"
#include "model/CategoryTree.h"
#include "platform/DesktopEntry.h"
#include "search/NodeDeletion.h"
#include "store/CategoryStore.h"
#include "browsers/LegacyBookmarkFile.h"

#include <QFileInfo>
#include <QMimeData>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <tuple>

namespace {

const QString kMozUrl = QStringLiteral("text/x-moz-url");
const QString kNetscapeUrl = QStringLiteral("_NETSCAPE_URL");
const QString kUriList = QStringLiteral("text/uri-list");

// Browsers write "text/x-moz-url" in UTF-16 (a byte-order mark optional); a few programs
// write UTF-8, which has no zero bytes.
QString DecodeMozUrl(const QByteArray& bytes)
{
    if (!bytes.contains('\0'))
        return QString::fromUtf8(bytes);
    QStringDecoder decode(QStringConverter::Utf16);
    return decode(bytes);
}

QStringList Lines(const QString& text)
{
    QString unified = text;
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
    return unified.split('\n');
}

// The link part of a line: up to its first white space or control character.
QString LinkOf(const QString& line)
{
    const QString trimmed = TrimmedLink(line);
    qsizetype end = 0;
    while (end < trimmed.size() && !trimmed[end].isSpace() && trimmed[end].category() != QChar::Other_Control)
        ++end;
    return end > ClipboardCapture::MaxLinkLength ? QString() : trimmed.left(end);
}

// Lines of link and title, one pair after the other.
QList<DropIntake::TLink> Pairs(const QString& text)
{
    QList<DropIntake::TLink> links;
    const QStringList lines = Lines(text);
    for (qsizetype i = 0; i < lines.size(); i += 2) {
        const QString link = LinkOf(lines[i]);
        if (!link.isEmpty())
            links.append({link, i + 1 < lines.size() ? lines[i + 1].trimmed() : QString()});
    }
    return links;
}

QList<DropIntake::TLink> UriList(const QByteArray& bytes)
{
    QList<DropIntake::TLink> links;
    for (const QString& line : Lines(QString::fromUtf8(bytes))) {
        if (line.startsWith('#'))
            continue;
        if (const QString link = LinkOf(line); !link.isEmpty())
            links.append({link, QString()});
    }
    return links;
}

bool IsLocalFile(const QString& link)
{
    return QUrl(link).isLocalFile();
}

// Where the entries of one drop go: the first to the drop place, each further one behind
// the one before, so that they keep their order.
class DropPlace
{
public:
    DropPlace(CategoryTree* tree, CategoryStore* store, TreeNode* target, AttachMode mode)
        : fTree(tree), fStore(store), fTarget(target ? target : tree->GetFirst()), fMode(mode)
    {
    }

    // Adds `record` there and stores it; null (the record freed) when it cannot be stored.
    TreeNode* Add(std::unique_ptr<BookmarkRecord> record)
    {
        if (!fTarget)
            return nullptr;
        TreeNode* node = AddNodeToVT(fTree, fTarget, record.release(), fMode, true);
        if (fStore && !fStore->InsertDataToBase(fTree, node)) {
            fTree->DeleteNode(node);
            return nullptr;
        }
        fPrevious = {fTarget, fMode};
        fTarget = node;
        fMode = AttachMode::amInsertAfter;
        return node;
    }

    // Takes the node Add made last away again, from the file too.
    void RemoveLast()
    {
        TreeNode* node = fTarget;
        std::tie(fTarget, fMode) = fPrevious;
        if (fStore)
            DeleteNodesForGood(fTree, fStore, {node});
        else
            fTree->DeleteNode(node);
    }

private:
    CategoryTree* fTree;
    CategoryStore* fStore;
    TreeNode* fTarget;
    AttachMode fMode;
    std::pair<TreeNode*, AttachMode> fPrevious{};
};

std::unique_ptr<BookmarkRecord> Bookmark(const QString& name, const QString& link)
{
    auto record = std::make_unique<BookmarkRecord>();
    record->SetName(name);
    record->SetLink(link);
    record->SetDateAdded(Now());
    return record;
}

std::unique_ptr<BookmarkRecord> Folder(const QString& name)
{
    auto record = std::make_unique<BookmarkRecord>();
    record->SetFolder(true);
    record->SetName(name);
    record->SetDateAdded(Now());
    return record;
}

// A folder named after `file`, filled by `read`; the folder goes again when `read` fails.
bool AddFolder(DropPlace& place, const QFileInfo& file, const std::function<bool(TreeNode*)>& read)
{
    TreeNode* folder = place.Add(Folder(file.isDir() ? file.fileName() : file.completeBaseName()));
    if (!folder)
        return false;
    if (read(folder))
        return true;
    place.RemoveLast();
    return false;
}

enum class FileKind
{
    Shortcut,
    DesktopLink,
    Html,
    LegacyText,
    Folder,
    Unknown
};

FileKind KindOf(const QFileInfo& file)
{
    if (file.isDir())
        return FileKind::Folder;
    if (!file.isFile())
        return FileKind::Unknown;
    const QString suffix = file.suffix().toLower();
    if (suffix == QLatin1String("url"))
        return FileKind::Shortcut;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return FileKind::Html;
    if (suffix == QLatin1String("pvpb") || suffix == QLatin1String("txt"))
        return FileKind::LegacyText;
    // Of the desktop's entries only links are bookmarks; a program or a folder entry is not.
    if (suffix == QLatin1String("desktop") &&
        DesktopEntry(file.filePath()).Value(QStringLiteral("Type")) == QLatin1String("Link"))
        return FileKind::DesktopLink;
    return FileKind::Unknown;
}

// Adds one dropped file; false when it could not be added.
bool AddOneFile(DropPlace& place, CategoryTree* tree, const QFileInfo& file, FileKind kind)
{
    switch (kind) {
    case FileKind::Shortcut: {
        const QString link = GetURLFromFile(file.filePath());
        return !link.isEmpty() && place.Add(Bookmark(file.completeBaseName(), link));
    }
    case FileKind::DesktopLink: {
        // Named as the file manager shows it.
        const DesktopEntry entry(file.filePath());
        const QString name = entry.Value(QStringLiteral("Name"));
        const QString link = TrimmedLink(entry.Value(QStringLiteral("URL")));
        return !link.isEmpty() && place.Add(Bookmark(name.isEmpty() ? file.completeBaseName() : name, link));
    }
    case FileKind::Html:
        return AddFolder(place, file, [&](TreeNode* folder) {
            const BookmarkParser::TOutcome outcome = LoadHTML(tree, folder, file.filePath(), 0).Outcome;
            return outcome != BookmarkParser::TOutcome::Unreadable &&
                   outcome != BookmarkParser::TOutcome::NoList;
        });
    case FileKind::LegacyText:
        return AddFolder(place, file, [&](TreeNode* folder) {
            return LoadPVBookmarks(tree, folder, file.filePath(), 0).Error.isEmpty();
        });
    case FileKind::Folder:
        return AddFolder(place, file, [&](TreeNode* folder) {
            return LoadIEDir(tree, file.filePath(), folder, 0).Error.isEmpty();
        });
    case FileKind::Unknown:
        break;
    }
    return false;
}

} // namespace

QList<DropIntake::TLink> DropIntake::OfferedLinks(const QMimeData* data)
{
    if (!data)
        return {};
    if (data->hasFormat(kMozUrl))
        return Pairs(DecodeMozUrl(data->data(kMozUrl)));
    if (data->hasFormat(kNetscapeUrl))
        return Pairs(QString::fromUtf8(data->data(kNetscapeUrl)));
    if (data->hasFormat(kUriList))
        return UriList(data->data(kUriList));
    return {};
}

QStringList DropIntake::OfferedFiles(const QMimeData* data)
{
    QStringList files;
    for (const TLink& link : OfferedLinks(data)) {
        if (!IsLocalFile(link.Link))
            return {};
        files << QUrl(link.Link).toLocalFile();
    }
    return files;
}

bool DropIntake::AddUnicodeText(const QMimeData* data, CategoryTree* tree, CategoryStore* store,
                                TreeNode* target, AttachMode mode)
{
    const QList<TLink> links = OfferedLinks(data);
    // File managers offer their files in the same formats; those are files, not links.
    if (links.isEmpty() ||
        std::all_of(links.begin(), links.end(), [](const TLink& l) { return IsLocalFile(l.Link); }))
        return false;
    DropPlace place(tree, store, target, mode);
    bool added = false;
    for (const TLink& link : links)
        if (place.Add(Bookmark(link.Name, link.Link)))
            added = true;
    return added;
}

bool DropIntake::AddFile(const QMimeData* data, CategoryTree* tree, CategoryStore* store, TreeNode* target,
                         AttachMode mode)
{
    const QStringList files = OfferedFiles(data);
    if (files.isEmpty())
        return false;
    DropPlace place(tree, store, target, mode);
    bool taken = true;
    for (const QString& path : files) {
        const QFileInfo file(path);
        const FileKind kind = KindOf(file);
        // What is not understood ends the drop: the rest may belong with it.
        if (kind == FileKind::Unknown)
            return false;
        if (!AddOneFile(place, tree, file, kind))
            taken = false;
    }
    return taken;
}
