/*
 * Gives a process a temporary folder of its own, named after its process id and removed with the
 * object. RemoveStale clears folders left behind by processes that ended without running the
 * destructor.
 */
#include "platform/ProcessFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {

bool processRuns(qint64 pid)
{
    // A process of another user answers EPERM: it runs all the same.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace

ProcessFolder::ProcessFolder(const QString& parent, const QString& prefix)
{
    QByteArray pattern =
        QFile::encodeName(QStringLiteral("%1/%2-%3-XXXXXX").arg(parent, prefix).arg(::getpid()));
    // mkdtemp fills in the X's in place; on failure fPath stays empty.
    if (::mkdtemp(pattern.data()))
        fPath = QFile::decodeName(pattern);
}

ProcessFolder::~ProcessFolder()
{
    if (IsValid())
        QDir(fPath).removeRecursively();
}

void ProcessFolder::RemoveStale(const QString& parent, const QString& prefix)
{
    // Must match the names the constructor builds.
    const QRegularExpression shape(
        QStringLiteral("^%1-(\\d+)-[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(prefix)));
    const QFileInfoList folders =
        QDir(parent).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& folder : folders) {
        const QRegularExpressionMatch match = shape.match(folder.fileName());
        if (!match.hasMatch() || folder.isSymLink() || folder.ownerId() != ::getuid() ||
            processRuns(match.captured(1).toLongLong()))
            continue;
        QDir(folder.absoluteFilePath()).removeRecursively();
    }
}
