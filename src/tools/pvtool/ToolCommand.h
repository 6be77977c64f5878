#pragma once

#include <QString>

class QTextStream;
class TCollectionView;

// One command of pvtool: its name, its line in the usage text and what it does with a
// loaded collection. Each command lives in a file of its own and is listed in the table
// of CollectionTool.cpp.
struct TToolCommand
{
    QString Name;
    QString Summary;
    // The command shows links, which need the password of a protected file.
    bool NeedsLinks;
    void (*Run)(const TCollectionView& view, QTextStream& out, QTextStream& err, bool logins);
};

TToolCommand InfoCommand();
// "pvtool browsers": needs no collection file.
int BrowsersCommand(QTextStream& out);
TToolCommand TreeCommand();
