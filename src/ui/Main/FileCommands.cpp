#include "ui/Main/FileCommands.h"

#include "common/Globals.h"
#include "common/UserPrompt.h"
#include "settings/LanguageFile.h"
#include "store/BookmarkCollection.h"
#include "store/CategoryStore.h"
#include "store/Password.h"
#include "store/sqlite/SQLiteException.h"
#include "ui/Main/CommandActions.h"
#include "webinfo/UnusedGraphics.h"

#include <QAction>

namespace {

const QString kCollectionFilter = QStringLiteral("Pinvault-Files (*.pvdb)");

} // namespace

FileCommands::FileCommands(BookmarkCollection& collection, const CommandActions& commands, QObject* parent)
    : QObject(parent), fCollection(collection)
{
    connect(commands[Command::NewCollection], &QAction::triggered, this, &FileCommands::newCollection);
    connect(commands[Command::OpenCollection], &QAction::triggered, this, &FileCommands::openCollection);
    connect(commands[Command::SaveCollectionAs], &QAction::triggered, this, &FileCommands::saveCollectionAs);
    connect(commands[Command::OptimizeDatabase], &QAction::triggered, this, &FileCommands::optimizeDatabase);
    connect(commands[Command::ClearUnusedPictures], &QAction::triggered, this, &FileCommands::clearUnusedPictures);
    // The loader asks for the password of a protected file through the password dialog.
    fCollection.Store()->OnPasswordQuestion = [this](const QString& fileName,
                                                     const QString&) -> std::optional<QString> {
        switch (fCollection.PasswordData().AskFilePassword(fileName)) {
        case FilePassword::fpNone:
            return QString();
        case FilePassword::fpGiven:
            return fCollection.PasswordData().Password();
        case FilePassword::fpCancelled:
            return std::nullopt;
        }
        return std::nullopt;
    };
}

void FileCommands::load(const QString& fileName)
{
    fCollection.PasswordData().Clear();
    Q_EMIT opening(fileName);
    fCollection.OpenPVBookmarks(fCollection.Tree(), fileName);
    Q_EMIT opened();
}

void FileCommands::newCollection()
{
    Q_EMIT replacing();
    if (!fCollection.SaveBookmarksQuestion(fCollection.Tree()))
        return;
    fCollection.SetBookmarkFileName(QString());
    load(QString());
}

void FileCommands::openCollection()
{
    Q_EMIT replacing();
    if (!fCollection.SaveBookmarksQuestion(fCollection.Tree()))
        return;
    const QString fileName = Prompt()->GetOpenFileName(Localized(QStringLiteral("Open")), kCollectionFilter);
    if (!fileName.isEmpty())
        ResetAndOpenFile(fileName);
}

void FileCommands::ResetAndOpenFile(const QString& fileName)
{
    QString opened = fileName;
    try {
        fCollection.SetBookmarkFileName(fileName);
    } catch (const SQLiteException& e) {
        // The file stays as it is; the collection becomes empty and unsaved.
        Prompt()->ShowError(CollectionOpenErrorText(fileName, e.Message()));
        opened.clear();
        fCollection.SetBookmarkFileName(QString());
    }
    load(opened);
}

void FileCommands::saveCollectionAs()
{
    // Reloading from the saved file gives every record its row id there; a failed save
    // leaves the collection as it was.
    if (fCollection.Store()->SaveDialog(fCollection.Tree()))
        ResetAndOpenFile(fCollection.BookmarkFileName());
}

void FileCommands::optimizeDatabase()
{
    // An unsaved collection has nothing to optimize, and reloading would empty it.
    if (!fCollection.Base() || !fCollection.OptimizeDatabase())
        return;
    ResetAndOpenFile(fCollection.BookmarkFileName());
}

void FileCommands::clearUnusedPictures()
{
    // Without a collection file the folders are the shared ones that hold every
    // collection's pictures in folders of their own: none of them may go.
    if (fCollection.BookmarkFileName().isEmpty())
        return;
    DeleteUnusedGraphics(fCollection.Tree(), FaviconFolder, QStringLiteral("*.ico"));
    DeleteUnusedGraphics(fCollection.Tree(), ThumbnailFolder, QStringLiteral("*.jpg"));
}
