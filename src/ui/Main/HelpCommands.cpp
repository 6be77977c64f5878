/*
 * Connects the three Help actions to slots that either hand a local file or a web address to
 * Shell::OpenDocument or run a modal dialog. The addresses are read from the settings file on each
 * click, with a built-in one as the default.
 */
#include "ui/Main/HelpCommands.h"

#include "common/Globals.h"
#include "common/INI.h"
#include "platform/Shell.h"
#include "ui/Main/AboutDialog.h"
#include "ui/Main/CommandActions.h"
#include "ui/Main/ModalRunner.h"

#include <QAction>
#include <QFileInfo>

namespace {

QString pageSetting(const QString& key, const QString& def)
{
    return IniFile(ProgramOptions).ReadString(QStringLiteral("LINKS"), key, def);
}

} // namespace

HelpCommands::HelpCommands(const CommandActions& commands, ModalRunner& modal, QWidget* window)
    : QObject(window), fModal(modal), fWindow(window)
{
    connect(commands[Command::Help], &QAction::triggered, this, &HelpCommands::help);
    connect(commands[Command::WebPage], &QAction::triggered, this, &HelpCommands::webPage);
    connect(commands[Command::About], &QAction::triggered, this, &HelpCommands::about);
}

void HelpCommands::help()
{
    const QString help = ProgramDirectory + QStringLiteral("Help/index.html");
    // isFile is false for a missing path and also for a folder, so both lead to the support page.
    if (QFileInfo(help).isFile())
        Shell::OpenDocument(help);
    else
        Shell::OpenDocument(
            pageSetting(QStringLiteral("SUPPORT"), QStringLiteral("https://pinvault.example/support")));
}

void HelpCommands::webPage()
{
    Shell::OpenDocument(pageSetting(QStringLiteral("HOMEPAGE"), QStringLiteral("https://pinvault.example/")));
}

void HelpCommands::about()
{
    // The dialog lives on the stack, so ExecDialog has to return before it goes.
    AboutDialog about(fWindow);
    fModal.ExecDialog(&about);
}
