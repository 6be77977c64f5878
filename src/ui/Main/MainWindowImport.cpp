// The main window's imports of browser stores into the collection: the commands that ask
// for a file or a folder. The entries that import one browser's store are made with the
// other browser actions.
#include "ui/Main/MainWindow.h"

#include "browsers/StoreImport.h"
#include "common/UserPrompt.h"
#include "model/CategoryTree.h"
#include "settings/LanguageFile.h"

#include <QAction>
#include <QFileInfo>

// Four commands lead to one import routine. Each asks for a file or folder and stops if nothing
// was chosen; otherwise it derives a folder name from the path and hands both to the method for
// its browser. Those methods differ only in the StoreFormat they pass to ImportStore, which fills
// categoryTree and reports the outcome. The commands do nothing until this wiring has run.
void MainWindow::WireImportCommands()
{
    const auto wire = [this](Command id, void (MainWindow::*execute)()) {
        connect(action(id), &QAction::triggered, this, execute);
    };
    wire(Command::ImportSQLiteFirefox, &MainWindow::aImportSQLiteFirefoxExecute);
    wire(Command::ImportJSONChrome, &MainWindow::aImportJSONChromeExecute);
    wire(Command::ImportURIExplorer, &MainWindow::aImportURIExplorerExecute);
    wire(Command::ImportADROpera, &MainWindow::aImportADROperaExecute);
}

void MainWindow::ImportStore(const QString& path, StoreFormat format, const QString& folderName)
{
    const ImportResult result = ImportStoreIntoCollection(categoryTree, path, format, folderName);
    // Runs after a failed import too, and before any message, so the handler meets the tree as the
    // import left it.
    vPVCategoryClick(categoryView);
    // One message at most: an error hides the count of failed items, and that count hides the
    // notice.
    if (!result.Error.isEmpty())
        Prompt()->ShowError(result.Error);
    else if (result.Failed > 0)
        Prompt()->ShowError(
            QStringLiteral("%1 folders and bookmarks could not be stored in the collection file.")
                .arg(result.Failed));
    else if (const QString notice = ImportNotice(result); !notice.isEmpty())
        Prompt()->ShowMessage(notice);
}

void MainWindow::ImportFromFirefox(const QString& filename, const QString& FolderName)
{
    ImportStore(filename, StoreFormat::FirefoxPlaces, FolderName);
}

void MainWindow::ImportFromChrome(const QString& filename, const QString& FolderName)
{
    ImportStore(filename, StoreFormat::ChromiumJson, FolderName);
}

void MainWindow::ImportFromOpera(const QString& filename, const QString& FolderName)
{
    // Same format as for Chrome, so a change to how ChromiumJson is read affects both commands.
    ImportStore(filename, StoreFormat::ChromiumJson, FolderName);
}

void MainWindow::ImportFromIE(const QString& Directory, const QString& FolderName)
{
    ImportStore(Directory, StoreFormat::UrlFolder, FolderName);
}

void MainWindow::aImportSQLiteFirefoxExecute()
{
    const QString file = Prompt()->GetOpenFileName(Localized(QStringLiteral("SQLite - Firefox...")),
                                                   QStringLiteral("Firefox SQLite-Files (*.sqlite)"));
    // An empty name means the dialog was cancelled. Only the last suffix is cut: "places.sqlite"
    // gives the folder "places", "my.places.sqlite" gives "my.places".
    if (!file.isEmpty())
        ImportFromFirefox(file, QFileInfo(file).completeBaseName());
}

void MainWindow::aImportJSONChromeExecute()
{
    const QString file = Prompt()->GetOpenFileName(Localized(QStringLiteral("JSON - Google Chrome...")),
                                                   QStringLiteral("Chrome JSON-Files (*)"));
    // The filter lets every name through because Chrome's "Bookmarks" file has no suffix; its base
    // name is then the whole name.
    if (!file.isEmpty())
        ImportFromChrome(file, QFileInfo(file).completeBaseName());
}

void MainWindow::aImportADROperaExecute()
{
    // Opera's store is the JSON file named "Bookmarks"; the old ".adr" text files are
    // offered as well and answered with a clear message, as no reader of them exists.
    const QString file = Prompt()->GetOpenFileName(Localized(QStringLiteral("ADR - Opera...")),
                                                   QStringLiteral("Opera bookmarks (Bookmarks *.adr)"));
    if (!file.isEmpty())
        ImportFromOpera(file, QFileInfo(file).completeBaseName());
}

void MainWindow::aImportURIExplorerExecute()
{
    const QString folder =
        Prompt()->GetExistingDirectory(Localized(QStringLiteral("Please choose directory")), QString());
    // A path that is not a directory is dropped without a message, just like a cancelled dialog.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        ImportFromIE(folder, ImportFolderName(folder));
}
