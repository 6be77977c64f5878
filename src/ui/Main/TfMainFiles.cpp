// The main window's commands on collection files: New, Open, Save As and Optimize.
#include "ui/Main/TfMain.h"

#include "common/Globals.h"
#include "common/UserPrompt.h"
#include "model/VirtualTree.h"
#include "settings/Language.h"
#include "store/CategoryStore.h"
#include "store/PVPB.h"
#include "store/Password.h"
#include "store/sqlite/SQLiteException.h"

#include <QAction>

namespace {

const QString kCollectionFilter = QStringLiteral("Pinvault-Files (*.pvdb)");

} // namespace

void TfMain::WireFileCommands()
{
    for (const char* name : {"aNew", "aOpen", "aSaveAs", "miOptimizeDatabase"}) {
        fNotBuilt.remove(Action(QString::fromLatin1(name)));
        Action(QString::fromLatin1(name))->setEnabled(true);
    }
    connect(Action(QStringLiteral("aNew")), &QAction::triggered, this, &TfMain::aNewExecute);
    connect(Action(QStringLiteral("aOpen")), &QAction::triggered, this, &TfMain::aOpenExecute);
    connect(Action(QStringLiteral("aSaveAs")), &QAction::triggered, this, &TfMain::aSaveAsExecute);
    connect(Action(QStringLiteral("miOptimizeDatabase")), &QAction::triggered, this,
            &TfMain::miOptimizeDatabaseClick);
    // The loader asks for the password of a protected file through the password dialog.
    oPinvault->Store()->OnPasswordQuestion = [](const QString& fileName,
                                                const QString&) -> std::optional<QString> {
        switch (EncodeData->AskFilePassword(fileName)) {
        case TFilePassword::fpNone:
            return QString();
        case TFilePassword::fpGiven:
            return EncodeData->Password();
        case TFilePassword::fpCancelled:
            return std::nullopt;
        }
        return std::nullopt;
    };
}

void TfMain::AfterCollectionChange()
{
    LoadCategoryBookmarks(vPVCategory->FocusedNode());
    UpdateActions();
}

void TfMain::aNewExecute()
{
    CheckIfThreadIsRun();
    if (!oPinvault->SaveBookmarksQuestins(vPVCategory))
        return;
    EncodeData->Clear();
    oPinvault->SetBookmarkFileName(QString());
    SetCollectionFolders(QString());
    ClearUnsuccesfulList();
    oPinvault->OpenPVBookmarks(vPVCategory, QString());
    AfterCollectionChange();
}

void TfMain::aOpenExecute()
{
    CheckIfThreadIsRun();
    if (!oPinvault->SaveBookmarksQuestins(vPVCategory))
        return;
    const QString fileName = Prompt()->GetOpenFileName(Localized(QStringLiteral("Open")), kCollectionFilter);
    if (!fileName.isEmpty())
        ResetAndOpenFile(fileName);
}

void TfMain::ResetAndOpenFile(const QString& filename)
{
    QString opened = filename;
    try {
        oPinvault->SetBookmarkFileName(filename);
    } catch (const ESQLiteException& e) {
        // The file stays as it is; the collection becomes empty and unsaved.
        Prompt()->ShowError(CollectionOpenErrorText(filename, e.Message()));
        opened.clear();
        oPinvault->SetBookmarkFileName(QString());
    }
    EncodeData->Clear();
    SetCollectionFolders(opened);
    ClearUnsuccesfulList();
    oPinvault->OpenPVBookmarks(vPVCategory, opened);
    AfterCollectionChange();
}

void TfMain::aSaveAsExecute()
{
    // Reloading from the saved file gives every record its row id there; a failed save
    // leaves the collection as it was.
    if (oPinvault->Store()->SaveDialog(vPVCategory))
        ResetAndOpenFile(oPinvault->BookmarkFileName());
}

void TfMain::miOptimizeDatabaseClick()
{
    // An unsaved collection has nothing to optimize, and reloading would empty it.
    if (!oPinvault->Base() || !oPinvault->OptimizeDatabase())
        return;
    ResetAndOpenFile(oPinvault->BookmarkFileName());
}
