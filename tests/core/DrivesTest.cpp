/*
 * Checks how the drive of a path is found from a mount table and how drives are told apart as
 * fixed or removable. The fixture writes a table in the kernel's form and a small sys/block tree;
 * Mounts parses the first into a list, and the other functions take that list or the tree as
 * arguments. Their results therefore do not depend on the machine's own disks. Only the last test
 * reads the real table.
 */
#include "TempProgramDirectory.h"

#include "common/Globals.h"
#include "platform/Drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// A mount table as the kernel writes it: optional fields of varying number before "-",
// octal escapes in paths, and /mnt/data mounted twice (the second hides the first).
const QByteArray kMountInfo =
    "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
    "23 22 8:3 / /home rw,relatime shared:2 - ext4 /dev/sda3 rw\n"
    "24 22 0:21 / /proc rw,nosuid - proc proc rw\n"
    "30 22 8:17 / /media/ann/MY\\040STICK rw,nosuid shared:40 master:3 - vfat /dev/sdb1 rw\n"
    "31 22 8:33 / /run/media/bob/USB rw - vfat /dev/sdc1 rw\n"
    "32 22 8:49 / /mnt/data rw - ext4 /dev/sdd1 rw\n"
    "33 32 8:65 / /mnt/data rw - ext4 /dev/sde1 rw\n"
    "34 22 8:81 / /mnt/back\\134slash rw - ext4 /dev/sdf1 rw\n"
    "35 22 0:50 / /media rw - tmpfs tmpfs rw\n"
    "\n"
    "garbage\n";

} // namespace

class DrivesTest : public TempProgramDirectory
{
protected:
    QList<Drives::Mount> mounts()
    {
        writeFile("mountinfo", kMountInfo);
        return Drives::Mounts(path("mountinfo"));
    }

    // A fake /sys/block with one removable and one fixed disk.
    QString sysBlock()
    {
        // The disks sda, sdc and sdf get no entry, which shows what a missing flag leads to. The
        // stick on sdc1 still counts as removable below, because it is mounted under /run/media.
        writeFile("sys/block/sdb/removable", "1\n");
        writeFile("sys/block/sdd/removable", "0\n");
        writeFile("sys/block/sde/removable", "1\n");
        writeFile("sys/block/mmcblk0/removable", "1\n");
        return path("sys/block");
    }
};

TEST_F(DrivesTest, ReadsMountPointsAndDevicesWithEscapes)
{
    const auto list = mounts();
    // Nine lines describe mounts; the blank line and "garbage" are skipped without ending the
    // read. Both mounts on /mnt/data stay in the list.
    ASSERT_EQ(list.size(), 9);
    EXPECT_EQ(list[0].mountPoint, "/");
    EXPECT_EQ(list[0].device, "/dev/sda2");
    // The escape \040 in the table becomes a blank, and a slash is added at the end of the mount
    // point.
    EXPECT_EQ(list[3].mountPoint, "/media/ann/MY STICK/");
    EXPECT_EQ(list[3].device, "/dev/sdb1"); // found after two optional fields
    EXPECT_EQ(list[7].mountPoint, "/mnt/back\\slash/");
    EXPECT_EQ(list[2].device, "proc");
}

TEST_F(DrivesTest, MissingMountTableGivesNoMounts)
{
    EXPECT_TRUE(Drives::Mounts(path("no-such-file")).isEmpty());
}

TEST_F(DrivesTest, DriveOfPathIsTheLongestMountPointHoldingThePath)
{
    const auto list = mounts();
    // A mount point matches whole folder names only: "MY STICKER" does not lie on "MY STICK" and
    // falls back to /media/, just as /home2 falls back to the root. Dots and doubled slashes are
    // resolved before the comparison, so three ".." steps up from the stick lead to /home/.
    const struct
    {
        const char* path;
        const char* drive;
    } cases[] = {
        {"/media/ann/MY STICK/Pinvault/", "/media/ann/MY STICK/"},
        {"/media/ann/MY STICK", "/media/ann/MY STICK/"},
        {"/media/ann/MY STICKER/x", "/media/"},
        {"/home/ann/bin", "/home/"},
        {"/home2/ann", "/"},
        {"/usr/bin", "/"},
        {"/media/ann/MY STICK/../../../home/ann", "/home/"},
        {"/home//ann/./x", "/home/"},
        {"/run/media/bob/USB/apps/Pinvault", "/run/media/bob/USB/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Drives::DriveOfPath(c.path, list), c.drive) << c.path;
}

TEST_F(DrivesTest, DriveOfAnExistingPathFollowsSymbolicLinks)
{
    // The link lies on one mount, the folder it names on another: the real folder counts.
    const QString real = path("real");
    QDir().mkpath(real);
    ASSERT_TRUE(QFile::link(real, path("link")));
    const QList<Drives::Mount> list{{"/", "/dev/sda1"}, {real + '/', "/dev/sdb1"}};
    // The link is resolved before the lookup, so the path handed over is that of the real folder
    // and matches the longer of the two mount points.
    const QString resolved = QFileInfo(path("link")).canonicalFilePath();
    EXPECT_EQ(Drives::DriveOfPath(resolved, list), real + '/');
}

TEST_F(DrivesTest, DriveTypes)
{
    const auto list = mounts();
    const QString sys = sysBlock();
    // Mount points are accepted with or without the slash at the end.
    const struct
    {
        const char* mountPoint;
        qint16 type;
    } cases[] = {
        {"/media/ann/MY STICK/", Drives::Removable},
        {"/run/media/bob/USB", Drives::Removable},
        {"/media/", Drives::Fixed},       // /media itself is no removable medium
        {"/", Drives::Fixed},             // sda has no removable flag
        {"/mnt/data", Drives::Removable}, // the later mount (sde) hides the fixed sdd
        {"/mnt/back\\slash/", Drives::Fixed},
        {"/nowhere/", Drives::NoRootDir},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Drives::DriveType(c.mountPoint, list, sys), c.type) << c.mountPoint;
    // An empty list means that nothing is known about any drive, which is kept apart from
    // NoRootDir, the answer when a filled table lacks the mount point.
    EXPECT_EQ(Drives::DriveType("/", {}, sys), Drives::Unknown);
}

TEST_F(DrivesTest, DeviceRemovableAsksTheDiskOfAPartition)
{
    const QString sys = sysBlock();
    // The flag belongs to the disk, so sdb1 is answered from sdb, and mmcblk0p1 from mmcblk0 with
    // the "p" removed as well. A disk without a flag, or a name that is no disk, such as "tmpfs"
    // or "..", counts as not removable.
    const struct
    {
        const char* device;
        bool removable;
    } cases[] = {
        {"/dev/sdb", true},   {"/dev/sdb1", true}, {"/dev/sdd2", false}, {"/dev/mmcblk0p1", true},
        {"/dev/sdz1", false}, {"tmpfs", false},    {"/dev/..", false},   {"proc", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Drives::DeviceRemovable(c.device, sys), c.removable) << c.device;
}

TEST_F(DrivesTest, RealMountTableHoldsTheRoot)
{
    const auto list = Drives::Mounts();
    ASSERT_FALSE(list.isEmpty());
    EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](const auto& m) { return m.mountPoint == "/"; }));
    EXPECT_TRUE(Drives::DriveOfPath(ProgramDirectory).endsWith('/'));
    // Whether this drive is fixed or removable depends on the machine, so the test rules out only
    // Unknown.
    EXPECT_NE(Drives::DriveType(Drives::DriveOfPath(ProgramDirectory)), Drives::Unknown);
}
