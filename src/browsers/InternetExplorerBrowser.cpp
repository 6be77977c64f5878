#include "browsers/InternetExplorerBrowser.h"

#include "common/LinkText.h"
#include "common/TextCodec.h"
#include "model/BookmarkRecord.h"
#include "model/CategoryTree.h"
#include "platform/FileIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <memory>
#include <vector>

namespace {

// A shortcut holds a few lines; the rest of a larger file is not read.
constexpr qint64 kMaxShortcutSize = 64 * 1024;

const QLatin1String kShortcutExtension(".url");

// Favourites nest a few levels; a deeper chain is a maze of links, not a collection.
constexpr int kMaxFolderDepth = 256;

std::unique_ptr<BookmarkRecord> newRecord(const QString& name, const QString& path, bool folder, int iID)
{
    auto record = std::make_unique<BookmarkRecord>();
    record->SetFolder(folder);
    record->SetName(name);
    record->SetPath(path);
    record->SetBrowserID(qint16(iID));
    record->SetEditable(iID == 0);
    return record;
}

// The child folder of `parent` that a folder named `name` merges into, when there is one.
const TreeNode* existingFolder(const TreeNode* parent, const QString& name)
{
    if (!parent)
        return nullptr;
    for (const TreeNode* child : parent->ChildList()) {
        const BookmarkRecord* record = NodeRecord(child);
        if (record && record->Folder() && record->Name().compare(name, Qt::CaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}

// The names, case-folded, of the children `node` has before the read.
QSet<QString> childNames(const TreeNode* node)
{
    QSet<QString> names;
    if (!node)
        return names;
    for (const TreeNode* child : node->ChildList())
        if (const BookmarkRecord* record = NodeRecord(child))
            names.insert(record->Name().toCaseFolded());
    return names;
}

// A folder still to list: its place in the import and the tree folder it merges into.
struct PendingFolder
{
    QString Path; // with a trailing '/'
    int Item;     // -1: the folder read into `node` itself
    const TreeNode* Existing;
    int Depth = 0;
};

// Lists folders of a favourites tree into `items`, each real folder once.
class FavoritesListing
{
public:
    FavoritesListing(ImportTree& items, int iID, const QFileInfo& top)
        : fItems(items), fID(iID)
    {
        if (const auto id = fileIdentity(top.absoluteFilePath()))
            fVisited.insert(*id);
    }

    // Adds the subfolders and then the shortcuts of `folder`; the subfolders still to list.
    std::vector<PendingFolder> Read(const PendingFolder& folder)
    {
        const QDir listing(folder.Path);
        QSet<QString> taken = childNames(folder.Existing);
        std::vector<PendingFolder> subfolders = addSubfolders(listing, folder, taken);
        addShortcuts(listing, folder, taken);
        return subfolders;
    }

private:
    std::vector<PendingFolder> addSubfolders(const QDir& listing, const PendingFolder& folder,
                                              QSet<QString>& taken)
    {
        std::vector<PendingFolder> subfolders;
        const QFileInfoList dirs =
            listing.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& sub : dirs) {
            const QString name = sub.fileName();
            // A link back up the tree would never end: each real folder is listed once,
            // known by its identity whatever path leads to it.
            const std::optional<FileIdentity> id = fileIdentity(sub.absoluteFilePath());
            if (name.startsWith('.') || !id || fVisited.contains(*id) || folder.Depth >= kMaxFolderDepth)
                continue;
            fVisited.insert(*id);
            const QString path = sub.absoluteFilePath() + '/';
            const int item = fItems.Add(folder.Item, newRecord(name, path, true, fID));
            subfolders.push_back({path, item, existingFolder(folder.Existing, name), folder.Depth + 1});
            taken.insert(name.toCaseFolded());
        }
        return subfolders;
    }

    // A shortcut named like a child already there is skipped.
    void addShortcuts(const QDir& listing, const PendingFolder& folder, QSet<QString>& taken)
    {
        const QFileInfoList files =
            listing.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& file : files) {
            QString name = file.fileName();
            if (!name.endsWith(kShortcutExtension, Qt::CaseInsensitive))
                continue;
            name.chop(kShortcutExtension.size());
            const QString key = name.toCaseFolded();
            if (taken.contains(key))
                continue;
            taken.insert(key);
            std::unique_ptr<BookmarkRecord> record = newRecord(name, file.absoluteFilePath(), false, fID);
            record->SetLink(GetURLFromFile(file.absoluteFilePath()));
            fItems.Add(folder.Item, std::move(record));
        }
    }

    ImportTree& fItems;
    const int fID;
    QSet<FileIdentity> fVisited;
};

} // namespace

InternetExplorerBrowser::InternetExplorerBrowser(CategoryTree* tree, const QString& desktopPath)
{
    Start(tree, BrowserRegistry::IExplorer(), QStringLiteral("*.url"), desktopPath);
}

InternetExplorerBrowser::~InternetExplorerBrowser()
{
    SaveBrowsersOptions(this);
}

bool InternetExplorerBrowser::StoreExists(const QString& path) const
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

void InternetExplorerBrowser::AdjustPaths()
{
    // Favourites folders are named with their trailing delimiter; the root alone names none.
    const auto folder = [](const QString& path) {
        const QString named = path.isEmpty() || path.endsWith('/') ? path : path + '/';
        return named == QStringLiteral("/") ? QString() : named;
    };
    fBookmarks.Installed().SetPath(folder(fBookmarks.Installed().Path()));
    fBookmarks.Portable().SetPath(folder(fBookmarks.Portable().Path()));
}

void InternetExplorerBrowser::ReadBookmarkStore(const QString& path, TreeNode* parent)
{
    if (!LoadIEDir(fTree, path, parent, fID).Error.isEmpty())
        fTree->DeleteChildren(parent);
}

ImportResult LoadIEDir(CategoryTree* VT, const QString& dir, TreeNode* node, int iID,
                        const ImportProgress& progress)
{
    ImportResult result;
    const QFileInfo top(dir);
    if (dir.isEmpty() || !top.isDir() || !top.isReadable()) {
        result.Error = QStringLiteral("\"%1\" is no readable folder.").arg(dir);
        return result;
    }
    ImportTree items;
    FavoritesListing listing(items, iID, top);
    std::vector<PendingFolder> stack{{top.absoluteFilePath() + '/', -1, node, 0}};
    while (!stack.empty()) {
        const PendingFolder folder = std::move(stack.back());
        stack.pop_back();
        std::vector<PendingFolder> subfolders = listing.Read(folder);
        for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it)
            stack.push_back(std::move(*it));
    }
    static_cast<ImportCounts&>(result) = PlaceImportTree(VT, node, items, iID == 0, progress);
    return result;
}

QString GetURLFromFile(const QString& Filename)
{
    // Neither a folder nor a pipe or device, which could block the read or never end.
    if (!QFileInfo(Filename).isFile())
        return QString();
    QFile file(Filename);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.read(kMaxShortcutSize + 1);
    QString text = DecodeTextFile(bytes.first(std::min<qsizetype>(bytes.size(), kMaxShortcutSize)));
    // The line the limit cut through is not read: its value would be cut too.
    if (bytes.size() > kMaxShortcutSize)
        text.truncate(text.lastIndexOf('\n') + 1);
    bool inShortcut = false;
    for (const QStringView raw : QStringView(text).split('\n')) {
        const QStringView line = raw.trimmed();
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            const QStringView section = (close > 0 ? line.mid(1, close - 1) : line.mid(1)).trimmed();
            inShortcut = section.compare(QLatin1String("InternetShortcut"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (!inShortcut || eq <= 0 ||
            line.left(eq).trimmed().compare(QLatin1String("URL"), Qt::CaseInsensitive) != 0)
            continue;
        QStringView value = line.mid(eq + 1).trimmed();
        // One pair of enclosing quotes is no part of the value, as in every INI file.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return TrimmedLink(value.toString());
    }
    return QString();
}
