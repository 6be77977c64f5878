/*
 * Builds a throwaway folder tree for a test and points both the environment and the program's
 * global folder settings into it. SetUp checks the temporary folder first, since the later paths
 * derive from it, and TearDown resets globals that would otherwise carry over into the next test
 * in the same process. The file helpers resolve relative names against the program folder and take
 * absolute names as they are.
 */
#include "TempProgramDirectory.h"

#include "common/Globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void IsolateUserFolders(const QString& root)
{
    const QString home = root + QStringLiteral("/home");
    QDir().mkpath(home + QStringLiteral("/.config"));
    QDir().mkpath(home + QStringLiteral("/.local/share"));
    QDir().mkpath(home + QStringLiteral("/.cache"));
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toUtf8());
    const QString runtime = root + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    // The XDG specification demands a runtime folder that only its owner can access, whereas
    // mkpath leaves the mode to the umask.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
}

void TempProgramDirectory::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    QDir().mkpath(dir.path() + QStringLiteral("/program"));
    IsolateUserFolders(dir.path());
    InitProgramFolders(dir.path() + QStringLiteral("/program"));
    SetCollectionFolders(QString());
}

void TempProgramDirectory::TearDown()
{
    UseRelativePath = false;
    ProgramDirectoryRelative.clear();
    FullPathToRelativePathParent.clear();
    maxvisitcount = 0;
    partvisitcount = 0;
}

QString TempProgramDirectory::path(const QString& name) const
{
    // No separator is inserted, so ProgramDirectory has to end with one.
    return ProgramDirectory + name;
}

void TempProgramDirectory::writeFile(const QString& name, const QByteArray& bytes) const
{
    const QString full = QFileInfo(name).isAbsolute() ? name : path(name);
    QDir().mkpath(QFileInfo(full).path());
    QFile f(full);
    // A failed assertion leaves only this method; the calling test goes on unless it checks for
    // fatal failures.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << full.toStdString();
    f.write(bytes);
}

QByteArray TempProgramDirectory::readFile(const QString& name) const
{
    QFile f(QFileInfo(name).isAbsolute() ? name : path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
