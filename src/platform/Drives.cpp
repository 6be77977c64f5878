/*
 * Works out which mount point a path lies under and whether that mount is removable, from the
 * mountinfo table and sysfs. Mounts parses the table into a list that DriveOfPath and DriveType
 * search; their one-argument forms read it afresh on each call. Mount points carry a trailing
 * slash throughout, so comparisons stop at folder boundaries.
 */
#include "platform/Drives.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// mountinfo escapes blanks and a few other characters as \ooo octal.
QString unescapeMountField(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        // Needs three characters after the backslash; a sequence that is not octal stays as it is.
        // "\040" becomes one blank.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    // Decoded only once all bytes are in place, since a UTF-8 character may span several.
    return QString::fromUtf8(out);
}

QString withDelimiter(const QString& path)
{
    return path.endsWith('/') ? path : path + '/';
}

bool sysfsRemovable(const QString& device)
{
    if (!device.startsWith(QStringLiteral("/dev/")))
        return false;
    QString name = QFileInfo(device).canonicalFilePath();
    if (name.isEmpty())
        name = device;
    name = QFileInfo(name).fileName();
    // A partition (sdb1, mmcblk0p1, nvme0n1p2) reports through its parent disk.
    static const QRegularExpression partition(QStringLiteral("^(.*\\d)p\\d+$|^(\\D+)\\d+$"));
    QStringList candidates{name};
    // The name itself is tried first: "sr0" also matches the pattern, which would leave only "sr".
    const auto m = partition.match(name);
    if (m.hasMatch())
        candidates << (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
    for (const QString& c : candidates) {
        QFile f(QStringLiteral("/sys/block/%1/removable").arg(c));
        if (f.open(QIODevice::ReadOnly))
            return f.readAll().trimmed() == "1";
    }
    return false;
}

} // namespace

QList<TDrives::Mount> TDrives::Mounts(const QString& mountInfoFile)
{
    QList<Mount> mounts;
    QFile f(mountInfoFile);
    if (!f.open(QIODevice::ReadOnly))
        return mounts;
    // Fields: id parent major:minor root mountpoint options [optional...] - fstype source superoptions
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5)
            continue;
        Mount m;
        m.mountPoint = withDelimiter(unescapeMountField(fields[4]));
        // The number of optional fields varies, so the source is found from the dash: with "-" at
        // index 6 the device is field 8.
        const int dash = fields.indexOf("-");
        if (dash >= 0 && dash + 2 < fields.size())
            m.device = unescapeMountField(fields[dash + 2]);
        mounts << m;
    }
    return mounts;
}

QString TDrives::DriveOfPath(const QString& path, const QList<Mount>& mounts)
{
    // The slash keeps "/mnt/usb2" from matching a mount at "/mnt/usb". The longest match wins,
    // with "/" as the fallback.
    const QString p = withDelimiter(path);
    QString best = QStringLiteral("/");
    for (const Mount& m : mounts)
        if (p.startsWith(m.mountPoint) && m.mountPoint.size() > best.size())
            best = m.mountPoint;
    return best;
}

qint16 TDrives::DriveType(const QString& mountPoint, const QList<Mount>& mounts)
{
    const QString mp = withDelimiter(mountPoint);
    // Decided by path alone, even when nothing is mounted there.
    if (mp.startsWith(QStringLiteral("/media/")) || mp.startsWith(QStringLiteral("/run/media/")))
        return Removable;
    for (const Mount& m : mounts)
        if (m.mountPoint == mp)
            return sysfsRemovable(m.device) ? Removable : Fixed;
    // An empty list means the table gave no answer, not that the mount point is absent.
    return mounts.isEmpty() ? Unknown : NoRootDir;
}

QString TDrives::DriveOfPath(const QString& path)
{
    return DriveOfPath(path, Mounts());
}

qint16 TDrives::DriveType(const QString& mountPoint)
{
    return DriveType(mountPoint, Mounts());
}
