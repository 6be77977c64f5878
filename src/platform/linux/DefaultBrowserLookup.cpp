#include "platform/DefaultBrowserLookup.h"

#include "platform/DesktopEntry.h"
#include "platform/UserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// The desktop tools answer at once; a hung one must not hold up the program's start.
constexpr int kToolTimeoutMs = 5000;

bool isPlainDesktopName(const QString& name)
{
    return name.endsWith(QStringLiteral(".desktop")) && name.size() > 8 && !name.contains('/') &&
           !name.startsWith('.') && !name.contains(QChar(0));
}

// An executable named on the Exec line: a full path as it stands, a bare name through PATH.
QString resolveProgram(const QString& program)
{
    if (program.contains('/')) {
        const QFileInfo info(program);
        return info.isAbsolute() && info.isFile() && info.isExecutable() ? program : QString();
    }
    return QStandardPaths::findExecutable(program);
}

} // namespace

std::optional<DefaultBrowserLookup::Command> DefaultBrowserLookup::desktopBrowser()
{
    const QString name = DefaultBrowserDesktopName();
    return name.isEmpty() ? std::nullopt : Resolve(name);
}

QString DefaultBrowserLookup::DefaultBrowserDesktopName()
{
    QString name = AskTool(QStringLiteral("xdg-settings"),
                           {QStringLiteral("get"), QStringLiteral("default-web-browser")});
    if (!isPlainDesktopName(name))
        name = AskTool(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                                    QStringLiteral("x-scheme-handler/http")});
    return isPlainDesktopName(name) ? name : QString();
}

QString DefaultBrowserLookup::AskTool(const QString& program, const QStringList& arguments)
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return QString();
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        process.waitForFinished(kToolTimeoutMs);
        return QString();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    // The answer is the first line; some versions add an explanation below it.
    return QString::fromUtf8(process.readAllStandardOutput()).section('\n', 0, 0).trimmed();
}

QStringList DefaultBrowserLookup::ApplicationFolders()
{
    QStringList folders{UserFolders::DataHome() + QStringLiteral("/applications")};
    for (const QString& d : UserFolders::DataDirs())
        folders << d + QStringLiteral("/applications");
    folders.removeDuplicates();
    return folders;
}

QString DefaultBrowserLookup::FindDesktopFile(const QString& desktopName)
{
    if (!isPlainDesktopName(desktopName))
        return QString();
    // "kde4-konqbrowser.desktop" may live as kde4/konqbrowser.desktop.
    QStringList relatives{desktopName};
    QString nested = desktopName;
    for (qsizetype dash = nested.indexOf('-'); dash > 0; dash = nested.indexOf('-', dash + 1)) {
        nested[dash] = '/';
        relatives << nested;
    }
    for (const QString& folder : ApplicationFolders())
        for (const QString& rel : relatives) {
            const QString candidate = folder + '/' + rel;
            if (QFileInfo(candidate).isFile())
                return candidate;
        }
    return QString();
}

std::optional<DefaultBrowserLookup::Command> DefaultBrowserLookup::Resolve(const QString& desktopName)
{
    const QString file = FindDesktopFile(desktopName);
    if (file.isEmpty())
        return std::nullopt;
    const DesktopEntry entry(file);
    // A hidden entry counts as deleted and hides the same name in later folders.
    if (entry.IsEmpty() || entry.BoolValue(QStringLiteral("Hidden"), false))
        return std::nullopt;
    const auto args = DesktopEntry::SplitExec(entry.Value(QStringLiteral("Exec")));
    if (!args)
        return std::nullopt;
    const QString program = resolveProgram(args->first());
    if (program.isEmpty())
        return std::nullopt;
    return Command{program, args->mid(1), file};
}
