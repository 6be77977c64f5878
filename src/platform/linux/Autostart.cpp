#include "platform/Autostart.h"

#include "platform/DesktopEntry.h"
#include "platform/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QString TAutostart::EntryFileName()
{
    return TUserFolders::ConfigHome() + QStringLiteral("/autostart/Pinvault.desktop");
}

bool TAutostart::IsEnabled()
{
    const TDesktopEntry entry(EntryFileName());
    return !entry.IsEmpty() && !entry.BoolValue(QStringLiteral("Hidden"), false) &&
           entry.BoolValue(QStringLiteral("X-GNOME-Autostart-enabled"), true);
}

QString TAutostart::Program()
{
    const auto args = TDesktopEntry::SplitExec(TDesktopEntry(EntryFileName()).Value(QStringLiteral("Exec")));
    return args ? args->first() : QString();
}

bool TAutostart::SetEnabled(bool enabled, const QString& programPath)
{
    const QString file = EntryFileName();
    if (!enabled)
        return !QFileInfo::exists(file) || QFile::remove(file);
    if (programPath.isEmpty() || !QDir().mkpath(QFileInfo(file).path()))
        return false;
    const QString exec = TDesktopEntry::BuildExec({QFileInfo(programPath).absoluteFilePath()});
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=Pinvault\nExec=") +
                         TDesktopEntry::EscapeValue(exec) +
                         QStringLiteral("\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(text.toUtf8());
    return f.commit();
}
