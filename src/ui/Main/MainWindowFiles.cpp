// The main window's commands on collection files: New, Open, Save As and Optimize.
#include "ui/Main/MainWindow.h"
#include "ui/Main/WebInfoCommands.h"

#include "common/Globals.h"
#include "common/UserPrompt.h"
#include "model/CategoryTree.h"
#include "settings/LanguageFile.h"
#include "store/CategoryStore.h"
#include "store/BookmarkCollection.h"
#include "store/Password.h"
#include "store/sqlite/SQLiteException.h"

#include <QAction>

namespace {

const QString kCollectionFilter = QStringLiteral("Pinvault-Files (*.pvdb)");

} // namespace

void MainWindow::WireFileCommands()
{
    connect(action(Command::NewCollection), &QAction::triggered, this, &MainWindow::newCollection);
    connect(action(Command::OpenCollection), &QAction::triggered, this, &MainWindow::openCollection);
    connect(action(Command::SaveCollectionAs), &QAction::triggered, this, &MainWindow::saveCollectionAs);
    connect(action(Command::OptimizeDatabase), &QAction::triggered, this,
            &MainWindow::miOptimizeDatabaseClick);
    // The loader asks for the password of a protected file through the password dialog.
    fCollection->Store()->OnPasswordQuestion = [this](const QString& fileName,
                                                const QString&) -> std::optional<QString> {
        switch (fCollection->PasswordData().AskFilePassword(fileName)) {
        case FilePassword::fpNone:
            return QString();
        case FilePassword::fpGiven:
            return fCollection->PasswordData().Password();
        case FilePassword::fpCancelled:
            return std::nullopt;
        }
        return std::nullopt;
    };
}

void MainWindow::AfterCollectionChange()
{
    LoadCategoryBookmarks(categoryTree->FocusedNode());
    UpdateActions();
}

void MainWindow::newCollection()
{
    CheckIfThreadIsRun();
    if (!fCollection->SaveBookmarksQuestion(categoryTree))
        return;
    fCollection->PasswordData().Clear();
    fCollection->SetBookmarkFileName(QString());
    SetCollectionFolders(QString());
    fWebInfo->ClearUnsuccessfulList();
    fCollection->OpenPVBookmarks(categoryTree, QString());
    AfterCollectionChange();
}

void MainWindow::openCollection()
{
    CheckIfThreadIsRun();
    if (!fCollection->SaveBookmarksQuestion(categoryTree))
        return;
    const QString fileName = Prompt()->GetOpenFileName(Localized(QStringLiteral("Open")), kCollectionFilter);
    if (!fileName.isEmpty())
        ResetAndOpenFile(fileName);
}

void MainWindow::ResetAndOpenFile(const QString& filename)
{
    QString opened = filename;
    try {
        fCollection->SetBookmarkFileName(filename);
    } catch (const SQLiteException& e) {
        // The file stays as it is; the collection becomes empty and unsaved.
        Prompt()->ShowError(CollectionOpenErrorText(filename, e.Message()));
        opened.clear();
        fCollection->SetBookmarkFileName(QString());
    }
    fCollection->PasswordData().Clear();
    SetCollectionFolders(opened);
    fWebInfo->ClearUnsuccessfulList();
    fCollection->OpenPVBookmarks(categoryTree, opened);
    AfterCollectionChange();
}

void MainWindow::saveCollectionAs()
{
    // Reloading from the saved file gives every record its row id there; a failed save
    // leaves the collection as it was.
    if (fCollection->Store()->SaveDialog(categoryTree))
        ResetAndOpenFile(fCollection->BookmarkFileName());
}

void MainWindow::miOptimizeDatabaseClick()
{
    // An unsaved collection has nothing to optimize, and reloading would empty it.
    if (!fCollection->Base() || !fCollection->OptimizeDatabase())
        return;
    ResetAndOpenFile(fCollection->BookmarkFileName());
}
