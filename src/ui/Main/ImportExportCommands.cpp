/*
 * Connects the import and export actions to slots that ask for a source, run the transfer and
 * report the outcome. The browser stores and the favorites folder all end in ImportStore, while an
 * HTML file has a path of its own with the same order: import, imported signal, message. Exports
 * go through ExportToHTML with a filter that leaves locked folders out. UpdateActions ties "Export
 * selected..." to the tree's keyboard focus and selection, and the export itself checks that state
 * again.
 */
#include "ui/Main/ImportExportCommands.h"

#include "browsers/HTML.h"
#include "browsers/StoreImport.h"
#include "common/UserPrompt.h"
#include "model/CategoryTree.h"
#include "settings/LanguageFile.h"
#include "store/BookmarkCollection.h"
#include "ui/Main/CommandActions.h"
#include "ui/Password/PasswordCommands.h"

#include <QAction>
#include <QFileInfo>
#include <QWidget>

namespace {

const QString kHtmlFilter = QStringLiteral("HTML-Files (*.htm *.html)");

// Folders still locked by their password stay out of every export; asking for the
// password once per locked folder in the middle of writing a file would be no help.
HtmlExportFilter unlockedOnly(PasswordCommands& password)
{
    // The filter holds `password` by reference, so it must not be kept longer than that object
    // lives. The const_cast is needed because FolderUnlocked takes a plain pointer.
    return [&password](const TreeNode* node) {
        return password.FolderUnlocked(const_cast<TreeNode*>(node),
                                       false); // never asks, so never changes it
    };
}

} // namespace

ImportExportCommands::ImportExportCommands(BookmarkCollection& collection, const CommandActions& commands,
                                           PasswordCommands& password, const QWidget* treeView, QObject* parent)
    : QObject(parent), fCollection(collection), fCommands(commands), fPassword(password), fTreeView(treeView)
{
    // Each slot has the same signature without arguments, so one member pointer type fits them
    // all; the checked flag of triggered is dropped.
    const auto wire = [this](Command id, void (ImportExportCommands::*execute)()) {
        connect(fCommands[id], &QAction::triggered, this, execute);
    };
    wire(Command::ImportHTML, &ImportExportCommands::importHtmlFile);
    wire(Command::ImportSQLiteFirefox, &ImportExportCommands::importFirefoxStore);
    wire(Command::ImportJSONChrome, &ImportExportCommands::importChromeStore);
    wire(Command::ImportURIExplorer, &ImportExportCommands::importFavoritesFolder);
    wire(Command::ImportADROpera, &ImportExportCommands::importOperaStore);
    wire(Command::ExportCollection, &ImportExportCommands::exportCollection);
    wire(Command::ExportSelected, &ImportExportCommands::exportSelected);
    // Gives "Export selected..." its first state, before a focus or selection change asks for it.
    UpdateActions();
}

void ImportExportCommands::ImportStore(const QString& path, StoreFormat format, const QString& folderName)
{
    const ImportResult result = ImportStoreIntoCollection(fCollection, path, format, folderName);
    // Sent before the message and also after an error, so listeners can show what did arrive while
    // the message box is still open.
    Q_EMIT imported();
    // At most one message appears, the gravest first: an error hides the count of failures, and
    // that count hides the notice. With Failed at 3 and no error, the user reads "3 folders and
    // bookmarks could not be stored" and no notice.
    if (!result.Error.isEmpty())
        Prompt()->ShowError(result.Error);
    else if (result.Failed > 0)
        Prompt()->ShowError(
            QStringLiteral("%1 folders and bookmarks could not be stored in the collection file.")
                .arg(result.Failed));
    else if (const QString notice = ImportNotice(result); !notice.isEmpty())
        Prompt()->ShowMessage(notice);
}

void ImportExportCommands::importHtmlFile()
{
    const QString fileName =
        Prompt()->GetOpenFileName(Localized(QStringLiteral("HTML - Bookmarks...")), kHtmlFilter);
    // An empty name means that nothing was chosen, so neither the signal nor a message follows.
    if (fileName.isEmpty())
        return;
    const HtmlImportResult result = ImportHTMLFile(fCollection, fileName);
    Q_EMIT imported();
    const QString problem = HtmlImportProblem(result, fileName);
    if (!problem.isEmpty())
        Prompt()->ShowError(problem);
}

void ImportExportCommands::importFirefoxStore()
{
    const QString file = Prompt()->GetOpenFileName(Localized(QStringLiteral("SQLite - Firefox...")),
                                                   QStringLiteral("Firefox SQLite-Files (*.sqlite)"));
    // The folder is named after the file without its last suffix: "places.sqlite" goes into
    // "places", "old.places.sqlite" into "old.places".
    if (!file.isEmpty())
        ImportStore(file, StoreFormat::FirefoxPlaces, QFileInfo(file).completeBaseName());
}

void ImportExportCommands::importChromeStore()
{
    const QString file = Prompt()->GetOpenFileName(Localized(QStringLiteral("JSON - Google Chrome...")),
                                                   QStringLiteral("Chrome JSON-Files (*)"));
    // The filter admits every name because Chrome's store, "Bookmarks", has no suffix;
    // completeBaseName then returns the name unchanged.
    if (!file.isEmpty())
        ImportStore(file, StoreFormat::ChromiumJson, QFileInfo(file).completeBaseName());
}

void ImportExportCommands::importOperaStore()
{
    // Opera's store is the JSON file named "Bookmarks"; the old ".adr" text files are
    // offered as well and answered with a clear message, as no reader of them exists.
    const QString file = Prompt()->GetOpenFileName(Localized(QStringLiteral("ADR - Opera...")),
                                                   QStringLiteral("Opera bookmarks (Bookmarks *.adr)"));
    if (!file.isEmpty())
        ImportStore(file, StoreFormat::ChromiumJson, QFileInfo(file).completeBaseName());
}

void ImportExportCommands::importFavoritesFolder()
{
    const QString folder =
        Prompt()->GetExistingDirectory(Localized(QStringLiteral("Please choose directory")), QString());
    // The name may be empty or no longer lead to a folder; both end the command without a message.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        ImportStore(folder, StoreFormat::UrlFolder, ImportFolderName(folder));
}

void ImportExportCommands::exportCollection()
{
    // A given start node goes with `true`; exportSelected passes `false` and no node, and so works
    // on the selection.
    ExportToHTML(fCollection.Tree(), true, fCollection.RootNode(), unlockedOnly(fPassword));
}

void ImportExportCommands::ExportNode(TreeNode* node)
{
    if (node)
        ExportToHTML(fCollection.Tree(), true, node, unlockedOnly(fPassword));
}

void ImportExportCommands::exportSelected()
{
    // The enabled flag may be older than the last change of focus or selection, so it is worked
    // out afresh before it is relied on.
    UpdateActions();
    if (!fCommands[Command::ExportSelected]->isEnabled())
        return;
    ExportToHTML(fCollection.Tree(), false, nullptr, unlockedOnly(fPassword));
}

void ImportExportCommands::UpdateActions()
{
    // The window's focusWidget still names the tree while another window is active, when hasFocus
    // would already be false.
    const bool treeHasKeyboard = fTreeView && fTreeView->window()->focusWidget() == fTreeView;
    fCommands[Command::ExportSelected]->setEnabled(treeHasKeyboard && fCollection.Tree()->SelectedCount() > 0);
}
