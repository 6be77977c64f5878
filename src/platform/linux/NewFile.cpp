#include "platform/NewFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// What SQLite may leave beside a database it wrote.
constexpr const char* WorkFileSuffixes[] = {"", "-journal", "-wal", "-shm"};

bool noHardLinks(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == EXDEV || error == EMLINK;
}

QString reason(int error)
{
    return error == EEXIST ? QStringLiteral("another file took its name meanwhile")
                           : QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

NewFile::NewFile(const QString& fileName) : fFileName(fileName)
{
    const QFileInfo info(fileName);
    // A hidden folder beside the name, so that the file can be linked into place and the
    // journal SQLite keeps while building stays inside it.
    QByteArray pattern = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                           QStringLiteral(".new-XXXXXX"));
    if (!::mkdtemp(pattern.data()))
        return;
    fFolder = QFile::decodeName(pattern);
    fWorkName = fFolder + QLatin1Char('/') + info.fileName();
    fFolderIdentity = fileIdentity(fFolder);
}

NewFile::~NewFile()
{
    RemoveWorkFolder();
}

bool NewFile::Publish(QString& error)
{
    const QByteArray from = QFile::encodeName(fWorkName);
    const QByteArray to = QFile::encodeName(fFileName);
    if (::link(from.constData(), to.constData()) == 0)
        return true;
    // Media without hard links (FAT) may still rename without replacing.
    if (noHardLinks(errno) &&
        ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    error = reason(errno);
    return false;
}

void NewFile::RemoveWorkFolder() const
{
    if (!IsValid() || fileIdentity(fFolder) != fFolderIdentity)
        return;
    // Only the names this object and SQLite gave; the published file keeps its other link.
    for (const char* suffix : WorkFileSuffixes)
        QFile::remove(fWorkName + QLatin1String(suffix));
    QDir().rmdir(fFolder);
}
