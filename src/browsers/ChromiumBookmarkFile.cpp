#include "browsers/ChromiumBookmarkFile.h"

#include "browsers/BrowserObject.h"
#include "common/LinkText.h"
#include "model/BookmarkRecord.h"
#include "model/CategoryTree.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QStringDecoder>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

const QLatin1String kRoots("roots");
const QLatin1String kChildren("children");
const QLatin1String kName("name");
const QLatin1String kType("type");
const QLatin1String kUrl("url");
const QLatin1String kFolder("folder");

// The two top folders that are read, in the order they are shown; the browser's other
// roots ("synced", "mobile") stay out.
struct TopFolder
{
    QLatin1String Key;
    bool Toolbar;
};
const TopFolder kTopFolders[] = {{QLatin1String("bookmark_bar"), true}, {QLatin1String("other"), false}};

// The browsers write UTF-8, with or without a byte-order mark; a UTF-16 mark decides
// otherwise.
QByteArray asUtf8(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return bytes.remove(0, 3);
    const bool little = bytes.startsWith("\xFF\xFE");
    if (!little && !bytes.startsWith("\xFE\xFF"))
        return bytes;
    QStringDecoder decoder(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    return QString(decoder(bytes)).toUtf8();
}

// The bytes of `filename`, or `error` set.
QByteArray readWhole(const QString& filename, QString& error)
{
    // Neither a folder nor a pipe or device, which could block the read or never end.
    if (!QFileInfo(filename).isFile()) {
        error = QStringLiteral("\"%1\" is no file.").arg(filename);
        return {};
    }
    QFile file(filename);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot open \"%1\": %2").arg(filename, file.errorString());
        return {};
    }
    if (file.size() > ChromiumBookmarkFile::MaxSize) {
        error = QStringLiteral("\"%1\" is too large for a bookmark file.").arg(filename);
        return {};
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        error = QStringLiteral("Cannot read \"%1\": %2").arg(filename, file.errorString());
    return bytes;
}

std::unique_ptr<BookmarkRecord> newRecord(const QJsonObject& entry, bool folder, int IDIndex)
{
    auto record = std::make_unique<BookmarkRecord>();
    record->SetFolder(folder);
    // A member of the wrong type reads as an empty text, like a missing one.
    record->SetName(entry.value(kName).toString());
    record->SetBrowserID(qint16(IDIndex));
    record->SetEditable(IDIndex == 0);
    if (!folder)
        record->SetLink(TrimmedLink(entry.value(kUrl).toString()));
    return record;
}

// An entry still to read and the folder of `ImportTree` it goes into.
struct Pending
{
    QJsonValue Entry;
    int Parent;
};

void pushChildren(std::vector<Pending>& stack, const QJsonObject& folder, int parent)
{
    const QJsonValue children = folder.value(kChildren);
    if (!children.isArray())
        return;
    const QJsonArray list = children.toArray();
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        stack.push_back({list.at(i), parent});
}

} // namespace

ChromiumBookmarkFile::ChromiumBookmarkFile(const QString& filename)
{
    // One read of the whole file: it is the snapshot everything below comes from.
    const QByteArray bytes = readWhole(filename, fError);
    if (!fError.isEmpty())
        return;
    if (!StartsLikeObject(bytes.first(std::min(bytes.size(), HeadSize)))) {
        fError = QStringLiteral("\"%1\" is no JSON bookmark file.").arg(filename);
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(asUtf8(bytes), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        fError = QStringLiteral("\"%1\" is no JSON bookmark file: %2 at byte %3.")
                     .arg(filename, parseError.errorString())
                     .arg(parseError.offset);
        return;
    }
    if (!document.isObject() || !document.object().value(kRoots).isObject()) {
        fError = QStringLiteral("\"%1\" holds no bookmark roots.").arg(filename);
        return;
    }
    fDocument = document.object();
}

bool ChromiumBookmarkFile::StartsLikeObject(const QByteArray& head)
{
    for (const char c : asUtf8(head)) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        return c == '{';
    }
    return false;
}

ImportResult ChromiumBookmarkFile::Load(CategoryTree* VT, TreeNode* node, int IDIndex,
                                          const ImportProgress& progress) const
{
    ImportResult result;
    if (!fError.isEmpty()) {
        result.Error = fError;
        return result;
    }
    ImportTree items;
    std::vector<Pending> stack;
    const QJsonObject roots = fDocument.value(kRoots).toObject();
    for (const TopFolder& top : kTopFolders) {
        // A top folder that is no object makes no record, and so none of its children
        // is read either.
        const QJsonValue value = roots.value(top.Key);
        if (!value.isObject())
            continue;
        const QJsonObject folder = value.toObject();
        std::unique_ptr<BookmarkRecord> record = newRecord(folder, true, IDIndex);
        record->SetToolbar(top.Toolbar);
        record->SetOtherBookmarks(!top.Toolbar);
        record->SetPath(kRoots + QLatin1Char('.') + top.Key);
        pushChildren(stack, folder, items.Add(-1, std::move(record), true));
    }
    while (!stack.empty()) {
        const Pending pending = std::move(stack.back());
        stack.pop_back();
        if (!pending.Entry.isObject())
            continue;
        const QJsonObject entry = pending.Entry.toObject();
        const QString type = entry.value(kType).toString();
        if (type == kUrl)
            items.Add(pending.Parent, newRecord(entry, false, IDIndex));
        else if (type == kFolder)
            pushChildren(stack, entry, items.Add(pending.Parent, newRecord(entry, true, IDIndex)));
    }
    static_cast<ImportCounts&>(result) = PlaceImportTree(VT, node, items, IDIndex == 0, progress);
    return result;
}

void ChromiumBookmarkFile::StoreChecksumAndVersion(BookmarkPathMonitor& store) const
{
    const QJsonValue checksum = fDocument.value(QLatin1String("checksum"));
    if (checksum.isString())
        store.SetChecksum(checksum.toString());
    const QJsonValue version = fDocument.value(QLatin1String("version"));
    const double number = version.toDouble();
    const bool whole = std::trunc(number) == number && number >= std::numeric_limits<int>::min() &&
                       number <= std::numeric_limits<int>::max();
    if (version.isDouble() && whole)
        store.SetVersion(int(number));
}

void ReadChromiumSection(CategoryTree* VT, TreeNode* node, const QString& path, int id,
                         BookmarkPathMonitor& store)
{
    const ChromiumBookmarkFile file(path);
    if (!file.Load(VT, node, id).Error.isEmpty())
        VT->DeleteChildren(node);
    file.StoreChecksumAndVersion(store);
}
