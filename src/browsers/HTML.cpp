#include "browsers/HTML.h"

#include "common/DateTime.h"
#include "common/LinkText.h"
#include "common/UserPrompt.h"
#include "model/TreeHelpers.h"
#include "model/CategoryTree.h"
#include "settings/LanguageFile.h"
#include "store/CategoryStore.h"
#include "store/BookmarkCollection.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The date of a date attribute: whole seconds since 1970 on the local clock.
std::optional<DateTime> dateOf(const QString& text)
{
    bool ok = false;
    const qint64 seconds = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return Seconds1970ToDateTime(seconds);
}

BookmarkRecord* folderRecord(const HtmlBookmark& item)
{
    auto* record = new BookmarkRecord;
    record->SetFolder(true);
    record->SetName(item.Name);
    record->SetComment(item.Description.trimmed());
    return record;
}

BookmarkRecord* bookmarkRecord(const HtmlBookmark& item)
{
    auto* record = new BookmarkRecord;
    record->SetName(item.Name);
    record->SetLink(TrimmedLink(item.URL));
    record->SetComment(item.Description.trimmed());
    record->SetDateAdded(dateOf(item.AddDate).value_or(Now()));
    if (const std::optional<DateTime> modified = dateOf(item.LastModified))
        record->SetDateModified(*modified);
    if (const std::optional<DateTime> visited = dateOf(item.LastVisited))
        record->SetLastVisit(*visited);
    return record;
}

const char kIndentSpaces[] = "                                                                "
                             "                                                                "
                             "                                                                "
                             "                                                               ";

// Four spaces a level; a short text of at most 255 characters, as the format has always
// been written.
void appendIndent(QByteArray& out, int level)
{
    out.append(kIndentSpaces, std::min(4 * level, 255));
}

void appendEscaped(QByteArray& out, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    for (const char c : bytes) {
        switch (c) {
        case '&':
            out.append("&amp;");
            break;
        case '<':
            out.append("&lt;");
            break;
        case '>':
            out.append("&gt;");
            break;
        case '"':
            out.append("&quot;");
            break;
        default:
            out.append(c);
        }
    }
}

void appendDate(QByteArray& out, DateTime value)
{
    out.append(QByteArray::number(DateTimeToSeconds1970(value)));
}

void appendComment(QByteArray& out, const BookmarkRecord& record, int level)
{
    if (record.Comment().isEmpty())
        return;
    appendIndent(out, level);
    out.append("<DD>");
    appendEscaped(out, record.Comment());
    out.append("\r\n");
}

void appendBookmark(QByteArray& out, const BookmarkRecord& record, int level)
{
    appendIndent(out, level);
    out.append("<DT><A HREF=\"");
    appendEscaped(out, record.Link());
    out.append("\" ADD_DATE=\"");
    appendDate(out, record.DateAdded());
    out.append("\" LAST_VISIT=\"");
    appendDate(out, record.LastVisit());
    out.append("\" LAST_MODIFIED=\"");
    appendDate(out, record.DateModified());
    out.append("\">");
    appendEscaped(out, record.Name());
    out.append("</A>\r\n");
    appendComment(out, record, level);
}

void appendFolderStart(QByteArray& out, const BookmarkRecord& record, int level)
{
    appendIndent(out, level);
    out.append("<DT><H3>");
    appendEscaped(out, record.Name());
    out.append("</H3>\r\n");
    appendComment(out, record, level);
    appendIndent(out, level);
    out.append("<DL><p>\r\n");
}

void appendFolderEnd(QByteArray& out, int level)
{
    appendIndent(out, level);
    out.append("</DL><p>\r\n");
}

} // namespace

HtmlImportResult LoadHTML(CategoryTree* VT, TreeNode* parent, const QString& filename, int iID,
                           const HtmlProgress& progress)
{
    HtmlImportResult result;
    BookmarkParser parser;
    result.Outcome = parser.ParseBookMarkFile(filename);
    if (result.Outcome == BookmarkParser::TOutcome::Unreadable) {
        result.Error = parser.Error();
        return result;
    }
    // Top-level folders carry the browser id of the import.
    const HtmlBookmarkTree& parsed = parser.BookMarkTree();
    ImportTree items;
    std::vector<std::pair<int, int>> stack; // parsed entry, parent in `items`
    for (auto it = parsed.TopLevel().rbegin(); it != parsed.TopLevel().rend(); ++it)
        stack.emplace_back(*it, -1);
    while (!stack.empty()) {
        const auto [index, parentItem] = stack.back();
        stack.pop_back();
        const HtmlBookmarkTree::Entry& entry = parsed.Item(index);
        const HtmlBookmark& item = entry.Data;
        if (item.BookMarkType == HtmlEntryType::btUrl) {
            items.Add(parentItem, std::unique_ptr<BookmarkRecord>(bookmarkRecord(item)));
        } else if (item.BookMarkType == HtmlEntryType::btFolder) {
            std::unique_ptr<BookmarkRecord> record(folderRecord(item));
            if (parentItem < 0)
                record->SetBrowserID(qint16(iID));
            const int added = items.Add(parentItem, std::move(record));
            for (auto it = entry.Children.rbegin(); it != entry.Children.rend(); ++it)
                stack.emplace_back(*it, added);
        }
    }
    static_cast<ImportCounts&>(result) = PlaceImportTree(VT, parent, items, iID == 0, progress);
    return result;
}

QString HtmlImportProblem(const HtmlImportResult& result, const QString& filename)
{
    QStringList problems;
    switch (result.Outcome) {
    case BookmarkParser::TOutcome::Complete:
        break;
    case BookmarkParser::TOutcome::Unfinished:
        problems << QStringLiteral(
                        "\"%1\" ended before its bookmark list did; what could be read was imported.")
                        .arg(filename);
        break;
    case BookmarkParser::TOutcome::NoList:
        problems << QStringLiteral("\"%1\" holds no bookmark list.").arg(filename);
        break;
    case BookmarkParser::TOutcome::Unreadable:
        problems << QStringLiteral("Cannot read \"%1\": %2").arg(filename, result.Error);
        break;
    }
    if (result.Failed > 0)
        problems << QStringLiteral("%1 folders and bookmarks could not be stored in the collection file.")
                        .arg(result.Failed);
    if (const QString notice = ImportNotice(result); !notice.isEmpty())
        problems << notice;
    return problems.join(u'\n');
}

void ExportHtmlFromNode(const TreeNode* node, QByteArray& str, int level,
                        const HtmlExportFilter& include)
{
    // A null node on the stack closes the list of the folder level it carries.
    std::vector<std::pair<const TreeNode*, int>> stack{{node, level}};
    while (!stack.empty()) {
        const auto [n, depth] = stack.back();
        stack.pop_back();
        if (!n) {
            appendFolderEnd(str, depth);
            continue;
        }
        const BookmarkRecord* record = NodeRecord(n);
        if (!record || (include && !include(n)))
            continue;
        if (!record->Folder()) {
            appendBookmark(str, *record, depth);
            continue;
        }
        appendFolderStart(str, *record, depth);
        stack.emplace_back(nullptr, depth);
        const auto& children = n->ChildList();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.emplace_back(*it, depth + 1);
    }
}

void ExportSelectedToHTML(const QList<TreeNode*>& nodes, QByteArray& str,
                          const HtmlExportFilter& include)
{
    for (const TreeNode* node : nodes)
        ExportHtmlFromNode(node, str, 1, include);
}

QByteArray HtmlDocument(const QList<TreeNode*>& nodes, const HtmlExportFilter& include)
{
    QByteArray str("\xEF\xBB\xBF"
                   "<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n"
                   "<!-- This is an automatically generated file.\r\n"
                   "It will be read and overwritten.\r\n"
                   "DO NOT EDIT! -->\r\n"
                   "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\r\n"
                   "<TITLE>Pinvault</TITLE>\r\n"
                   "<H1>Bookmarks</H1>\r\n"
                   "<DL><p>\r\n");
    ExportSelectedToHTML(nodes, str, include);
    str.append("</DL><p>\r\n");
    return str;
}

bool WriteHtmlFile(const QString& fileName, const QByteArray& document, QString& error)
{
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly) && file.write(document) == document.size() && file.commit())
        return true;
    error = file.errorString();
    return false;
}

QString AskHtmlExportFileName()
{
    QString name = Prompt()->GetSaveFileName(Localized(QStringLiteral("Export HTML")),
                                             QStringLiteral("HTML-Files (*.htm *.html)"));
    if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name; // the dialog asked about replacing the name it was given
    name += QStringLiteral(".html");
    if (QFileInfo::exists(name) && !Question(QStringLiteral("\"%1\" already exists. Replace it?").arg(name)))
        return QString();
    return name;
}

bool ExportToHTML(CategoryTree* VT, bool ExportAll, TreeNode* node, const HtmlExportFilter& include)
{
    const QString fileName = AskHtmlExportFileName();
    if (fileName.isEmpty())
        return false;
    const QList<TreeNode*> nodes =
        ExportAll ? QList<TreeNode*>{node} : TopMostNodes(VT, VT->GetSortedSelection());
    QString error;
    if (WriteHtmlFile(fileName, HtmlDocument(nodes, include), error))
        return true;
    Prompt()->ShowError(QStringLiteral("Cannot write \"%1\": %2").arg(fileName, error));
    return false;
}
