/*
 * Tells bookmark stores apart by their first bytes, passes a store to the reader of its format and
 * frames imports into the collection. DetectStoreFormat picks the format, and LoadStore switches
 * on it to one reader. The import commands wrap their reader in a lambda, which
 * ImportIntoCollectionFolder calls with the target folder while a CollectionUpdate is open. The
 * lambda leaves its counts in the caller's result, which the caller completes once the frame has
 * returned.
 */
#include "browsers/StoreImport.h"

#include "browsers/ChromeBrowser.h"
#include "browsers/ChromiumBookmarkFile.h"
#include "browsers/FirefoxStore.h"
#include "browsers/HTML.h"
#include "browsers/InternetExplorerBrowser.h"
#include "common/TextCodec.h"
#include "model/TreeHelpers.h"
#include "model/CategoryTree.h"
#include "store/CategoryStore.h"
#include "browsers/LegacyBookmarkFile.h"
#include "store/BookmarkCollection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Enough of a file's start to tell the formats apart.
QByteArray head(const QString& path)
{
    // A file that cannot be opened gives the same empty array as an empty file.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(4096) : QByteArray();
}

bool looksLikeNetscapeList(const QByteArray& start)
{
    // Lower-casing lets tags match in any letter case. One mark is enough, so a list without the
    // doctype is accepted if a tag stands in the bytes read.
    const QByteArray lower = start.toLower();
    return lower.contains("<!doctype netscape-bookmark-file") || lower.contains("<dl") ||
           lower.contains("<h3") || lower.contains("<a href");
}

ImportResult fromHtml(const HtmlImportResult& html, const QString& path)
{
    ImportResult result;
    // Only the counts part of the HTML result is copied; the error text is built separately from
    // the same result.
    static_cast<ImportCounts&>(result) = html;
    result.Error = HtmlImportProblem(html, path);
    return result;
}

} // namespace

StoreFormat DetectStoreFormat(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return StoreFormat::UrlFolder;
    if (!info.isFile())
        return StoreFormat::Unknown;
    QByteArray start = head(path);
    // The literal's size includes its zero byte, so all 16 bytes of the signature are compared. A
    // database that is not Firefox's ends here as Unknown and is not tried as text.
    if (start.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return IsFirefoxPlaces(path) ? StoreFormat::FirefoxPlaces : StoreFormat::Unknown;
    const QString suffix = info.suffix().toLower();
    const bool namedLegacy = suffix == QLatin1String("pvpb") || suffix == QLatin1String("txt");
    if (LooksLikeLegacyBookmarkText(DecodeTextFile(start), namedLegacy))
        return StoreFormat::LegacyText;
    // The JSON reader's own test, which knows every encoding it reads.
    if (ChromiumBookmarkFile::StartsLikeObject(start))
        return IsChromiumBookmarks(path) ? StoreFormat::ChromiumJson : StoreFormat::Unknown;
    if (start.startsWith("\xEF\xBB\xBF"))
        start.remove(0, 3);
    return looksLikeNetscapeList(start) ? StoreFormat::Html : StoreFormat::Unknown;
}

QString ImportFolderName(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QDir(info.absoluteFilePath()).dirName();
    // Only the last extension goes: "links.2.html" gives "links.2".
    return info.completeBaseName();
}

ImportResult LoadStore(CategoryTree* VT, TreeNode* node, const QString& path, StoreFormat format,
                        int iID, const ImportProgress& progress)
{
    switch (format) {
    case StoreFormat::Html:
        return fromHtml(LoadHTML(VT, node, path, iID, progress), path);
    case StoreFormat::FirefoxPlaces:
        // A copy directly in the backup folder: the file may be one a running Firefox holds.
        return LoadFirefoxStore(VT, node, path, QString(), iID, progress);
    case StoreFormat::ChromiumJson:
        return LoadJSONBookmarks(VT, node, path, iID, progress);
    case StoreFormat::UrlFolder:
        return LoadIEDir(VT, path, node, iID, progress);
    case StoreFormat::LegacyText:
        return LoadPVBookmarks(VT, node, path, iID);
    case StoreFormat::Unknown:
        break;
    }
    ImportResult result;
    result.Error = QStringLiteral("\"%1\" holds no bookmarks this program can read.").arg(path);
    return result;
}

bool ImportIntoCollectionFolder(BookmarkCollection& collection, const QString& folderName,
                                const std::function<void(TreeNode* target)>& load, bool& folderMade)
{
    CategoryTree* tree = collection.Tree();
    TreeNode* root = collection.RootNode();
    {
        CollectionUpdate transaction(collection);
        // The creating call returns a node for a new and a reused folder alike, so the root's
        // child count tells them apart: 3 before and 4 after means new, 3 and 3 means reused.
        const int before = root->ChildCount();
        TreeNode* target =
            CreateFolderForImport(tree, collection.Store(), folderName, root, true, true, false, 0);
        if (!target)
            return false;
        folderMade = root->ChildCount() > before;
        load(target);
    }
    // Counting comes after the block, when the CollectionUpdate has been destroyed and the new
    // links are in the tree.
    TotalLinks(tree, root);
    return true;
}

ImportResult ImportStoreIntoCollection(BookmarkCollection& collection, const QString& path, StoreFormat format,
                                       const QString& folderName, const ImportProgress& progress)
{
    ImportResult result;
    bool made = false;
    const auto load = [&](TreeNode* target) {
        result = LoadStore(collection.Tree(), target, path, format, 0, progress);
    };
    if (!ImportIntoCollectionFolder(collection, folderName, load, made)) {
        result.Failed = 1;
        result.Error =
            QStringLiteral("The folder \"%1\" could not be stored in the collection file.").arg(folderName);
    } else if (made) {
        // This must follow the call above, because the lambda replaces the whole result: 12
        // folders read become 13 with the new import folder.
        ++result.Folders;
    }
    return result;
}

// Works like ImportStoreIntoCollection without a format choice, and hands back the HTML reader's
// own result type.
HtmlImportResult ImportHTMLFile(BookmarkCollection& collection, const QString& filename,
                                const HtmlProgress& progress)
{
    HtmlImportResult result;
    bool made = false;
    const auto load = [&](TreeNode* target) {
        result = LoadHTML(collection.Tree(), target, filename, 0, progress);
    };
    if (!ImportIntoCollectionFolder(collection, QFileInfo(filename).completeBaseName(), load, made))
        result.Failed = 1;
    else if (made)
        ++result.Folders;
    return result;
}
