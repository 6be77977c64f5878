#pragma once

#include "ScriptedDialogs.h"
#include "TempProgramDirectory.h"

#include "model/CategoryTree.h"
#include "store/CategoryStore.h"
#include "store/BookmarkCollection.h"
#include "store/Password.h"
#include "store/sqlite/SQLiteDatabase.h"

#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <ostream>

// Readable failure messages for texts and lists of texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Collection files written by hand (current layout, all 25 columns) and a collection
// object on a tree of its own, so that each test sees the tree and the file the way the
// program does.
namespace TreeFixture {

// DataTable and DataInfo exactly as the program's current layout declares them.
inline void CreateCurrentLayoutFile(const QString& fileName)
{
    SQLiteDatabase db(fileName);
    db.ExecSQL(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS DataTable ([id] INTEGER PRIMARY KEY,[name] TEXT,[folder] INTEGER,"
        "[link] TEXT,[parent] INTEGER,[comment] TEXT,[tag] TEXT,[hits] INTEGER,[checkcode] INTEGER,"
        "[datecheck] INTEGER,[dateadded] INTEGER,[datemodified] INTEGER,[lastvisit] INTEGER,"
        "[imageindex] INTEGER,[bold] INTEGER,[color] INTEGER,[favorite] INTEGER,[portablebrowser] INTEGER,"
        "[folderpass] INTEGER,[deleted] INTEGER,[sorting] INTEGER,[sortcolumn] INTEGER,[position] INTEGER,"
        "[login] TEXT,[password] TEXT)"));
    db.ExecSQL(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS DataInfo ([id] INTEGER PRIMARY KEY,[name] TEXT,[data] TEXT)"));
}

// Inserts one row; every value is bound (a null QVariant binds NULL).
inline void InsertRow(SQLiteDatabase& db, const QVariantMap& values)
{
    QStringList parameters;
    for (int i = 1; i <= values.size(); ++i)
        parameters << QStringLiteral("?%1").arg(i);
    SQLiteStatement q = db.Prepare(QStringLiteral("INSERT INTO DataTable (") + values.keys().join(',') +
                                    QStringLiteral(") VALUES (") + parameters.join(',') + ')');
    int i = 0;
    for (auto it = values.begin(); it != values.end(); ++it) {
        ++i;
        const QVariant& v = it.value();
        if (v.isNull())
            q.BindNull(i);
        else if (v.typeId() == QMetaType::QString)
            q.BindText(i, v.toString());
        else if (v.typeId() == QMetaType::Double)
            q.BindDouble(i, v.toDouble());
        else
            q.BindInt64(i, v.toLongLong());
    }
    q.Execute();
}

inline void SetVerifier(SQLiteDatabase& db, const QString& verifier)
{
    SQLiteStatement q = db.Prepare(QStringLiteral("INSERT INTO DataInfo (name, data) VALUES ('Info', ?1)"));
    q.BindText(1, verifier).Execute();
}

// One column of one row, or an invalid QVariant when there is no such row.
inline QVariant Cell(SQLiteDatabase& db, qint64 id, const QString& column)
{
    SQLiteStatement q =
        db.Prepare(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM DataTable WHERE id = ?1"));
    q.BindInt64(1, id);
    if (!q.Step())
        return QVariant();
    if (q.IsNull(0))
        return QVariant(QMetaType(QMetaType::QString)); // null but valid
    return q.ColumnType(0) == 3 /* SQLITE_TEXT */ ? QVariant(q.AsText(0)) : QVariant(q.AsInt64(0));
}

inline QVariant Cell(const QString& fileName, qint64 id, const QString& column)
{
    SQLiteDatabase db(fileName, SQLiteDatabase::omReadOnly);
    return Cell(db, id, column);
}

inline int Count(const QString& fileName, const QString& where = QString())
{
    SQLiteDatabase db(fileName, SQLiteDatabase::omReadOnly);
    SQLiteStatement q = db.Prepare(QStringLiteral("SELECT count(*) FROM DataTable") +
                                    (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
    return q.Step() ? int(q.AsInt64(0)) : -1;
}

// The subtree below `top` in tree order: one entry per node, "-" per level below `top`,
// bookmarks marked with a trailing "*".
inline QStringList Shape(const CategoryTree& tree, TreeNode* top)
{
    QStringList out;
    const int base = tree.GetNodeLevel(top);
    TreeNode* end = tree.GetNextNoChild(top);
    for (TreeNode* n = tree.GetNext(top); n && n != end; n = tree.GetNext(n)) {
        const BookmarkRecord* r = NodeRecord(n);
        out << QString(tree.GetNodeLevel(n) - base - 1, '-') + r->Name() + (r->Folder() ? "" : "*");
    }
    return out;
}

inline TreeNode* Child(TreeNode* parent, const QString& name)
{
    for (TreeNode* n : parent->ChildList())
        if (NodeRecord(n) && NodeRecord(n)->Name() == name)
            return n;
    return nullptr;
}

inline BookmarkRecord* NewRecord(const QString& name, bool folder, const QString& link = QString())
{
    auto* r = new BookmarkRecord;
    r->SetName(name);
    r->SetFolder(folder);
    if (!folder)
        r->SetLink(link);
    return r;
}

} // namespace TreeFixture

// A program folder of its own and a tree with the collection object on it.
class TreePersistenceTest : public TempProgramDirectory
{
protected:
    void SetUp() override
    {
        TempProgramDirectory::SetUp();
        tree = std::make_unique<CategoryTree>();
        pv = std::make_unique<BookmarkCollection>(tree.get());
        fewIterations();
    }
    void TearDown() override
    {
        pv.reset();
        tree.reset();
        TempProgramDirectory::TearDown();
    }

    CategoryStore* store() const { return pv->Store(); }
    PasswordState& password() const { return pv->PasswordData(); }
    TreeNode* root() const { return pv->RootNode(); }
    TreeNode* trash() const { return pv->TrashNode(); }

    // Opens a file as the program does at start or by Open.
    void open(const QString& fileName) { pv->OpenPVBookmarks(tree.get(), fileName); }

    // A new collection object on a new tree that loads `fileName`: what the program shows
    // when it opens the file after a restart.
    void reopen(const QString& fileName)
    {
        restart();
        open(fileName);
    }

    // A new collection object on a new tree, as the program makes it at start (it reads
    // "Pinvault.ini"), without loading anything yet.
    void restart()
    {
        pv.reset();
        tree = std::make_unique<CategoryTree>();
        pv = std::make_unique<BookmarkCollection>(tree.get());
        fewIterations();
    }

    // Verifiers made with few iterations: tests cannot afford a quarter of a second each.
    void fewIterations()
    {
        store()->SetVerifierIterations(1000);
        password().SetVerifierIterations(1000);
    }

    TreeNode* add(TreeNode* parent, const QString& name, bool folder, const QString& link = QString())
    {
        return tree->AddChild(parent, TreeFixture::NewRecord(name, folder, link), folder);
    }

    std::unique_ptr<CategoryTree> tree;
    std::unique_ptr<BookmarkCollection> pv;
};
