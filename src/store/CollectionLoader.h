#pragma once

// The loader of collection files: the rows of a file read in one scan and put into the
// category tree, with what could not be read reported at the end.

#include "store/DataRows.h"
#include "store/crypto/PasswordVerifier.h"

#include <QString>
#include <QStringList>

class SQLiteDatabase;
class CategoryTree;
struct TreeNode;

// What went wrong while a file was loaded, told to the user once at the end.
struct LoadReport
{
    // Names of the bookmarks whose stored link could not be deciphered; they are loaded
    // with an empty link.
    QStringList UnreadableLinks;
    // The error that ended reading early (the tree keeps what was read before it).
    QString Error;
};

// What the stored values of a file are read with: the key material of the links (empty:
// plain) and the seal of logins and passwords (none: under the field keys).
struct RowKeys
{
    QString Links;
    SealKeys Fields;
};

// Attaches one top level of the collection below `node`: the rows with parent 0 whose
// deleted flag is 0 (`deleted` false: the collection root) or -1 (`deleted` true: the
// Trash), each with everything below it. Links are deciphered with `keys.Links` when it is
// not empty; logins and passwords are brought from the file's seal to the field keys. Folders are added
// visible, bookmarks hidden; maxvisitcount is raised to every bookmark's visit count.
void ImportTrashNodes(CategoryTree* tree, TreeNode* node, DataRows& table, const RowKeys& keys,
                      bool deleted, LoadReport& report);
// Attaches the rows below the folder row `parent` under `node`, and theirs in turn.
void ImportNodes(CategoryTree* tree, TreeNode* node, DataRows& table, qint64 parent, const RowKeys& keys,
                 LoadReport& report);
