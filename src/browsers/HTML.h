#pragma once

#include "browsers/BmParser.h"
#include "browsers/ImportTree.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class TVirtualTree;
struct TVirtualNode;

// Netscape bookmark files in and out of the category tree.

// What an import did.
struct THtmlImportResult : TImportCounts
{
    TBookMarkParser::TOutcome Outcome = TBookMarkParser::TOutcome::Complete;
    QString Error; // why the file could not be read
};

// Parses `filename` and adds its folders and bookmarks under `parent`. Folders merge
// with a child of the same name (any letter case), links a folder already has are
// skipped. With `iID` 0 the new nodes are stored in the collection file when `VT` is the
// collection's tree; top-level folders get `iID` as their browser id.
// `progress` hears now and then how many of the file's entries are done.
using THtmlProgress = TImportProgress;
THtmlImportResult LoadHTML(TVirtualTree* VT, TVirtualNode* parent, const QString& filename, int iID,
                           const THtmlProgress& progress = {});

// The import command: into a folder named after the file below the collection root (an
// existing one of that name is reused), in one transaction of the collection.
THtmlImportResult ImportHTMLFile(TVirtualTree* tree, const QString& filename,
                                 const THtmlProgress& progress = {});

// What to tell the user after an import that did not read the whole file; empty when
// it did.
QString HtmlImportProblem(const THtmlImportResult& result, const QString& filename);

// Which nodes an export may write: locked protected folders stay out.
using THtmlExportFilter = std::function<bool(const TVirtualNode*)>;

// Appends the lines of `node` (a folder with its whole subtree, or a bookmark) at the
// indentation of nesting level `level` (1: the outermost).
void ExportHtmlFromNode(const TVirtualNode* node, QByteArray& str, int level,
                        const THtmlExportFilter& include);
// Appends the lines of each of `nodes`, none of which may lie inside another.
void ExportSelectedToHTML(const QList<TVirtualNode*>& nodes, QByteArray& str,
                          const THtmlExportFilter& include);
// The whole file for `nodes`: mark, header lines, the outermost list.
QByteArray HtmlDocument(const QList<TVirtualNode*>& nodes, const THtmlExportFilter& include);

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
bool ExportToHTML(TVirtualTree* VT, bool ExportAll, TVirtualNode* node, const THtmlExportFilter& include);
