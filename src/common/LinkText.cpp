#include "common/LinkText.h"

namespace {

bool isMargin(QChar c)
{
    return c.isSpace() || c.unicode() < 0x20;
}

} // namespace

QString TrimmedLink(const QString& link)
{
    qsizetype begin = 0;
    qsizetype end = link.size();
    while (begin < end && isMargin(link[begin]))
        ++begin;
    while (end > begin && isMargin(link[end - 1]))
        --end;
    // A link without margins keeps sharing its text.
    return begin == 0 && end == link.size() ? link : link.mid(begin, end - begin);
}
