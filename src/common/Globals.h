#pragma once

#include <QString>

// Program-wide folders and values. Everything the program writes lives below
// ProgramDirectory, so that program, collection and portable browsers travel together.
extern QString ProgramDirectory; // folder of the program file, with trailing '/'
extern QString ProgramFileName;  // full name of the program file
extern QString DriveName;        // mount point of the drive the program runs from
extern qint16 DrivesType;        // 2 = removable, see the drive types of platform/Drives.h
extern QString BackupFolder;     // ProgramDirectory + "BACKUP/"
extern QString ProgramOptions;   // ProgramDirectory + "settings.ini"
extern QString FaviconFolder;    // "Favicon/" plus the collection's sub-folder while one is open
extern QString ThumbnailFolder;  // likewise under "Thumbnails/"
extern QString TagFolder;        // ProgramDirectory + "Tag/"
extern QString SkinFolder;       // ProgramDirectory + "Skin/"

extern bool UseRelativePath;
extern QString ProgramDirectoryRelative;
extern QString FullPathToRelativePathParent;

extern bool CLOSETOTRAY;
extern bool UseBackup;    // a backup copy is made whenever a collection is opened
extern QString MaxBackup; // most backup files kept: "5", "10", "15" or "20"
extern qint16 FONT_SIZE;
extern QString SkinName;
extern int LockImage;
extern int UnlockImage;

// Largest visit count among the collection's bookmarks and one hundredth of it;
// the list draws its popularity bars from them.
extern int maxvisitcount;
extern double partvisitcount;

// Sets ProgramDirectory and every value derived from it, creating the backup folder.
// The program passes the folder of its executable; tests pass a temporary folder.
void InitProgramFolders(const QString& programDirectory, const QString& programFileName = QString());

// Points FaviconFolder and ThumbnailFolder at the sub-folders for a collection file
// (an empty name gives the shared folders) and creates them.
void SetCollectionFolders(const QString& collectionFileName);
