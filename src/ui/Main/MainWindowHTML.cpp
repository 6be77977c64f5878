// The main window's commands on HTML bookmark files: import, export of the collection and
// of the tree's selection.
#include "ui/Main/MainWindow.h"

#include "browsers/HTML.h"
#include "browsers/StoreImport.h"
#include "common/UserPrompt.h"
#include "model/CategoryTree.h"
#include "settings/LanguageFile.h"
#include "store/BookmarkCollection.h"
#include "ui/Password/PasswordCommands.h"

#include <QAction>

namespace {

const QString kHtmlFilter = QStringLiteral("HTML-Files (*.htm *.html)");

// Folders still locked by their password stay out of every export; asking for the
// password once per locked folder in the middle of writing a file would be no help.
HtmlExportFilter unlockedOnly(PasswordCommands& password)
{
    return [&password](const TreeNode* node) {
        return password.FolderUnlocked(const_cast<TreeNode*>(node),
                                       false); // never asks, so never changes it
    };
}

} // namespace

void MainWindow::WireHTMLCommands()
{
    connect(action(Command::ImportHTML), &QAction::triggered, this, &MainWindow::aImportHTMLExecute);
    connect(action(Command::ExportCollection), &QAction::triggered, this,
            &MainWindow::miExportPinvaultClick);
    connect(action(Command::ExportSelected), &QAction::triggered, this,
            &MainWindow::aExportSelectedExecute);
    aExportSelectedUpdate();
}

void MainWindow::aImportHTMLExecute()
{
    const QString fileName =
        Prompt()->GetOpenFileName(Localized(QStringLiteral("HTML - Bookmarks...")), kHtmlFilter);
    if (fileName.isEmpty())
        return;
    const HtmlImportResult result = ImportHTMLFile(categoryTree, fileName);
    vPVCategoryClick(categoryView);
    const QString problem = HtmlImportProblem(result, fileName);
    if (!problem.isEmpty())
        Prompt()->ShowError(problem);
}

void MainWindow::miExportPinvaultClick()
{
    ExportToHTML(categoryTree, true, oPinvault->RootNode(), unlockedOnly(*fPassword));
}

void MainWindow::aExportToHtml(TreeNode* node)
{
    if (node)
        ExportToHTML(categoryTree, true, node, unlockedOnly(*fPassword));
}

void MainWindow::aExportSelectedExecute()
{
    aExportSelectedUpdate();
    if (!action(Command::ExportSelected)->isEnabled())
        return;
    ExportToHTML(categoryTree, false, nullptr, unlockedOnly(*fPassword));
}

void MainWindow::aExportSelectedUpdate()
{
    action(Command::ExportSelected)
        ->setEnabled(focusWidget() == categoryView && categoryTree->SelectedCount() > 0);
}
