/*
 * Resolves the user's base folders by the XDG rules: an absolute path in the variable wins,
 * otherwise a default applies, below the home folder for the single ones.
 */
#include "platform/UserFolders.h"

#include <QDir>

namespace {

// The rules ignore a relative value as if it were unset.
QString absoluteVariable(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : QString();
}

} // namespace

QString UserFolders::Home()
{
    return QDir::homePath();
}

QString UserFolders::ConfigHome()
{
    const QString v = absoluteVariable("XDG_CONFIG_HOME");
    return v.isEmpty() ? Home() + QStringLiteral("/.config") : v;
}

QString UserFolders::DataHome()
{
    const QString v = absoluteVariable("XDG_DATA_HOME");
    return v.isEmpty() ? Home() + QStringLiteral("/.local/share") : v;
}

QStringList UserFolders::DataDirs()
{
    QStringList dirs;
    // Order is kept and the first of equal entries stays; "/usr/share/:/usr/share" gives one
    // entry, since both are compared after cleaning.
    for (const QString& d : qEnvironmentVariable("XDG_DATA_DIRS").split(':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(d) && !dirs.contains(QDir::cleanPath(d)))
            dirs << QDir::cleanPath(d);
    // The defaults also apply when the variable held nothing but relative paths.
    if (dirs.isEmpty())
        dirs << QStringLiteral("/usr/local/share") << QStringLiteral("/usr/share");
    return dirs;
}
