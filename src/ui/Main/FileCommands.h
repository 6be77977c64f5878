#pragma once

#include <QObject>
#include <QString>

class BookmarkCollection;
class CommandActions;

// The commands on collection files: "New", "Open...", "Save As...", "Optimize database" and
// "Clear unused thumbnails and favicons",
// and the password question of a protected file being opened. Whatever replaces the open
// collection first says replacing (the window lets the web-information runs end), then opening
// with the file's name (the folders of the collection's pictures follow it, the failed lists
// are forgotten) and opened once the tree holds the new collection.
class FileCommands : public QObject
{
    Q_OBJECT
public:
    FileCommands(BookmarkCollection& collection, const CommandActions& commands, QObject* parent = nullptr);

    // Makes `fileName` the collection file and loads it; a file that cannot be opened is
    // reported and leaves an empty, unsaved collection.
    void ResetAndOpenFile(const QString& fileName);

Q_SIGNALS:
    void replacing();
    void opening(const QString& fileName);
    void opened();

private:
    void newCollection();
    void openCollection();
    void saveCollectionAs();
    void optimizeDatabase();
    void clearUnusedPictures();
    void load(const QString& fileName);

    BookmarkCollection& fCollection;
};
