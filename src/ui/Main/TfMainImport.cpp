// The main window's imports of browser stores into the collection: the commands that ask
// for a file or a folder. The entries that import one browser's store are made with the
// other browser actions.
#include "ui/Main/TfMain.h"

#include "browsers/StoreImport.h"
#include "common/UserPrompt.h"
#include "model/VirtualTree.h"
#include "settings/Language.h"

#include <QAction>
#include <QFileInfo>

// Each command pairs an action name with a member function. The helper both connects the action
// and passes its name to SetBuilt, so neither step can be left out for one of them.
void TfMain::WireImportCommands()
{
    const auto wire = [this](const char* name, void (TfMain::*execute)()) {
        connect(Action(QString::fromLatin1(name)), &QAction::triggered, this, execute);
        SetBuilt(QString::fromLatin1(name));
    };
    wire("aImportSQLiteFirefox", &TfMain::aImportSQLiteFirefoxExecute);
    wire("aImportJSONChrome", &TfMain::aImportJSONChromeExecute);
    wire("aImportURIExplorer", &TfMain::aImportURIExplorerExecute);
    wire("aImportADROpera", &TfMain::aImportADROperaExecute);
}

// The four browser imports all end here, differing in the format and in whether the path names a
// file or a directory.
void TfMain::ImportStore(const QString& path, TStoreFormat format, const QString& folderName)
{
    const TImportResult result = ImportStoreIntoCollection(vPVCategory, path, format, folderName);
    // Runs before the result is looked at, so the tree's click handling also follows an import
    // that failed wholly or in part, and is done before a message opens.
    vPVCategoryClick(vPVCategoryView);
    // At most one message appears: an error hides the count of failures, and failures hide the
    // notice. With no error and Failed at 3, the user reads "3 folders and bookmarks could not be
    // stored" and no notice is asked for.
    if (!result.Error.isEmpty())
        Prompt()->ShowError(result.Error);
    else if (result.Failed > 0)
        Prompt()->ShowError(
            QStringLiteral("%1 folders and bookmarks could not be stored in the collection file.")
                .arg(result.Failed));
    else if (const QString notice = ImportNotice(result); !notice.isEmpty())
        Prompt()->ShowMessage(notice);
}

void TfMain::ImportFromFirefox(const QString& filename, const QString& FolderName)
{
    ImportStore(filename, TStoreFormat::FirefoxPlaces, FolderName);
}

void TfMain::ImportFromChrome(const QString& filename, const QString& FolderName)
{
    ImportStore(filename, TStoreFormat::ChromiumJson, FolderName);
}

// Opera shares Chrome's format value, so a change to how ChromiumJson is read touches both.
void TfMain::ImportFromOpera(const QString& filename, const QString& FolderName)
{
    ImportStore(filename, TStoreFormat::ChromiumJson, FolderName);
}

void TfMain::ImportFromIE(const QString& Directory, const QString& FolderName)
{
    ImportStore(Directory, TStoreFormat::UrlFolder, FolderName);
}

void TfMain::aImportSQLiteFirefoxExecute()
{
    const QString file = Prompt()->GetOpenFileName(Localized(QStringLiteral("SQLite - Firefox...")),
                                                   QStringLiteral("Firefox SQLite-Files (*.sqlite)"));
    // A cancelled dialog gives an empty name and ends the command. Otherwise the new folder is
    // named after the file without its last suffix: "places.sqlite" gives "places".
    if (!file.isEmpty())
        ImportFromFirefox(file, QFileInfo(file).completeBaseName());
}

void TfMain::aImportJSONChromeExecute()
{
    // The filter admits every name because Chrome's own store, "Bookmarks", has no suffix.
    const QString file = Prompt()->GetOpenFileName(Localized(QStringLiteral("JSON - Google Chrome...")),
                                                   QStringLiteral("Chrome JSON-Files (*)"));
    if (!file.isEmpty())
        ImportFromChrome(file, QFileInfo(file).completeBaseName());
}

void TfMain::aImportADROperaExecute()
{
    // Opera's store is the JSON file named "Bookmarks"; the old ".adr" text files are
    // offered as well and answered with a clear message, as no reader of them exists.
    const QString file = Prompt()->GetOpenFileName(Localized(QStringLiteral("ADR - Opera...")),
                                                   QStringLiteral("Opera bookmarks (Bookmarks *.adr)"));
    if (!file.isEmpty())
        ImportFromOpera(file, QFileInfo(file).completeBaseName());
}

void TfMain::aImportURIExplorerExecute()
{
    const QString folder =
        Prompt()->GetExistingDirectory(Localized(QStringLiteral("Please choose directory")), QString());
    // completeBaseName would cut a directory called "Links.old" to "Links", so this import takes
    // its folder name from ImportFolderName instead. A path that is no directory ends the command
    // without a message.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        ImportFromIE(folder, ImportFolderName(folder));
}
