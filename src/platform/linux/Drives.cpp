/*
 * Reads the kernel's mount table and tells from it which mount point holds a path and whether that
 * drive is removable. Mounts() turns the table into a list in file order; the overloads that take
 * a list search it, and the short ones read the table afresh at each call. Mount points and
 * queried paths both end in a delimiter, which the prefix and equality tests rely on.
 */
#include "platform/Drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

bool isOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

// mountinfo escapes blanks, tabs, newlines and backslashes as \ooo octal.
QString unescapeMountField(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // The first digit stops at 3 so that the value fits one byte: \040 gives 0, 32 and 0,
        // together 32, a blank, while \400 would be 256 and stays as plain text.
        if (field[i] == '\\' && i + 3 < field.size() && isOctalDigit(field[i + 1]) &&
            isOctalDigit(field[i + 2]) && isOctalDigit(field[i + 3]) && field[i + 1] <= '3') {
            out.append(
                char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0')));
            i += 3;
            continue;
        }
        out.append(field[i]);
    }
    return QString::fromUtf8(out);
}

// With the delimiter a prefix ends at a whole folder name: "/mnt/a/" does not match "/mnt/ab/".
QString withDelimiter(const QString& path)
{
    return path.endsWith('/') ? path : path + '/';
}

// "." and ".." steps and doubled delimiters would defeat the prefix comparison.
QString cleanAbsolute(const QString& path)
{
    return withDelimiter(
        QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path)));
}

} // namespace

QList<Drives::Mount> Drives::Mounts(const QString& mountInfoFile)
{
    QList<Mount> mounts;
    QFile f(mountInfoFile);
    if (!f.open(QIODevice::ReadOnly))
        return mounts;
    // Fields: id parent major:minor root mountpoint options [optional...] - fstype source superoptions
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // The empty piece after the last newline ends here too.
        if (fields.size() < 5)
            continue;
        Mount m;
        m.mountPoint = withDelimiter(unescapeMountField(fields[4]));
        // The count of optional fields varies, so the dash is searched from index 6, the first
        // place it can stand. Without one the device stays empty, and DriveType then reports
        // Fixed.
        const qsizetype dash = fields.indexOf("-", 6);
        if (dash >= 0 && dash + 2 < fields.size())
            m.device = unescapeMountField(fields[dash + 2]);
        mounts << m;
    }
    return mounts;
}

QString Drives::DriveOfPath(const QString& path, const QList<Mount>& mounts)
{
    const QString p = cleanAbsolute(path);
    QString best = QStringLiteral("/");
    // The longest match wins: for /mnt/usb/x, "/mnt/usb/" beats "/mnt/" and "/".
    for (const Mount& m : mounts)
        if (p.startsWith(m.mountPoint) && m.mountPoint.size() > best.size())
            best = m.mountPoint;
    return best;
}

qint16 Drives::DriveType(const QString& mountPoint, const QList<Mount>& mounts, const QString& sysBlock)
{
    const QString mp = cleanAbsolute(mountPoint);
    const auto below = [&mp](const QString& folder) {
        return mp.startsWith(folder) && mp.size() > folder.size();
    };
    // Decided by location alone, before the table is looked at.
    if (below(QStringLiteral("/media/")) || below(QStringLiteral("/run/media/")))
        return Removable;
    // A later mount on the same point hides the earlier ones: the last entry is the one in use.
    for (auto it = mounts.crbegin(); it != mounts.crend(); ++it)
        if (it->mountPoint == mp)
            return DeviceRemovable(it->device, sysBlock) ? Removable : Fixed;
    // An empty list means that no table could be read; otherwise the path is simply not a mount
    // point.
    return mounts.isEmpty() ? Unknown : NoRootDir;
}

bool Drives::DeviceRemovable(const QString& device, const QString& sysBlock)
{
    if (!device.startsWith(QStringLiteral("/dev/")))
        return false;
    // /dev/disk/by-uuid/... and /dev/mapper/... are links to the kernel's name.
    QString name = QFileInfo(device).canonicalFilePath();
    if (name.isEmpty())
        name = device;
    name = QFileInfo(name).fileName();
    if (name.isEmpty() || name == QStringLiteral("..") || name == QStringLiteral("."))
        return false;
    // A partition (sdb1, mmcblk0p1, nvme0n1p2) reports through its parent disk.
    static const QRegularExpression partition(QStringLiteral("^(.*\\d)p\\d+$|^(\\D+)\\d+$"));
    // The full name goes first, because a whole disk may end in a digit too: mmcblk0 also yields
    // the candidate "mmcblk". For nvme0n1p2 the second candidate is nvme0n1, for sdb1 it is sdb.
    QStringList candidates{name};
    const auto m = partition.match(name);
    if (m.hasMatch())
        candidates << (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
    for (const QString& c : candidates) {
        QFile f(sysBlock + '/' + c + QStringLiteral("/removable"));
        if (f.open(QIODevice::ReadOnly))
            return f.readAll().trimmed() == "1";
    }
    return false;
}

QString Drives::DriveOfPath(const QString& path)
{
    // Links are resolved first, so a link counts for the drive of its target; a path that does not
    // exist is taken as written.
    const QString real = QFileInfo(path).canonicalFilePath();
    return DriveOfPath(real.isEmpty() ? path : real, Mounts());
}

qint16 Drives::DriveType(const QString& mountPoint)
{
    return DriveType(mountPoint, Mounts());
}
