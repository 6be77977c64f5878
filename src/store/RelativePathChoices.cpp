/*
 * Climbs from ProgramDirectory with cdUp and collects every ancestor folder below the file-system
 * root.
 */
#include "store/RelativePathChoices.h"

#include "common/Globals.h"

#include <QDir>

QStringList RelativePathParentChoices()
{
    QStringList folders;
    QDir folder(ProgramDirectory);
    while (folder.cdUp() && !folder.isRoot())
        folders << folder.absolutePath() + QLatin1Char('/');
    return folders;
}
