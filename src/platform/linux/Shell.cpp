/*
 * Opens documents with the desktop's handler and starts programs. Both pass through Launch, which
 * calls the launcher set by SetLauncher or, when none is set, starts a detached process.
 */
#include "platform/Shell.h"

#include <QProcess>

namespace {

Shell::Launcher& currentLauncher()
{
    static Shell::Launcher launcher;
    return launcher;
}

} // namespace

bool Shell::OpenDocument(const QString& target)
{
    // xdg-open would take a leading dash for an option.
    if (target.trimmed().isEmpty() || target.startsWith('-'))
        return false;
    return Launch(QStringLiteral("xdg-open"), {target});
}

bool Shell::StartProgram(const QString& program, const QStringList& arguments)
{
    if (program.isEmpty())
        return false;
    return Launch(program, arguments);
}

// Returns the launcher in use before, so that a caller can put it back.
Shell::Launcher Shell::SetLauncher(Launcher launcher)
{
    Launcher previous = std::move(currentLauncher());
    currentLauncher() = std::move(launcher);
    return previous;
}

bool Shell::StartDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool Shell::Launch(const QString& program, const QStringList& arguments)
{
    const Launcher& launcher = currentLauncher();
    return launcher ? launcher(program, arguments) : StartDetached(program, arguments);
}
