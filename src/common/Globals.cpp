/*
 * Holds the program-wide values and derives the folder paths from the program's own folder.
 * InitProgramFolders has to run before SetCollectionFolders, which builds on ProgramDirectory. The
 * first points the favicon and thumbnail folders at the shared ones, the second redirects them for
 * each collection.
 */
#include "common/Globals.h"

#include "platform/Drives.h"

#include <QDir>
#include <QFileInfo>

QString ProgramDirectory;
QString ProgramFileName;
QString DriveName;
qint16 DrivesType = 0;
QString BackupFolder;
QString ProgramOptions;
QString FaviconFolder;
QString ThumbnailFolder;
QString TagFolder;
QString SkinFolder;

bool UseRelativePath = false;
QString ProgramDirectoryRelative;
QString FullPathToRelativePathParent;

bool CLOSETOTRAY = false;
bool UseBackup = false;
QString MaxBackup = QStringLiteral("5");
qint16 FONT_SIZE = 8;
QString SkinName = QStringLiteral("Pinvault");
int LockImage = 4;
int UnlockImage = 3;

int maxvisitcount = 0;
double partvisitcount = 0.0;

static QString withDelimiter(const QString& folder)
{
    // The root folder "/" stays as it is instead of becoming "//".
    return folder.endsWith('/') ? folder : folder + '/';
}

void InitProgramFolders(const QString& programDirectory, const QString& programFileName)
{
    // cleanPath drops a trailing slash, so the delimiter is added last; the paths below are joined
    // without one of their own.
    ProgramDirectory = withDelimiter(QDir::cleanPath(QFileInfo(programDirectory).absoluteFilePath()));
    ProgramFileName =
        programFileName.isEmpty() ? ProgramDirectory + QStringLiteral("Pinvault") : programFileName;
    DriveName = Drives::DriveOfPath(ProgramDirectory);
    DrivesType = Drives::DriveType(DriveName);
    BackupFolder = ProgramDirectory + QStringLiteral("BACKUP/");
    QDir().mkpath(BackupFolder);
    ProgramOptions = ProgramDirectory + QStringLiteral("settings.ini");
    FaviconFolder = ProgramDirectory + QStringLiteral("Favicon/");
    ThumbnailFolder = ProgramDirectory + QStringLiteral("Thumbnails/");
    TagFolder = ProgramDirectory + QStringLiteral("Tag/");
    SkinFolder = ProgramDirectory + QStringLiteral("Skin/");
}

void SetCollectionFolders(const QString& collectionFileName)
{
    QString sub;
    // "links.v2.dat" gives "links.v2/". Only the base name counts, so collections of the same name
    // in different folders share these sub-folders.
    if (!collectionFileName.isEmpty())
        sub = QFileInfo(collectionFileName).completeBaseName() + '/';
    FaviconFolder = ProgramDirectory + QStringLiteral("Favicon/") + sub;
    ThumbnailFolder = ProgramDirectory + QStringLiteral("Thumbnails/") + sub;
    QDir().mkpath(FaviconFolder);
    QDir().mkpath(ThumbnailFolder);
}
