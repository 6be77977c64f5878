#pragma once

#include <QHash>
#include <QPixmap>
#include <QSet>
#include <QString>

// The icons of tag words: TagFolder + word + ".ico". The folder is listed once (again after
// Reload), so painting a cell asks the file system nothing; each icon is loaded once. A
// word that is not a plain file name (a path, "..") never has an icon, so no tag reaches a
// file outside the tag folder. A file that is not a picture is deleted and skipped.
class TTagIconCache
{
public:
    // Whether `word` has an icon file (from the listing).
    bool HasIcon(const QString& word);
    // The 16 by 16 icon of `word`, or a null picture.
    QPixmap Icon(const QString& word);
    // Forgets the listing and the loaded icons; the next question lists the folder again.
    void Reload();

    // Whether `word` may name a file inside the tag folder.
    static bool PlainFileName(const QString& word);

private:
    void list();

    bool fListed = false;
    QSet<QString> fFiles; // words with an icon file
    QHash<QString, QPixmap> fIcons;
};
