#include "tools/pvtool/CollectionView.h"
#include "store/PasswordBase.h"

#include "store/FieldKeys.h"
#include "store/crypto/EEncodeError.h"

#include "common/Globals.h"
#include "store/CollectionFile.h"
#include "store/DataTableSchema.h"
#include "store/sqlite/SQLiteDatabase.h"

namespace {

TMBookmarks* topFolder(const QString& name, bool deleted)
{
    auto* record = new TMBookmarks;
    record->SetName(name);
    record->SetFolder(true);
    record->SetEditable(false);
    record->SetDeleted(deleted);
    return record;
}

QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString isoDate(TDateTime value)
{
    return value > 0.0 ? DateTimeToQDateTime(value).toString(Qt::ISODate) : QString();
}

template <typename F> void forEachBelow(const TVirtualTree& tree, TVirtualNode* node, F f)
{
    TVirtualNode* end = tree.GetNextNoChild(node);
    for (TVirtualNode* n = tree.GetNext(node); n && n != end; n = tree.GetNext(n))
        f(n);
}

} // namespace

TCollectionView::TCollectionView(const QString& fileName) : fTree(std::make_unique<TVirtualTree>())
{
    int columns = 0;
    fBase = std::make_unique<TSQLiteDatabase>(OpenCollectionReadOnly(fileName, &columns));
    fColumns = columns;
    fVerifier = GetPasswordKey(*fBase);
    TSQLiteStatement count = fBase->Prepare(QStringLiteral("SELECT count(*) FROM ") + DataTableName());
    fRows = count.Step() ? int(count.AsInt64(0)) : 0;
    fRoot = fTree->AddChild(nullptr, topFolder(QStringLiteral("Bookmarks"), false));
    fTrash = fTree->AddChild(nullptr, topFolder(QStringLiteral("Trash"), true));
}

TCollectionView::~TCollectionView() = default;

void TCollectionView::Load(const QString& key)
{
    fTree->DeleteChildren(fRoot);
    fTree->DeleteChildren(fTrash);
    fReport = TLoadReport();
    // The loader keeps the program's popularity scale up to date; a view must not move it.
    const int keptMax = maxvisitcount;
    TTreeUpdate update(fTree.get());
    TDataRows rows = TDataRows::Read(*fBase);
    fReport.Error = rows.Error();
    ImportTrashNodes(fTree.get(), fRoot, rows, key, false, fReport);
    ImportTrashNodes(fTree.get(), fTrash, rows, key, true, fReport);
    maxvisitcount = keptMax;
}

TCollectionView::TInfo TCollectionView::Info() const
{
    TInfo info;
    info.Columns = fColumns;
    info.Rows = fRows;
    info.Protected = IsProtected();
    int shown = 0;
    forEachBelow(*fTree, fRoot, [&](TVirtualNode* n) {
        const TMBookmarks* r = NodeRecord(n);
        ++shown;
        if (r->Folder()) {
            ++info.Folders;
        } else {
            ++info.Bookmarks;
            info.MaxVisitCount = std::max(info.MaxVisitCount, int(r->Hits()));
        }
    });
    forEachBelow(*fTree, fTrash, [&](TVirtualNode* n) {
        const TMBookmarks* r = NodeRecord(n);
        ++shown;
        ++info.Trash;
        if (!r->Folder())
            info.MaxVisitCount = std::max(info.MaxVisitCount, int(r->Hits()));
    });
    info.Hidden = fRows - shown;
    return info;
}

QStringList TCollectionView::TreeLines(bool withLogins, int* unreadableFields) const
{
    QStringList lines;
    int unreadable = 0;
    // Deciphers one field; a damaged one costs only itself.
    auto field = [&](const QString& stored, QString (*decode)(const QString&)) {
        try {
            return escaped(decode(stored));
        } catch (const EEncodeError&) {
            ++unreadable;
            return QString();
        }
    };
    for (TVirtualNode* top : {fRoot, fTrash}) {
        // Paths of the folders met so far, by node.
        QHash<const TVirtualNode*, QString> paths;
        paths.insert(top, escaped(NodeRecord(top)->Name()) + QLatin1Char('\\'));
        forEachBelow(*fTree, top, [&](TVirtualNode* n) {
            const TMBookmarks* r = NodeRecord(n);
            const QString& path = paths[n->Parent];
            const bool folder = r->Folder();
            QStringList fields{path,
                               folder ? QStringLiteral("folder") : QStringLiteral("bookmark"),
                               escaped(r->Name()),
                               escaped(r->Link()),
                               escaped(r->Tag()),
                               escaped(r->Comment()),
                               isoDate(r->DateAdded()),
                               isoDate(r->DateModified()),
                               folder ? QString() : isoDate(r->LastVisit()),
                               folder ? QString() : isoDate(r->DateCheck()),
                               folder ? QString() : QString::number(r->Hits())};
            if (withLogins && !folder)
                fields << field(r->Login(), DecodeLogin) << field(r->Password(), DecodePasswordField);
            lines << fields.join(QLatin1Char('\t'));
            if (folder)
                paths.insert(n, path + escaped(r->Name()) + QLatin1Char('\\'));
        });
    }
    if (unreadableFields)
        *unreadableFields = unreadable;
    return lines;
}
