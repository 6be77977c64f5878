#include "common/ClearName.h"

QString ClearName(const QString& text, QChar replacement)
{
    QString result = text;
    for (const QString& prefix :
         {QStringLiteral("www."), QStringLiteral("http://"), QStringLiteral("https://")}) {
        // Only a lower-case occurrence triggers the removal, which then takes the first
        // occurrence in any letter case.
        if (result.contains(prefix, Qt::CaseSensitive)) {
            const int p = result.indexOf(prefix, 0, Qt::CaseInsensitive);
            result.remove(p, prefix.size());
        }
    }
    static const QString refused = QStringLiteral("\"*/:<>?\\|");
    for (QChar& c : result)
        if (c.unicode() < 32 || refused.contains(c))
            c = replacement;
    if (!result.isEmpty())
        result = result.trimmed();
    return result.left(260);
}
