/*
 * Opens the collection for a command and turns a failure into an error line and an exit code,
 * telling a refused password (teProtected) apart from other failures (teUnreadable).
 */
#include "tools/pvtool/ToolSession.h"

#include "tools/pvtool/CollectionTool.h"

int ToolSession::Open(const QString& fileName, bool create, const QString& passwordFile)
{
    if (!fProgramFolder.IsValid()) {
        fErr << "pvtool: cannot make a temporary folder\n";
        return teUnreadable;
    }
    bool protectedFile = false;
    if (fOpen.Open(fileName, create, passwordFile, protectedFile))
        return teOk;
    if (protectedFile) {
        fErr << "pvtool: \"" << fileName << "\": protected, and no right password was given\n";
        return teProtected;
    }
    fErr << "pvtool: cannot open \"" << fileName << "\"\n";
    return teUnreadable;
}
