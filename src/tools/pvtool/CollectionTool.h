#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QTextStream;

// The command-line companion of the program (pvtool): looks into collection files, and
// moves bookmarks in and out of them through the HTML files browsers exchange. Commands
// are kept in a table; each takes one file.
//   pvtool info FILE   counts, largest visit count, schema column count
//   pvtool tree FILE   the collection as the program shows it, one line per entry
//   pvtool import SOURCE --into FILE.pvdb   the window's import of a bookmark file, into a
//                      collection file, in one transaction; an existing FILE must be a
//                      collection, an absent one appears only once the import is complete
//   pvtool export FILE.pvdb --html OUT.html   the window's export of the collection
//   pvtool check FILE.pvdb [--folder PATH] [--title] [--description] [--keywords] [--favicon]
//                      the window's link check (and the other web-info runs asked for) over
//                      the collection or one folder, results stored in the file
//   pvtool search FILE WORDS... [--tag|--domain]   the Search result folder of the words
//   pvtool duplicates FILE [--delete-copies]   bookmarks sharing a link; with the option
//                      every copy but the first of each link is deleted for good, in one
//                      transaction
// Options, anywhere on the line:
//   --password-file F  the password of a protected file is the first line of F
//   --logins           tree: add each bookmark's deciphered login and password
//   --program-dir D    take the field keys from the settings of the program in D
// A password is never taken from the command line itself.
// Exit codes: 0 done, 1 a file cannot be read or written, 2 wrong use, 3 the file is protected and
// no password was given.
struct CollectionToolOptions
{
    // Reads a password typed by the user without showing it; used when no password file
    // is given. Nothing when there is no terminal to ask on; without either, protected
    // files are reported as such.
    std::function<std::optional<QString>(const QString& fileName)> PromptPassword;
    // The process ends right after the command: the loaded collection is left to the
    // exit instead of being freed record by record, which costs a large collection a
    // sixth of the run.
    bool KeepCollectionAtExit = false;
};

enum CollectionToolExit
{
    teOk = 0,
    teUnreadable = 1,
    teUsage = 2,
    teProtected = 3
};

// Runs one command; `arguments` exclude the program name. Results go to `out`, messages
// (one line each) to `err`.
int RunCollectionTool(const QStringList& arguments, QTextStream& out, QTextStream& err,
                      const CollectionToolOptions& options = {});
