#pragma once

#include "common/Globals.h"
#include "platform/ProcessFolder.h"

#include <QDir>

// Prefix of the scratch folders in the system's temporary folder.
inline constexpr QLatin1StringView kScratchFolderPrefix{"pvtool"};

// The collection object writes "Pinvault.ini" and may write backups (and copies of the
// browsers' stores it reads) below the program folder; the tool points that at a folder of
// its own that goes away afterwards, so that it leaves nothing behind and changes no
// program's settings. A tool killed meanwhile leaves it to the next start of the tool.
class ScratchProgramFolder
{
public:
    ScratchProgramFolder()
        : fDir(QDir::tempPath(), kScratchFolderPrefix), fPrevious(ProgramDirectory),
          fPreviousOptions(ProgramOptions)
    {
        InitProgramFolders(fDir.Path());
    }
    ~ScratchProgramFolder()
    {
        if (!fPrevious.isEmpty())
            InitProgramFolders(fPrevious);
        ProgramOptions = fPreviousOptions;
    }
    ScratchProgramFolder(const ScratchProgramFolder&) = delete;
    ScratchProgramFolder& operator=(const ScratchProgramFolder&) = delete;
    bool IsValid() const { return fDir.IsValid(); }

private:
    ProcessFolder fDir;
    QString fPrevious;
    QString fPreviousOptions;
};
