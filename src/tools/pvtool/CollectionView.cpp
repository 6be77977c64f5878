/*
 * Shows what a collection file holds without writing to it. The constructor opens the file and
 * hangs two empty top folders into a tree, Load fills them from the rows, and Info and WriteTree
 * walk what Load left there. Before Load both walks meet no entries, so Info would count every row
 * as hidden. Both walks share forEachBelow, which keeps their idea of a shown entry the same.
 */
#include "tools/pvtool/CollectionView.h"
#include "store/PasswordBase.h"

#include "store/FieldKeys.h"
#include "store/crypto/EEncodeError.h"

#include "common/Globals.h"
#include "store/CollectionFile.h"
#include "store/DataTableSchema.h"
#include "store/sqlite/SQLiteDatabase.h"

#include <QTextStream>

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

namespace {

BookmarkRecord* topFolder(const QString& name, bool deleted)
{
    auto* record = new BookmarkRecord;
    record->SetName(name);
    record->SetFolder(true);
    record->SetEditable(false);
    record->SetDeleted(deleted);
    return record;
}

// Must name the same characters as the switch in appendEscaped: a text holding only a character
// missing here would be appended whole, unescaped.
bool needsEscape(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r');
}

// Appends `text` with tabs, line breaks and backslashes written as escapes; most texts
// have none and are appended whole.
void appendEscaped(QString& line, const QString& text)
{
    if (std::none_of(text.cbegin(), text.cend(), needsEscape)) {
        line += text;
        return;
    }
    // One pass over the source, so a backslash written for an escape is not escaped again: a real
    // tab becomes \t, while a backslash followed by t becomes \\t.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            line += QLatin1String("\\\\");
            break;
        case '\t':
            line += QLatin1String("\\t");
            break;
        case '\n':
            line += QLatin1String("\\n");
            break;
        case '\r':
            line += QLatin1String("\\r");
            break;
        default:
            line += c;
        }
    }
}

// Calls `f` for the entries below `node`, not for `node` itself. The end is fixed before the walk
// and is null when nothing follows the subtree, hence the test of `n` too. The next node is looked
// up after `f` returns, so `f` must leave the node in the tree.
template <typename F> void forEachBelow(const CategoryTree& tree, TreeNode* node, F f)
{
    TreeNode* end = tree.GetNextNoChild(node);
    for (TreeNode* n = tree.GetNext(node); n && n != end; n = tree.GetNext(n))
        f(n);
}

} // namespace

CollectionView::CollectionView(const QString& fileName) : fTree(std::make_unique<CategoryTree>())
{
    int columns = 0;
    fBase = std::make_unique<SQLiteDatabase>(OpenCollectionReadOnly(fileName, &columns));
    fColumns = columns;
    fVerifier = GetPasswordKey(*fBase);
    fRoot = fTree->AddChild(nullptr, topFolder(kToolTopFolder, false));
    fTrash = fTree->AddChild(nullptr, topFolder(QStringLiteral("Trash"), true));
}

CollectionView::~CollectionView() = default;

void CollectionView::Load(const QString& key)
{
    // Emptying both folders and the report first lets Load run again, for example with a key after
    // a run without one, without showing entries twice.
    fTree->DeleteChildren(fRoot);
    fTree->DeleteChildren(fTrash);
    fReport = LoadReport();
    // The loader keeps the program's popularity scale up to date; a view must not move it.
    const int keptMax = maxvisitcount;
    TreeUpdate update(fTree.get());
    DataRows rows = DataRows::Read(*fBase);
    fReport.Error = rows.Error();
    RowKeys keys{key, {}};
    try {
        keys.Fields = ReadFieldSeal(*fBase, key);
    } catch (const EncodeError&) {
        // Logins and passwords stay as stored; WriteTree counts them as unreadable.
    }
    // The rows are read once and placed in two passes; the flag matches the deleted state the
    // constructor gave each top folder, false for the root and true for the Trash.
    ImportTrashNodes(fTree.get(), fRoot, rows, keys, false, fReport);
    ImportTrashNodes(fTree.get(), fTrash, rows, keys, true, fReport);
    maxvisitcount = keptMax;
}

CollectionView::TInfo CollectionView::Info() const
{
    TInfo info;
    info.Columns = fColumns;
    // Counted here, as only this command needs it: counting reads the whole table again.
    SQLiteStatement count = fBase->Prepare(QStringLiteral("SELECT count(*) FROM ") + DataTableName());
    info.Rows = count.Step() ? int(count.AsInt64(0)) : 0;
    info.Protected = IsProtected();
    int shown = 0;
    forEachBelow(*fTree, fRoot, [&](TreeNode* n) {
        const BookmarkRecord* r = NodeRecord(n);
        ++shown;
        if (r->Folder()) {
            ++info.Folders;
        } else {
            ++info.Bookmarks;
            info.MaxVisitCount = std::max(info.MaxVisitCount, int(r->Hits()));
        }
    });
    // Trash entries of both kinds go into one count, but their bookmarks still take part in the
    // largest visit count.
    forEachBelow(*fTree, fTrash, [&](TreeNode* n) {
        const BookmarkRecord* r = NodeRecord(n);
        ++shown;
        ++info.Trash;
        if (!r->Folder())
            info.MaxVisitCount = std::max(info.MaxVisitCount, int(r->Hits()));
    });
    // What the table holds beyond the entries met in both walks: 10 rows with 2 folders, 5
    // bookmarks and 1 Trash entry leave 2 hidden.
    info.Hidden = info.Rows - shown;
    return info;
}

int CollectionView::WriteTree(QTextStream& out, bool withLogins) const
{
    int unreadable = 0;
    // Deciphers one field; a damaged one costs only itself.
    auto field = [&](const QString& stored, QString (*decode)(const QString&)) {
        try {
            return decode(stored);
        } catch (const EncodeError&) {
            ++unreadable;
            return QString();
        }
    };
    QString line;
    auto text = [&line](const QString& value) {
        line += QLatin1Char('\t');
        appendEscaped(line, value);
    };
    auto date = [&line](DateTime value) {
        // The tab comes before the test, so an unset date still takes up its column and later
        // fields keep their place.
        line += QLatin1Char('\t');
        if (value > 0.0) {
            const auto text = DateTimeToISOText(value);
            line += QLatin1String(text.data(), qsizetype(text.size()));
        }
    };
    for (TreeNode* top : {fRoot, fTrash}) {
        // The path of the folder being listed, and the folders open on it with the length
        // of the path up to each: memory grows with the depth, never with the number of
        // folders met.
        QString path;
        appendEscaped(path, NodeRecord(top)->Name());
        path += QLatin1Char('\\');
        std::vector<std::pair<const TreeNode*, qsizetype>> openFolders{{top, path.size()}};
        forEachBelow(*fTree, top, [&](TreeNode* n) {
            const BookmarkRecord* r = NodeRecord(n);
            // Closes the folders the walk has left. With "Bookmarks\Work\Sub\" open at lengths 10,
            // 15 and 19, an entry directly below the root pops two of them and cuts the path back
            // to 10. The top folder is never popped, so back() stays valid.
            while (openFolders.size() > 1 && openFolders.back().first != n->Parent)
                openFolders.pop_back();
            path.truncate(openFolders.back().second);
            const bool folder = r->Folder();
            line.truncate(0); // keeps its buffer: one allocation for every line
            line += path;
            line += folder ? QLatin1String("\tfolder") : QLatin1String("\tbookmark");
            text(r->Name());
            text(r->Link());
            text(r->Tag());
            text(r->Comment());
            date(r->DateAdded());
            date(r->DateModified());
            date(folder ? 0.0 : r->LastVisit());
            date(folder ? 0.0 : r->DateCheck());
            line += QLatin1Char('\t');
            if (!folder) {
                char digits[12];
                // to_chars writes no terminating null, so the length comes from the end pointer it
                // returns.
                const auto end = std::to_chars(std::begin(digits), std::end(digits), r->Hits()).ptr;
                line += QLatin1String(digits, end - digits);
            }
            if (withLogins && !folder) {
                // Each field is deciphered by itself: a bookmark with both damaged adds 2 to the
                // result and still gets two empty columns.
                text(field(r->Login(), DecodeLogin));
                text(field(r->Password(), DecodePasswordField));
            }
            out << line << '\n';
            // Opened only after its own line is out, so that line carries the path of the holder
            // and the entries below get the longer one. An empty folder is closed again by the
            // next entry.
            if (folder) {
                appendEscaped(path, r->Name());
                path += QLatin1Char('\\');
                openFolders.emplace_back(n, path.size());
            }
        });
    }
    return unreadable;
}

void AppendEscapedField(QString& line, const QString& text)
{
    appendEscaped(line, text);
}
