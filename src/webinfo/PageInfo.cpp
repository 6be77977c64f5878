/*
 * Gets a title, keywords or description out of a page: GetPageInfo() downloads the bytes and
 * decodes them with the code page found for them, and FindPageInfo() searches the resulting text.
 */
#include "webinfo/PageInfo.h"

#include "webinfo/CodePages.h"
#include "webinfo/HTMLDecode.h"
#include "webinfo/PageDownload.h"
#include "webinfo/WebInfoWork.h"

#include <QRegularExpression>

namespace {

const QRegularExpression& expressionOf(WebInfoKind kind)
{
    constexpr auto options =
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"), options);
    // In both meta patterns name has to come before content, and group 3 holds the content.
    static const QRegularExpression keywords(
        QStringLiteral("<meta(.*?)name=\"keywords\"(.*?)content=\"(.*?)\"(.*?)>"), options);
    static const QRegularExpression description(
        QStringLiteral("<meta(.*?)name=\"description\"(.*?)content=\"(.*?)\"(.*?)>"), options);
    return kind == WebInfoKind::Title ? title : kind == WebInfoKind::Keywords ? keywords : description;
}

} // namespace

QString FindPageInfo(WebInfoKind kind, const QString& page)
{
    // expressionOf() answers the description pattern for any kind it doesn't name, so other kinds
    // must be stopped here.
    if (kind != WebInfoKind::Title && kind != WebInfoKind::Keywords && kind != WebInfoKind::Description)
        return QString();
    const QRegularExpressionMatch match = expressionOf(kind).match(page);
    if (!match.hasMatch())
        return QString();
    // Only the title has its entities decoded and blanks trimmed.
    if (kind == WebInfoKind::Title)
        return TrimBlanks(DecodeHTML(match.captured(1)));
    return match.captured(3);
}

QString GetPageInfo(HttpClient& client, WebInfoKind kind, const QString& link)
{
    // Checked before the download, so a link of another kind costs no request.
    if (!IsWebLink(link))
        return QString();
    const PageBytes page = GetHTML(client, link);
    if (page.isEmpty())
        return QString();
    return FindPageInfo(kind, DecodeCodePage(page.bytes, page.codePage));
}
