#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;
class CollectionView;

// What the arguments of one call ask for.
struct ToolCall
{
    QStringList Positional; // the command and its file
    QString PasswordFile;
    QString ProgramDir;
    QString Into; // import: the collection file to import into
    QString Html; // export: the HTML file to write
    bool Logins = false;
    QString Folder;     // check: the folder whose links are checked ("Work\\Sub" or "Work/Sub")
    bool Title = false; // check: also fetch titles, descriptions, keywords, favicons
    bool Description = false;
    bool Keywords = false;
    bool Favicon = false;
    bool Tag = false;          // search: the words are tags
    bool Domain = false;       // search: the words are domains
    bool DeleteCopies = false; // duplicates: delete every copy for good
    QString Error;             // a wrong use, said in one line
};

// One command of pvtool: its name, its line in the usage text and what it does. Each
// command lives in a file of its own and is listed in the table of CollectionTool.cpp.
// A command that looks into a collection gets it loaded (Run); one that creates or
// changes files opens what it needs itself (RunOnFiles). Both answer the exit code.
struct ToolCommand
{
    QString Name;
    QString Arguments; // as the usage text shows them
    QString Summary;
    // The command shows links, which need the password of a protected file.
    bool NeedsLinks;
    int (*Run)(const CollectionView& view, QTextStream& out, QTextStream& err, const ToolCall& call);
    // A command with both ways writes only when asked to delete (--delete-copies).
    int (*RunOnFiles)(const ToolCall& call, QTextStream& out, QTextStream& err) = nullptr;
    // Takes words after its file.
    bool TakesWords = false;
};

// The first line of a password file, or nothing when it cannot be read.
std::optional<QString> ReadPasswordFile(const QString& fileName);

ToolCommand InfoCommand();
// "pvtool browsers": needs no collection file.
int BrowsersCommand(QTextStream& out);
ToolCommand TreeCommand();
ToolCommand ImportCommand();
ToolCommand ExportCommand();
ToolCommand CheckCommand();
ToolCommand SearchCommand();
ToolCommand DuplicatesCommand();
