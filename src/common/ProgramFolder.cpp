/*
 * Chooses between the executable's own folder and a per-user data folder by looking at the disk;
 * the chosen folder is neither created nor tested for writing.
 */
#include "common/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString ProgramDataFolder(const QString& executableFolder)
{
    const QDir folder(executableFolder);
    const bool installed =
        folder.dirName() == QStringLiteral("bin") &&
        QFileInfo(folder.filePath(QStringLiteral("../share/applications/Pinvault.desktop"))).isFile();
    if (!installed)
        return executableFolder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Pinvault");
}
