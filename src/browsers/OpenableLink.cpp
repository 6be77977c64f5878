#include "browsers/OpenableLink.h"

#include "common/LinkText.h"
#include "settings/ProgramSettings.h"

#include <QRegularExpression>

namespace {

// ASCII only: a sign of another script whose lower case is "k" names no scheme.
bool isScheme(const QString& text)
{
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z][A-Za-z0-9+.-]*")));
    return form.match(text).hasMatch();
}

// The scheme of `link` in lower case; empty when it names none.
QString schemeOf(const QString& link)
{
    const qsizetype colon = link.indexOf(QLatin1Char(':'));
    const QString scheme = link.left(colon);
    return colon > 0 && isScheme(scheme) ? scheme.toLower() : QString();
}

} // namespace

QStringList OpenableSchemes()
{
    QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"),
                        QStringLiteral("file")};
    const QString added =
        LoadOneOptionString(QStringLiteral("OPTIONS"), QStringLiteral("LINKSCHEMES"), QString());
    for (const QString& entry : added.split(QLatin1Char(','))) {
        const QString scheme = entry.trimmed();
        if (isScheme(scheme) && !schemes.contains(scheme.toLower()))
            schemes << scheme.toLower();
    }
    return schemes;
}

std::optional<QString> OpenableLink(const QString& link)
{
    const QString trimmed = TrimmedLink(link);
    const QString scheme = schemeOf(trimmed);
    if (scheme.isEmpty() || !OpenableSchemes().contains(scheme))
        return std::nullopt;
    return trimmed;
}
