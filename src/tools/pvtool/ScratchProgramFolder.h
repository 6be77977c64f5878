#pragma once

#include "common/Globals.h"

#include <QTemporaryDir>

// The collection object writes "Pinvault.ini" and may write backups below the program
// folder; the tool points that at a folder of its own that goes away afterwards, so that
// it leaves nothing behind and changes no program's settings.
class TScratchProgramFolder
{
public:
    TScratchProgramFolder() : fPrevious(ProgramDirectory), fPreviousOptions(ProgramOptions)
    {
        InitProgramFolders(fDir.path());
    }
    ~TScratchProgramFolder()
    {
        if (!fPrevious.isEmpty())
            InitProgramFolders(fPrevious);
        ProgramOptions = fPreviousOptions;
    }
    TScratchProgramFolder(const TScratchProgramFolder&) = delete;
    TScratchProgramFolder& operator=(const TScratchProgramFolder&) = delete;
    bool IsValid() const { return fDir.isValid(); }

private:
    QTemporaryDir fDir;
    QString fPrevious;
    QString fPreviousOptions;
};
