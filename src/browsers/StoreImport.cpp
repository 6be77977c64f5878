#include "browsers/StoreImport.h"

#include "browsers/Chrome.h"
#include "browsers/ChromiumBookmarkFile.h"
#include "browsers/FirefoxStore.h"
#include "browsers/HTML.h"
#include "browsers/InternetExplorer.h"
#include "common/TextCodec.h"
#include "model/TreeHelpers.h"
#include "model/VirtualTree.h"
#include "store/CategoryStore.h"
#include "store/LegacyBookmarkFile.h"
#include "store/PVPB.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Enough of a file's start to tell the formats apart.
QByteArray head(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(4096) : QByteArray();
}

bool looksLikeNetscapeList(const QByteArray& start)
{
    const QByteArray lower = start.toLower();
    return lower.contains("<!doctype netscape-bookmark-file") || lower.contains("<dl") ||
           lower.contains("<h3") || lower.contains("<a href");
}

TImportResult fromHtml(const THtmlImportResult& html, const QString& path)
{
    TImportResult result;
    static_cast<TImportCounts&>(result) = html;
    result.Error = HtmlImportProblem(html, path);
    return result;
}

} // namespace

TStoreFormat DetectStoreFormat(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return TStoreFormat::UrlFolder;
    if (!info.isFile())
        return TStoreFormat::Unknown;
    QByteArray start = head(path);
    if (start.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return IsFirefoxPlaces(path) ? TStoreFormat::FirefoxPlaces : TStoreFormat::Unknown;
    const QString suffix = info.suffix().toLower();
    const bool namedLegacy = suffix == QLatin1String("pvpb") || suffix == QLatin1String("txt");
    if (LooksLikeLegacyBookmarkText(DecodeTextFile(start), namedLegacy))
        return TStoreFormat::LegacyText;
    // The JSON reader's own test, which knows every encoding it reads.
    if (TChromiumBookmarkFile::StartsLikeObject(start))
        return IsChromiumBookmarks(path) ? TStoreFormat::ChromiumJson : TStoreFormat::Unknown;
    if (start.startsWith("\xEF\xBB\xBF"))
        start.remove(0, 3);
    return looksLikeNetscapeList(start) ? TStoreFormat::Html : TStoreFormat::Unknown;
}

QString ImportFolderName(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QDir(info.absoluteFilePath()).dirName();
    return info.completeBaseName();
}

TImportResult LoadStore(TVirtualTree* VT, TVirtualNode* node, const QString& path, TStoreFormat format,
                        int iID, const TImportProgress& progress)
{
    switch (format) {
    case TStoreFormat::Html:
        return fromHtml(LoadHTML(VT, node, path, iID, progress), path);
    case TStoreFormat::FirefoxPlaces:
        // A copy directly in the backup folder: the file may be one a running Firefox holds.
        return LoadFirefoxStore(VT, node, path, QString(), iID, progress);
    case TStoreFormat::ChromiumJson:
        return LoadJSONBookmarks(VT, node, path, iID, progress);
    case TStoreFormat::UrlFolder:
        return LoadIEDir(VT, path, node, iID, progress);
    case TStoreFormat::LegacyText:
        return LoadPVBookmarks(VT, node, path, iID);
    case TStoreFormat::Unknown:
        break;
    }
    TImportResult result;
    result.Error = QStringLiteral("\"%1\" holds no bookmarks this program can read.").arg(path);
    return result;
}

bool ImportIntoCollectionFolder(TVirtualTree* tree, const QString& folderName,
                                const std::function<void(TVirtualNode* target)>& load, bool& folderMade)
{
    TVirtualNode* root = oPinvault->RootNode();
    {
        TPinvaultUpdate transaction(oPinvault);
        const int before = root->ChildCount();
        TVirtualNode* target = CreateFolderForImport(tree, folderName, root, true, true, false, 0);
        if (!target)
            return false;
        folderMade = root->ChildCount() > before;
        load(target);
    }
    TotalLinks(root);
    return true;
}

TImportResult ImportStoreIntoCollection(TVirtualTree* tree, const QString& path, TStoreFormat format,
                                        const QString& folderName, const TImportProgress& progress)
{
    TImportResult result;
    bool made = false;
    const auto load = [&](TVirtualNode* target) {
        result = LoadStore(tree, target, path, format, 0, progress);
    };
    if (!ImportIntoCollectionFolder(tree, folderName, load, made)) {
        result.Failed = 1;
        result.Error =
            QStringLiteral("The folder \"%1\" could not be stored in the collection file.").arg(folderName);
    } else if (made) {
        ++result.Folders;
    }
    return result;
}
