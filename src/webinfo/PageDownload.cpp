/*
 * Fetches a page and works out which code page its bytes are in. GetHTML() wraps a request loop: a
 * 200 has its body unpacked and its code page determined, a redirect or a 404 with a Location
 * header leads to another request, and other statuses end with an empty result. The header helpers
 * work on the client's list of raw lines and keep no state, so the link check and the screenshot
 * renderer can share the redirect ones.
 */
#include "webinfo/PageDownload.h"

#include "webinfo/CodePages.h"
#include "webinfo/GZip.h"
#include "webinfo/HttpClient.h"

#include <QRegularExpression>
#include <QUrl>

#include <optional>

namespace {

constexpr int kMaxDepth = 8; // one call makes at most this many requests: seven redirects

// The field name of a header line and its value, or nothing for a line without a colon.
bool splitHeader(const QString& line, QStringView& name, QStringView& value)
{
    // A colon in first place leaves no field name, so such a line is refused as well.
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    name = QStringView(line).left(colon).trimmed();
    value = QStringView(line).mid(colon + 1).trimmed();
    return true;
}

// The view points into the text of line, which must outlive it; a line without a colon gives an
// empty view.
QStringView headerValue(const QString& line)
{
    QStringView name;
    QStringView value;
    splitHeader(line, name, value);
    return value;
}

QString unquoted(QStringView value)
{
    if (value.size() >= 2 && value.front() == QLatin1Char('"') && value.back() == QLatin1Char('"'))
        value = value.mid(1, value.size() - 2);
    return value.trimmed().toString();
}

// The charset a page declares for itself in a meta tag of the http-equiv form.
std::optional<QString> metaCharset(const QByteArray& body)
{
    // The greedy .+ runs across line ends to the end of the page and backs up from there, so of
    // several matching declarations the last one counts.
    static const QRegularExpression kMeta(
        QStringLiteral(R"(<meta.+content=["]text/html;.*?charset=([^"].*?)["].*?)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Latin-1 maps each byte to one character, so the body can be searched before its real
    // encoding is known.
    const QRegularExpressionMatch match = kMeta.match(QString::fromLatin1(body));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).trimmed();
}

int pageCodePage(const QStringList& headers, const QByteArray& body)
{
    int codePage = GetNumberCodePage(GetCharset(headers));
    // A declared charset that yields -1 still replaces the header's number, and the return line
    // then turns it into 65001.
    if (const std::optional<QString> declared = metaCharset(body)) {
        const int declaredCodePage = GetNumberCodePage(*declared);
        if (declaredCodePage != codePage)
            codePage = declaredCodePage;
    }
    return codePage == -1 ? 65001 : codePage;
}

// The body to use, unpacked when it is gzip; nothing when it claims gzip and is not.
std::optional<QByteArray> pageBody(const HttpClient& client)
{
    if (!IsGZip(client.Headers()))
        return client.Document();
    const std::optional<GUnzipped> unpacked = GUnzip(client.Document(), kPageLimit);
    // A stream that stops early is usable only when it was the limit that stopped it.
    if (!unpacked || (!unpacked->complete && !client.BodyCut()))
        return std::nullopt;
    return unpacked->bytes;
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 307;
}

PageBytes download(HttpClient& client, QString url, int depth)
{
    // Both settings persist in the client, and an earlier GetResponseCode() may have left it
    // reading headers only, so they are set anew for each download.
    client.SetBodyLimit(kPageLimit);
    client.SetHeadersOnly(false);
    // From depth 0 this allows eight requests, from depth 6 only two; a redirect in the last
    // answer is resolved but no longer requested.
    for (; depth < kMaxDepth; ++depth) {
        // Each request starts from a cleared client: no headers, body or cookies carried over.
        if (!client.HTTPMethod(QStringLiteral("GET"), url))
            return {};
        const int status = client.ResultCode();
        if (status == 200) {
            const std::optional<QByteArray> body = pageBody(client);
            if (!body)
                return {};
            // The code page is sought in the unpacked body, as a meta tag can't be found in gzip
            // bytes.
            return {*body, pageCodePage(client.Headers(), *body)};
        }
        if (!isRedirect(status) && status != 404)
            return {};
        const QString target = GetRedirectURL(client.Headers());
        if (target.isEmpty())
            return {};
        // Resolved against the address just requested, not the first one, so relative targets stay
        // right along a chain.
        url = ResolveRedirect(url, target);
    }
    return {};
}

} // namespace

PageBytes GetHTML(HttpClient& client, const QString& URL, int depth)
{
    // GetHTML() runs on worker threads, where an exception leaving the thread function would end
    // the program.
    try {
        return download(client, URL, depth);
    } catch (const std::exception&) {
        return {};
    }
}

QString GetCharset(const QStringList& headers)
{
    QString charset = QStringLiteral("utf-8");
    for (const QString& line : headers) {
        QStringView name;
        QStringView value;
        if (!splitHeader(line, name, value) || name.compare(QLatin1String("content-type"), Qt::CaseInsensitive) != 0)
            continue;
        // Starts over for each Content-Type line, so a later one without a charset also discards
        // what an earlier one named.
        charset = QStringLiteral("utf-8");
        const QList<QStringView> parameters = value.split(QLatin1Char(';'));
        // Part 0 is the media type itself: text/html; charset="UTF-8" is read from part 1 and
        // gives utf-8.
        for (qsizetype i = 1; i < parameters.size(); ++i) {
            const QStringView parameter = parameters.at(i).trimmed();
            const qsizetype equals = parameter.indexOf(QLatin1Char('='));
            if (equals > 0 &&
                parameter.left(equals).trimmed().compare(QLatin1String("charset"), Qt::CaseInsensitive) == 0) {
                const QString named = unquoted(parameter.mid(equals + 1).trimmed()).toLower();
                if (!named.isEmpty())
                    charset = named;
            }
        }
    }
    return charset;
}

bool IsGZip(const QStringList& headers)
{
    // Codings are gathered over all matching lines: "identity, gzip" leaves one and passes, "gzip,
    // br" leaves two and fails.
    QStringList codings;
    for (const QString& line : headers) {
        QStringView name;
        QStringView value;
        if (!splitHeader(line, name, value) || name.compare(QLatin1String("content-encoding"), Qt::CaseInsensitive) != 0)
            continue;
        for (const QStringView part : value.split(QLatin1Char(','))) {
            const QString coding = part.trimmed().toString().toLower();
            if (!coding.isEmpty() && coding != QLatin1String("identity"))
                codings.append(coding);
        }
    }
    return codings.size() == 1 && (codings.front() == QLatin1String("gzip") || codings.front() == QLatin1String("x-gzip"));
}

int FoundLocationStrNum(const QStringList& headers, const QString& text)
{
    for (qsizetype i = 0; i < headers.size(); ++i) {
        QStringView name;
        QStringView value;
        if (splitHeader(headers.at(i), name, value) && name.compare(text, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QString GetRedirectURL(const QStringList& headers)
{
    const int index = FoundLocationStrNum(headers, QStringLiteral("location"));
    if (index < 0)
        return QString();
    QString target = headerValue(headers.at(index)).toString();
    if (target.size() > 1 && target.endsWith(QLatin1String("//")))
        target.chop(1);
    return target;
}

QString ResolveRedirect(const QString& requestURL, const QString& target)
{
    return QUrl(requestURL).resolved(QUrl(target)).toString(QUrl::FullyEncoded);
}

QString HTTPCheck(const QString& URL)
{
    if (URL.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        URL.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return URL;
    return QStringLiteral("http://") + URL;
}
