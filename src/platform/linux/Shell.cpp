#include "platform/Shell.h"

#include <QProcess>

namespace {

TShell::Launcher& currentLauncher()
{
    static TShell::Launcher launcher;
    return launcher;
}

} // namespace

bool TShell::OpenDocument(const QString& target)
{
    if (target.trimmed().isEmpty() || target.startsWith('-'))
        return false;
    return Launch(QStringLiteral("xdg-open"), {target});
}

bool TShell::StartProgram(const QString& program, const QStringList& arguments)
{
    if (program.isEmpty())
        return false;
    return Launch(program, arguments);
}

TShell::Launcher TShell::SetLauncher(Launcher launcher)
{
    Launcher previous = std::move(currentLauncher());
    currentLauncher() = std::move(launcher);
    return previous;
}

bool TShell::StartDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool TShell::Launch(const QString& program, const QStringList& arguments)
{
    const Launcher& launcher = currentLauncher();
    return launcher ? launcher(program, arguments) : StartDetached(program, arguments);
}
