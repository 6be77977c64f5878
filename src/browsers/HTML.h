#pragma once

#include "browsers/BookmarkParser.h"
#include "browsers/ImportPlacer.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class CategoryTree;
struct TreeNode;

// Netscape bookmark files in and out of the category tree.

// What an import did.
struct HtmlImportResult : ImportCounts
{
    BookmarkParser::TOutcome Outcome = BookmarkParser::TOutcome::Complete;
    QString Error; // why the file could not be read
};

// Parses `filename` and adds its folders and bookmarks under `parent`. Folders merge
// with a child of the same name (any letter case), links a folder already has are
// skipped. With `iID` 0 the new nodes are stored in the collection file when `VT` is the
// collection's tree; top-level folders get `iID` as their browser id.
// `progress` hears now and then how many of the file's entries are done.
using HtmlProgress = ImportProgress;
HtmlImportResult LoadHTML(CategoryTree* VT, TreeNode* parent, const QString& filename, int iID,
                           const HtmlProgress& progress = {});

// What to tell the user after an import that did not read the whole file; empty when
// it did.
QString HtmlImportProblem(const HtmlImportResult& result, const QString& filename);

// Which nodes an export may write: locked protected folders stay out.
using HtmlExportFilter = std::function<bool(const TreeNode*)>;

// Appends the lines of `node` (a folder with its whole subtree, or a bookmark) at the
// indentation of nesting level `level` (1: the outermost).
void ExportHtmlFromNode(const TreeNode* node, QByteArray& str, int level,
                        const HtmlExportFilter& include);
// Appends the lines of each of `nodes`, none of which may lie inside another.
void ExportSelectedToHTML(const QList<TreeNode*>& nodes, QByteArray& str,
                          const HtmlExportFilter& include);
// The whole file for `nodes`: mark, header lines, the outermost list.
QByteArray HtmlDocument(const QList<TreeNode*>& nodes, const HtmlExportFilter& include);

// Writes `document` into `fileName` through a temporary file that replaces it only when
// complete, so a failure leaves an existing file as it was. False with `error` set when
// that failed.
bool WriteHtmlFile(const QString& fileName, const QByteArray& document, QString& error);

// Asks for the export file: ".html" is added to a name without extension, and replacing
// an existing file is asked about. Empty when the user cancelled.
QString AskHtmlExportFileName();

// The export command: asks for a file and writes `node` with its subtree (`ExportAll`),
// or the selection of `VT` in tree order without the nodes that lie inside another
// selected one. Errors are shown; true when the file was written.
bool ExportToHTML(CategoryTree* VT, bool ExportAll, TreeNode* node, const HtmlExportFilter& include);
