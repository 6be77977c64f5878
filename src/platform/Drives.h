#pragma once

#include <QList>
#include <QString>

// The drive a path lives on and what kind of drive it is. On Linux a "drive" is the
// mount point that holds the path.
class Drives
{
public:
    enum DriveKind : qint16
    {
        Unknown = 0,
        NoRootDir = 1,
        Removable = 2,
        Fixed = 3
    };

    // Mount point holding `path` (the longest mount point that is a prefix of it), with
    // a trailing '/'; "/" when nothing else matches. An existing path is followed through
    // symbolic links first, since the mount holds the real folder.
    static QString DriveOfPath(const QString& path);
    // Removable when the mount's block device reports itself removable, or the mount
    // point lies below /media or /run/media.
    static qint16 DriveType(const QString& mountPoint);

    // Mount points as /proc/self/mountinfo lists them, with the device each one uses.
    struct Mount
    {
        QString mountPoint;
        QString device;
    };
    static QList<Mount> Mounts(const QString& mountInfoFile = QStringLiteral("/proc/self/mountinfo"));
    static QString DriveOfPath(const QString& path, const QList<Mount>& mounts);
    static qint16 DriveType(const QString& mountPoint, const QList<Mount>& mounts,
                            const QString& sysBlock = QStringLiteral("/sys/block"));

    // Whether the block device (such as /dev/sdb1; a partition answers through its disk)
    // reports itself removable under `sysBlock`.
    static bool DeviceRemovable(const QString& device,
                                const QString& sysBlock = QStringLiteral("/sys/block"));
};
