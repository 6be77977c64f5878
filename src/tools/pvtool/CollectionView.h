#pragma once

#include "model/CategoryTree.h"
#include "store/CollectionLoader.h"

#include <QString>
#include <QStringList>

#include <memory>

class QTextStream;

// The name the tool gives the collection's top folder: the first part of every path
// `pvtool tree` prints.
inline constexpr QLatin1StringView kToolTopFolder{"Bookmarks"};

// A collection file shown the way the program shows it, for tools that check files: the
// rows are loaded by the program's own loader into a tree of their own, under a root
// "Bookmarks" and a "Trash". The file is opened for reading only and never created,
// upgraded or written, whatever its layout (only the journal of a writer that died is
// rolled back first, see SQLiteDatabase::omReadOnly).
class CollectionView
{
public:
    struct TInfo
    {
        int Columns = 0;       // columns of DataTable
        int Rows = 0;          // rows of DataTable
        int Folders = 0;       // folders shown below the collection root
        int Bookmarks = 0;     // bookmarks shown below the collection root
        int Trash = 0;         // folders and bookmarks in the Trash, everything below included
        int Hidden = 0;        // rows shown nowhere
        int MaxVisitCount = 0; // largest visit count of a shown bookmark
        bool Protected = false;
    };

    // Opens `fileName`; throws SQLiteException when it is missing, is no database or
    // lacks the collection tables.
    explicit CollectionView(const QString& fileName);
    ~CollectionView();
    CollectionView(const CollectionView&) = delete;
    CollectionView& operator=(const CollectionView&) = delete;

    // The password verifier of the file; empty when the file has no password.
    const QString& Verifier() const { return fVerifier; }
    bool IsProtected() const { return !fVerifier.isEmpty(); }

    // Loads the rows; links are deciphered with `key` when it is not empty (otherwise a
    // protected file's links stay as stored). Throws SQLiteException when the table
    // cannot be read.
    void Load(const QString& key = QString());
    const LoadReport& Report() const { return fReport; }

    TInfo Info() const;
    // One line per folder and bookmark, in tree order (a folder, then what it holds in
    // the program's order), the collection root first and the Trash after it. Fields,
    // separated by tabs: the path of the folder holding the entry ("Bookmarks\Work\"),
    // "folder" or "bookmark", name, link, tag, comment, date added, date modified, last
    // visit, last check (dates in ISO 8601 local time, empty when not set), visit count
    // (bookmarks only). Tabs, line breaks and backslashes inside texts are written as
    // \t, \n, \r and \\.
    // With `withLogins` every bookmark line ends in two more fields, its login and its
    // password deciphered with the field keys of the settings (ProgramOptions); a field
    // that does not decipher is left empty and counted in the result.
    // Lines go to `out` as they are made, so a large collection is never held twice.
    int WriteTree(QTextStream& out, bool withLogins = false) const;

    CategoryTree& Tree() const { return *fTree; }
    TreeNode* Root() const { return fRoot; }
    TreeNode* TrashNode() const { return fTrash; }

private:
    std::unique_ptr<SQLiteDatabase> fBase;
    std::unique_ptr<CategoryTree> fTree;
    TreeNode* fRoot = nullptr;
    TreeNode* fTrash = nullptr;
    QString fVerifier;
    LoadReport fReport;
    int fColumns = 0;
};

// Appends `text` to a line of tool output with tabs, line breaks and backslashes written
// as \t, \n, \r and \\, as WriteTree writes its fields.
void AppendEscapedField(QString& line, const QString& text);
