#include "webinfo/UnusedGraphics.h"

#include "model/BookmarkRecord.h"
#include "model/CategoryTree.h"
#include "webinfo/ThumbnailFile.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// The lower-cased names the bookmarks of `tree` give their favicon or thumbnail files.
QSet<QString> UsedNames(const CategoryTree* tree, bool favicons)
{
    QSet<QString> names;
    for (TreeNode* node = tree->GetFirst(); node; node = tree->GetNext(node)) {
        const BookmarkRecord* record = NodeRecord(node);
        if (!record || record->Folder())
            continue;
        names.insert((favicons ? record->Favicon() : ThumbnailName(record->Link())).toLower());
    }
    return names;
}

} // namespace

int DeleteUnusedGraphics(const CategoryTree* tree, const QString& folder, const QString& pattern)
{
    // An empty folder would be the working folder, which is nobody's picture folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return 0;
    const bool favicons = pattern.compare(QStringLiteral("*.ico"), Qt::CaseInsensitive) == 0;
    const QSet<QString> used = UsedNames(tree, favicons);
    int deleted = 0;
    // Links are not followed, so nothing outside the folder is ever reached.
    QDirIterator files(folder, {pattern}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo file = files.nextFileInfo();
        if (!used.contains(file.completeBaseName().toLower()) && QFile::remove(file.filePath()))
            ++deleted;
    }
    return deleted;
}
