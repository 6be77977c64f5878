#pragma once

#include "platform/FileIdentity.h"

#include <QString>

#include <optional>

// A file made under a name that does not exist yet, for as long as it takes to build it:
// it is built whole under a work name of its own, in a folder made for it beside the
// name, and only then given the name, in one step that never replaces what another
// process put there meanwhile. So nobody ever sees it half-built, and two processes
// making the same name cannot overwrite or remove each other's file.
class NewFile
{
public:
    explicit NewFile(const QString& fileName);
    // Removes the work folder with what was built in it (a published file keeps its name),
    // unless that folder is no longer the one this object made.
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // False when no work folder could be made beside the name.
    bool IsValid() const { return fFolderIdentity.has_value(); }
    const QString& FileName() const { return fFileName; }
    // Where to build the file; nothing is there until the caller makes it.
    const QString& WorkName() const { return fWorkName; }

    // Gives the built file its name. False, with the reason in `error`, when something
    // has that name by now (the other file is left as it is) or the medium refuses.
    bool Publish(QString& error);

private:
    void RemoveWorkFolder() const;

    QString fFileName;
    QString fFolder;
    QString fWorkName;
    std::optional<FileIdentity> fFolderIdentity;
};
