#include "webinfo/WebInfoWork.h"

#include <QUrl>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

void LowerWorkerPriority()
{
#ifdef Q_OS_LINUX
    // On Linux a nice value belongs to a thread, so only this one drops.
    setpriority(PRIO_PROCESS, id_t(gettid()), 10);
#endif
}

bool IsWebLink(const QString& link)
{
    const QString scheme = QUrl(link.trimmed()).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString TrimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}
