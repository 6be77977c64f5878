/*
 * Tests whether a tag can serve as a bare file name: "a.b" passes, "a/b" does not.
 */
#include "search/TagFileName.h"

bool IsTagFileName(const QString& tag)
{
    return !tag.isEmpty() && tag != QLatin1String(".") && tag != QLatin1String("..") &&
           !tag.contains(QLatin1Char('/')) && !tag.contains(QChar(0));
}
