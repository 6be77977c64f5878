#pragma once

#include "model/CategoryTree.h"
#include "tools/pvtool/ScratchProgramFolder.h"
#include "tools/pvtool/ToolCollection.h"
#include "tools/pvtool/ToolPrompt.h"

#include <QString>
#include <QTextStream>

// What a command that writes a collection file works in: a scratch program folder, the
// prompt of the command line and a collection object on the file, which keeps the file's
// key while the command runs. Members are made in that order and go in the reverse one,
// so the collection and its key are gone before the folders are restored.
class ToolSession
{
public:
    explicit ToolSession(QTextStream& err) : fErr(err), fPrompt(err), fOpen(&fTree) {}
    ToolSession(const ToolSession&) = delete;
    ToolSession& operator=(const ToolSession&) = delete;

    // Opens `fileName`, or makes it when `create`: teOk, else the command's exit code with
    // a line on the error stream saying why.
    int Open(const QString& fileName, bool create, const QString& passwordFile);

    CategoryTree& Tree() { return fTree; }
    BookmarkCollection& Collection() { return fOpen.Collection; }
    // Errors the collection reported while the command ran.
    int Errors() const { return fPrompt.Errors; }

private:
    QTextStream& fErr;
    ScratchProgramFolder fProgramFolder;
    ToolPrompt fPrompt;
    CategoryTree fTree;
    ToolCollection fOpen;
};
