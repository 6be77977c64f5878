#include "platform/Autostart.h"

#include "platform/DesktopEntry.h"
#include "platform/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QString Autostart::EntryFileName()
{
    return UserFolders::ConfigHome() + QStringLiteral("/autostart/Pinvault.desktop");
}

bool Autostart::IsEnabled()
{
    const DesktopEntry entry(EntryFileName());
    return !entry.IsEmpty() && !entry.BoolValue(QStringLiteral("Hidden"), false) &&
           entry.BoolValue(QStringLiteral("X-GNOME-Autostart-enabled"), true);
}

QString Autostart::Program()
{
    const auto args = DesktopEntry::SplitExec(DesktopEntry(EntryFileName()).Value(QStringLiteral("Exec")));
    return args ? args->first() : QString();
}

bool Autostart::SetEnabled(bool enabled, const QString& programPath)
{
    const QString file = EntryFileName();
    if (!enabled)
        return !QFileInfo::exists(file) || QFile::remove(file);
    if (programPath.isEmpty() || !QDir().mkpath(QFileInfo(file).path()))
        return false;
    const QString exec = DesktopEntry::BuildExec({QFileInfo(programPath).absoluteFilePath()});
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=Pinvault\nExec=") +
                         DesktopEntry::EscapeValue(exec) +
                         QStringLiteral("\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(text.toUtf8());
    return f.commit();
}
