/*
 * Runs the options dialog and passes on what it reports while open. The dialog is built on the
 * stack for each use, so nothing of it outlives ShowOptions(). Its callbacks either emit a signal
 * for the main window or start the relabelling of the open windows.
 */
#include "ui/Main/OptionsCommands.h"

#include "settings/FormTranslations.h"
#include "ui/Main/CommandActions.h"
#include "ui/Main/ModalRunner.h"
#include "ui/Options/OptionsDialog.h"

#include <QAction>
#include <QApplication>

OptionsCommands::OptionsCommands(BrowserSet& browsers, ProxySettings& proxy, WebPageInfo& webPageInfo,
                                 const CommandActions& commands, ModalRunner& modal, QWidget* window)
    : QObject(window), fBrowsers(browsers), fProxy(proxy), fWebPageInfo(webPageInfo), fCommands(commands),
      fModal(modal), fWindow(window)
{
    // The lambda drops the checked flag of triggered(), which would otherwise arrive as the page
    // number; the default page 0 is used instead.
    connect(commands[Command::Options], &QAction::triggered, this, [this]() { ShowOptions(); });
}

void OptionsCommands::ShowOptions(int page)
{
    OptionsDialog dialog(fBrowsers, fProxy, fWebPageInfo, fCommands[Command::GetAllInfo], fWindow);
    // The callbacks are set before the dialog runs, since ExecDialog() returns only when it is
    // over.
    dialog.OnLanguageChanged = [this]() { TranslateOpenForms(); };
    dialog.OnBrowsersChanged = [this]() { Q_EMIT browsersChanged(); };
    dialog.OnFindPortableBrowsers = [this]() { Q_EMIT portableSearchRequested(); };
    dialog.SelectPage(page);
    fModal.ExecDialog(&dialog);
}

void OptionsCommands::TranslateOpenForms()
{
    // The options dialog is a top-level widget too, so the loop reaches it while it is open and
    // relabels it at once.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == fWindow)
            Q_EMIT languageChanged();
        else if (auto* options = qobject_cast<OptionsDialog*>(window))
            options->Translate();
        else
            ChangeLanguage(window); // leaves any window without a translation list as it is
    }
}
