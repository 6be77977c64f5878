#include "browsers/LegacyBookmarkFile.h"

#include "common/DateTime.h"
#include "common/Globals.h"
#include "common/LinkText.h"
#include "common/TextCodec.h"
#include "model/BookmarkRecord.h"
#include "model/TreeHelpers.h"
#include "model/CategoryTree.h"
#include "store/FieldEncoding.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

const QLatin1StringView kHeader("[[PINVAULT]]");
const QLatin1StringView kOldHeader("//Bookmarks");
const QLatin1StringView kFolder("[FOLDER]");
const QLatin1StringView kUrl("[URL]");
const QLatin1StringView kEnd("[-]");
const QLatin1StringView kName("NAME=");
const QLatin1StringView kLink("LINK=");
const QLatin1StringView kAdded("ADDED=");

// The control characters (Unicode's Cc: C0, DEL and C1) would split a value's line or
// start an entry of their own when read back; each becomes a blank.
bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

void appendLine(QByteArray& lines, QLatin1StringView key, const QString& value)
{
    lines.append(key.data(), key.size());
    if (std::any_of(value.begin(), value.end(), [](QChar c) { return isControl(c.unicode()); })) {
        QString blanked = value;
        for (QChar& c : blanked)
            if (isControl(c.unicode()))
                c = u' ';
        lines.append(blanked.toUtf8());
    } else {
        lines.append(value.toUtf8());
    }
    lines.append("\r\n");
}

void appendFolderStart(QByteArray& lines, const BookmarkRecord& record)
{
    lines.append("[FOLDER]\r\n");
    appendLine(lines, kName, record.Name());
    lines.append("\r\n");
}

void appendBookmark(QByteArray& lines, const BookmarkRecord& record)
{
    lines.append("[URL]\r\n");
    appendLine(lines, kName, record.Name());
    appendLine(lines, kLink, record.Link());
    lines.append("ADDED=").append(QByteArray::number(DateTimeToField(record.DateAdded()))).append("\r\n\r\n");
}

// The file's lines with blanks, tabs and the CR of CR LF trimmed (values are trimmed
// again after their key).
std::vector<QStringView> trimmedLines(QStringView text)
{
    std::vector<QStringView> lines;
    lines.reserve(size_t(text.count(u'\n')) + 1);
    for (QStringView line : text.tokenize(u'\n'))
        lines.push_back(line.trimmed());
    return lines;
}

bool startsEntry(QStringView line)
{
    return line.startsWith(kFolder) || line.startsWith(kUrl) || line.startsWith(kEnd);
}

// What the attribute lines of one entry say; the last of each key wins.
struct EntryText
{
    QStringView Name;
    QStringView Link;
    QStringView Added;
};

// Reads the attribute lines from `at` up to the next entry or the end of the input and
// leaves `at` on the first line it did not take.
EntryText readAttributes(const std::vector<QStringView>& lines, size_t& at)
{
    EntryText entry;
    for (; at < lines.size() && !startsEntry(lines[at]); ++at) {
        const QStringView line = lines[at];
        if (line.startsWith(kName)) {
            entry.Name = line.mid(kName.size()).trimmed();
        } else if (line.startsWith(kLink)) {
            entry.Link = line.mid(kLink.size());
        } else if (line.startsWith(kAdded)) {
            entry.Added = line.mid(kAdded.size()).trimmed();
        }
    }
    return entry;
}

std::unique_ptr<BookmarkRecord> folderRecord(const EntryText& entry, int id)
{
    auto record = std::make_unique<BookmarkRecord>();
    record->SetFolder(true);
    record->SetName(entry.Name.toString());
    record->SetBrowserID(qint16(id));
    return record;
}

std::unique_ptr<BookmarkRecord> bookmarkRecord(const EntryText& entry, int id)
{
    auto record = std::make_unique<BookmarkRecord>();
    record->SetName(entry.Name.toString());
    record->SetLink(TrimmedLink(entry.Link.toString()));
    // Without a whole number the date stays "not set".
    bool valid = false;
    const qint64 seconds = entry.Added.toLongLong(&valid);
    if (valid)
        record->SetDateAdded(FieldToDateTime(seconds));
    record->SetBrowserID(qint16(id));
    return record;
}

// The folders and bookmarks of the file's text, in file order. A "[-]" never leads above
// the top level.
void parseEntries(QStringView text, int id, ImportTree& items)
{
    const std::vector<QStringView> lines = trimmedLines(text);
    int folder = -1; // the open folder in `items`; -1 is the node read into
    size_t at = 0;
    while (at < lines.size()) {
        const QStringView line = lines[at++];
        if (line.startsWith(kEnd)) {
            if (folder >= 0)
                folder = items.Item(folder).Parent;
        } else if (line.startsWith(kFolder)) {
            folder = items.Add(folder, folderRecord(readAttributes(lines, at), id));
        } else if (line.startsWith(kUrl)) {
            items.Add(folder, bookmarkRecord(readAttributes(lines, at), id));
        }
    }
}

} // namespace

void AddBookmarkToFile(const CategoryTree* /*tree: the nodes know their children*/, const TreeNode* node,
                       QByteArray& lines)
{
    // A null entry closes the folder opened before it.
    std::vector<const TreeNode*> stack;
    const auto pushChildren = [&stack](const TreeNode* parent) {
        const auto& children = parent->ChildList();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    };
    pushChildren(node);
    while (!stack.empty()) {
        const TreeNode* n = stack.back();
        stack.pop_back();
        if (!n) {
            lines.append("[-]\r\n\r\n");
            continue;
        }
        const BookmarkRecord* record = NodeRecord(n);
        if (!record)
            continue;
        if (!record->Folder()) {
            appendBookmark(lines, *record);
            continue;
        }
        appendFolderStart(lines, *record);
        stack.push_back(nullptr);
        pushChildren(n);
    }
}

bool CreateOldBookmarkFile(const CategoryTree* tree, const TreeNode* node, const QString& filename)
{
    QByteArray bytes = QByteArrayLiteral("\xEF\xBB\xBF[[PINVAULT]]\r\n\r\n");
    AddBookmarkToFile(tree, node, bytes);
    QSaveFile file(filename);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

ImportResult LoadPVBookmarks(CategoryTree* tree, TreeNode* node, const QString& filename, int id)
{
    ImportResult result;
    const QFileInfo info(filename);
    if (!info.exists())
        return result;
    if (info.size() > LegacyBookmarkFileLimit) {
        result.Error = QStringLiteral("\"%1\" is larger than %2 MB and is not read.")
                           .arg(filename)
                           .arg(LegacyBookmarkFileLimit / (1024 * 1024));
        return result;
    }
    QFile file(filename);
    if (!file.open(QIODevice::ReadOnly)) {
        result.Error = QStringLiteral("Cannot read \"%1\": %2").arg(filename, file.errorString());
        return result;
    }
    // Made before the records, so that their favicon names come from one folder listing.
    ImportTree items;
    parseEntries(DecodeTextFile(file.read(LegacyBookmarkFileLimit)), id, items);
    static_cast<ImportCounts&>(result) = PlaceImportTree(tree, node, items, id == 0);
    partvisitcount = maxvisitcount * 0.01;
    tree->SetExpanded(tree->GetFirst(), true);
    return result;
}

bool LooksLikeLegacyBookmarkText(const QString& text, bool named)
{
    bool first = true;
    for (QStringView line : QStringView(text).tokenize(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (first && (line.startsWith(kHeader) || line.startsWith(kOldHeader)))
            return true;
        first = false;
        if (!named)
            return false;
        if (line.startsWith(kFolder) || line.startsWith(kUrl))
            return true;
    }
    return false;
}
