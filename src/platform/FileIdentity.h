#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

// What makes a file or folder the one it is, whatever path leads to it (through symbolic
// links, bind mounts or "..") — on Linux its device and inode. Walks of folders keep these
// to enter each real folder once.
struct FileIdentity
{
    quint64 Device = 0;
    quint64 Inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

inline size_t qHash(const FileIdentity& id, size_t seed = 0)
{
    return qHashMulti(seed, id.Device, id.Inode);
}

// The identity of what `path` names, symbolic links followed; nothing when it cannot be read.
std::optional<FileIdentity> fileIdentity(const QString& path);
