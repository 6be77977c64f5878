#pragma once

#include <QString>

// A temporary folder that belongs to the running process, named
// "<prefix>-<process id>-<six random characters>" so that a later start can recognise the
// folders of a process that was killed before it could remove its own. Removed with
// everything in it when the object goes.
class ProcessFolder
{
public:
    // Makes the folder in `parent` (which must exist).
    ProcessFolder(const QString& parent, const QString& prefix);
    ~ProcessFolder();
    ProcessFolder(const ProcessFolder&) = delete;
    ProcessFolder& operator=(const ProcessFolder&) = delete;

    bool IsValid() const { return !fPath.isEmpty(); }
    const QString& Path() const { return fPath; }

    // Removes, with what they hold, the folders of this shape in `parent` that belong to this
    // user and to a process that no longer runs. Folders of running processes, links and
    // anything else of another shape stay.
    static void RemoveStale(const QString& parent, const QString& prefix);

private:
    QString fPath;
};
