#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QIcon>
#include <QSet>
#include <QString>

// The pictures of tags: the file TagFolder + tag + ".ico". Painting asks for them row by
// row, so the folder is listed once and each file is loaded once; the listing is taken
// again when the folder changed (its modification time, looked at no more than once a
// second) or when Refresh() is called. A file that is not a picture is deleted and the
// tag has no picture.
class TagIcons
{
public:
    // The picture of the first word of `tag` (words split at blanks and commas), or a
    // null icon.
    QIcon FirstWordIcon(const QString& tag);
    // The picture of `word`, or a null icon. A word that could lead out of the tag
    // folder (a path, "." or "..") never names a file.
    QIcon Icon(const QString& word);
    // Forgets the listing and the loaded pictures.
    void Refresh();

    // The first word of a tag, or an empty text.
    static QString FirstWord(const QString& tag);
    // Whether `word` + ".ico" is a plain file name inside the tag folder.
    static bool IsFileWord(const QString& word);

private:
    void ListWhenChanged();

    QString fFolder;
    QDateTime fFolderTime;
    QElapsedTimer fLastLook;
    QSet<QString> fFiles;          // file names of the last listing
    QHash<QString, QIcon> fLoaded; // file name -> picture (null: not a picture)
};
