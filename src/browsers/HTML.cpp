#include "browsers/HTML.h"

#include "common/DateTime.h"
#include "common/UserPrompt.h"
#include "model/TreeHelpers.h"
#include "model/VirtualTree.h"
#include "settings/Language.h"
#include "store/CategoryStore.h"
#include "store/PVPB.h"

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
std::optional<TDateTime> dateOf(const QString& text)
{
    bool ok = false;
    const qint64 seconds = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return Seconds1970ToDateTime(seconds);
}

// The children of the folders an import adds to, by lower-cased folder name and link,
// so that each entry of a large file is checked against its folder in constant time. The
// answers are those of DuplicateNode, except that only a folder can take a folder's
// entries.
class TDuplicateIndex
{
public:
    TVirtualNode* Folder(const TVirtualNode* parent, const QString& name)
    {
        return name.isEmpty() ? nullptr : children(parent).Folders.value(fLocale.toLower(name), nullptr);
    }
    bool HasLink(const TVirtualNode* parent, const QString& link)
    {
        return !link.isEmpty() && children(parent).Links.contains(fLocale.toLower(link));
    }
    void AddFolder(const TVirtualNode* parent, TVirtualNode* folder)
    {
        children(parent).Folders.insert(fLocale.toLower(folder->Record()->Name()), folder);
    }
    void AddLink(const TVirtualNode* parent, const QString& link)
    {
        children(parent).Links.insert(fLocale.toLower(link));
    }

private:
    struct TChildren
    {
        QHash<QString, TVirtualNode*> Folders;
        QSet<QString> Links;
    };

    TChildren& children(const TVirtualNode* parent)
    {
        auto found = fIndex.find(parent);
        if (found != fIndex.end())
            return *found;
        TChildren& made = fIndex[parent];
        for (TVirtualNode* child : parent->ChildList()) {
            const TMBookmarks* r = NodeRecord(child);
            if (!r)
                continue;
            const QString key = fLocale.toLower(r->Folder() ? r->Name() : r->Link());
            if (r->Folder() && !made.Folders.contains(key))
                made.Folders.insert(key, child);
            else if (!r->Folder())
                made.Links.insert(key);
        }
        return made;
    }

    const QLocale fLocale;
    QHash<const TVirtualNode*, TChildren> fIndex;
};

TMBookmarks* folderRecord(const THTBookmark& item)
{
    auto* record = new TMBookmarks;
    record->SetFolder(true);
    record->SetName(item.Name);
    record->SetComment(item.Description.trimmed());
    return record;
}

TMBookmarks* bookmarkRecord(const THTBookmark& item)
{
    auto* record = new TMBookmarks;
    record->SetName(item.Name);
    record->SetLink(item.URL);
    record->SetComment(item.Description.trimmed());
    record->SetDateAdded(dateOf(item.AddDate).value_or(Now()));
    if (const std::optional<TDateTime> modified = dateOf(item.LastModified))
        record->SetDateModified(*modified);
    if (const std::optional<TDateTime> visited = dateOf(item.LastVisited))
        record->SetLastVisit(*visited);
    return record;
}

// Folders and bookmarks in the subtree of `node`, itself included.
std::pair<int, int> countEntries(const TVirtualNode* node)
{
    int folders = 0;
    std::vector<const TVirtualNode*> stack{node};
    while (!stack.empty()) {
        const TVirtualNode* n = stack.back();
        stack.pop_back();
        const TMBookmarks* r = NodeRecord(n);
        if (r && r->Folder())
            ++folders;
        for (const TVirtualNode* child : n->ChildList())
            stack.push_back(child);
    }
    const TMBookmarks* r = NodeRecord(node);
    return {folders, node->SubtreeLinks() + (r && !r->Folder() ? 1 : 0)};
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

void appendDate(QByteArray& out, TDateTime value)
{
    out.append(QByteArray::number(DateTimeToSeconds1970(value)));
}

void appendComment(QByteArray& out, const TMBookmarks& record, int level)
{
    if (record.Comment().isEmpty())
        return;
    appendIndent(out, level);
    out.append("<DD>");
    appendEscaped(out, record.Comment());
    out.append("\r\n");
}

void appendBookmark(QByteArray& out, const TMBookmarks& record, int level)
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

void appendFolderStart(QByteArray& out, const TMBookmarks& record, int level)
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

THtmlImportResult LoadHTML(TVirtualTree* VT, TVirtualNode* parent, const QString& filename, int iID,
                           const THtmlProgress& progress)
{
    THtmlImportResult result;
    TBookMarkParser parser;
    result.Outcome = parser.ParseBookMarkFile(filename);
    if (result.Outcome == TBookMarkParser::TOutcome::Unreadable) {
        result.Error = parser.Error();
        return result;
    }
    const THTBookmarkTree& items = parser.BookMarkTree();
    TTreeUpdate update(VT);
    TFaviconFolderSnapshot favicons;
    TDuplicateIndex duplicates;
    VT->Reserve(items.Count());

    // Entries still to add, each with its target and whether that target is new: a new
    // node under a node that was there before starts a subtree to store.
    struct TStep
    {
        int Item;
        TVirtualNode* Target;
        bool NewTarget;
    };
    std::vector<TStep> stack;
    auto pushChildren = [&](const std::vector<int>& children, TVirtualNode* target, bool newTarget) {
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back({*it, target, newTarget});
    };
    pushChildren(items.TopLevel(), parent, false);
    std::vector<TVirtualNode*> newSubtrees;
    int done = 0;
    while (!stack.empty()) {
        if (progress && ++done % 4096 == 0)
            progress(done, items.Count());
        const TStep step = stack.back();
        stack.pop_back();
        const THTBookmarkTree::TItem& entry = items.Item(step.Item);
        const THTBookmark& item = entry.Data;
        TVirtualNode* added = nullptr;
        if (item.BookMarkType == TBookMarkType::btFolder) {
            TVirtualNode* folder = duplicates.Folder(step.Target, item.Name);
            if (!folder) {
                TMBookmarks* record = folderRecord(item);
                if (step.Target == parent)
                    record->SetBrowserID(qint16(iID));
                folder = added = AddNodeToVT(VT, step.Target, record);
                duplicates.AddFolder(step.Target, folder);
                ++result.Folders;
            }
            pushChildren(entry.Children, folder, step.NewTarget || added);
        } else if (item.BookMarkType == TBookMarkType::btUrl) {
            if (duplicates.HasLink(step.Target, item.URL)) {
                ++result.Duplicates;
                continue;
            }
            added = AddNodeToVT(VT, step.Target, bookmarkRecord(item));
            duplicates.AddLink(step.Target, item.URL);
            ++result.Bookmarks;
        }
        if (added && !step.NewTarget)
            newSubtrees.push_back(added);
    }
    if (iID == 0 && oPinvault && oPinvault->Tree() == VT) {
        for (TVirtualNode* node : newSubtrees) {
            if (oPinvault->Store()->InsertDataToBase(VT, node))
                continue;
            const auto [folders, bookmarks] = countEntries(node);
            result.Folders -= folders;
            result.Bookmarks -= bookmarks;
            result.Failed += folders + bookmarks;
            VT->DeleteNode(node);
        }
    }
    return result;
}

THtmlImportResult ImportHTMLFile(TVirtualTree* tree, const QString& filename, const THtmlProgress& progress)
{
    TVirtualNode* root = oPinvault->RootNode();
    THtmlImportResult result;
    {
        TPinvaultUpdate transaction(oPinvault);
        const int before = root->ChildCount();
        TVirtualNode* target =
            CreateFolderForImport(tree, QFileInfo(filename).completeBaseName(), root, true, true, false, 0);
        if (!target) {
            result.Failed = 1;
            return result;
        }
        result = LoadHTML(tree, target, filename, 0, progress);
        if (root->ChildCount() > before)
            ++result.Folders;
    }
    TotalLinks(root);
    return result;
}

QString HtmlImportProblem(const THtmlImportResult& result, const QString& filename)
{
    QStringList problems;
    switch (result.Outcome) {
    case TBookMarkParser::TOutcome::Complete:
        break;
    case TBookMarkParser::TOutcome::Unfinished:
        problems << QStringLiteral(
                        "\"%1\" ended before its bookmark list did; what could be read was imported.")
                        .arg(filename);
        break;
    case TBookMarkParser::TOutcome::NoList:
        problems << QStringLiteral("\"%1\" holds no bookmark list.").arg(filename);
        break;
    case TBookMarkParser::TOutcome::Unreadable:
        problems << QStringLiteral("Cannot read \"%1\": %2").arg(filename, result.Error);
        break;
    }
    if (result.Failed > 0)
        problems << QStringLiteral("%1 folders and bookmarks could not be stored in the collection file.")
                        .arg(result.Failed);
    return problems.join(u'\n');
}

void ExportHtmlFromNode(const TVirtualNode* node, QByteArray& str, int level,
                        const THtmlExportFilter& include)
{
    // A null node on the stack closes the list of the folder level it carries.
    std::vector<std::pair<const TVirtualNode*, int>> stack{{node, level}};
    while (!stack.empty()) {
        const auto [n, depth] = stack.back();
        stack.pop_back();
        if (!n) {
            appendFolderEnd(str, depth);
            continue;
        }
        const TMBookmarks* record = NodeRecord(n);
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

void ExportSelectedToHTML(const QList<TVirtualNode*>& nodes, QByteArray& str,
                          const THtmlExportFilter& include)
{
    for (const TVirtualNode* node : nodes)
        ExportHtmlFromNode(node, str, 1, include);
}

QByteArray HtmlDocument(const QList<TVirtualNode*>& nodes, const THtmlExportFilter& include)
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

bool ExportToHTML(TVirtualTree* VT, bool ExportAll, TVirtualNode* node, const THtmlExportFilter& include)
{
    const QString fileName = AskHtmlExportFileName();
    if (fileName.isEmpty())
        return false;
    const QList<TVirtualNode*> nodes =
        ExportAll ? QList<TVirtualNode*>{node} : TopMostNodes(VT, VT->GetSortedSelection());
    QString error;
    if (WriteHtmlFile(fileName, HtmlDocument(nodes, include), error))
        return true;
    Prompt()->ShowError(QStringLiteral("Cannot write \"%1\": %2").arg(fileName, error));
    return false;
}
