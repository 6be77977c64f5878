// The main window's commands on HTML bookmark files: import, export of the collection and
// of the tree's selection.
#include "ui/Main/TfMain.h"

#include "browsers/HTML.h"
#include "common/UserPrompt.h"
#include "model/VirtualTree.h"
#include "settings/Language.h"
#include "store/PVPB.h"
#include "ui/Password/TPasswordCommands.h"

#include <QAction>

namespace {

const QString kHtmlFilter = QStringLiteral("HTML-Files (*.htm *.html)");

// Folders still locked by their password stay out of every export; asking for the
// password once per locked folder in the middle of writing a file would be no help.
THtmlExportFilter unlockedOnly(TPasswordCommands& password)
{
    return [&password](const TVirtualNode* node) {
        return password.FolderUnlocked(const_cast<TVirtualNode*>(node),
                                       false); // never asks, so never changes it
    };
}

} // namespace

void TfMain::WireHTMLCommands()
{
    for (const char* name : {"aImportHTML", "aExportPinvault", "aExportSelected"})
        SetBuilt(QString::fromLatin1(name));
    connect(Action(QStringLiteral("aImportHTML")), &QAction::triggered, this, &TfMain::aImportHTMLExecute);
    connect(Action(QStringLiteral("aExportPinvault")), &QAction::triggered, this,
            &TfMain::miExportPinvaultClick);
    connect(Action(QStringLiteral("aExportSelected")), &QAction::triggered, this,
            &TfMain::aExportSelectedExecute);
    aExportSelectedUpdate();
}

void TfMain::aImportHTMLExecute()
{
    const QString fileName =
        Prompt()->GetOpenFileName(Localized(QStringLiteral("HTML - Bookmarks...")), kHtmlFilter);
    if (fileName.isEmpty())
        return;
    const THtmlImportResult result = ImportHTMLFile(vPVCategory, fileName);
    vPVCategoryClick(vPVCategoryView);
    const QString problem = HtmlImportProblem(result, fileName);
    if (!problem.isEmpty())
        Prompt()->ShowError(problem);
}

void TfMain::miExportPinvaultClick()
{
    ExportToHTML(vPVCategory, true, oPinvault->RootNode(), unlockedOnly(*fPassword));
}

void TfMain::aExportToHtml(TVirtualNode* node)
{
    if (node)
        ExportToHTML(vPVCategory, true, node, unlockedOnly(*fPassword));
}

void TfMain::aExportSelectedExecute()
{
    aExportSelectedUpdate();
    if (!Action(QStringLiteral("aExportSelected"))->isEnabled())
        return;
    ExportToHTML(vPVCategory, false, nullptr, unlockedOnly(*fPassword));
}

void TfMain::aExportSelectedUpdate()
{
    Action(QStringLiteral("aExportSelected"))
        ->setEnabled(focusWidget() == vPVCategoryView && vPVCategory->SelectedCount() > 0);
}
