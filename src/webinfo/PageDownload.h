#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class HttpClient;

// A downloaded page: its bytes and the Windows code page they are in (65001 for UTF-8).
// Empty bytes mean nothing usable was downloaded.
struct PageBytes
{
    QByteArray bytes;
    int codePage = -1;

    bool isEmpty() const { return bytes.isEmpty(); }
};

// The most bytes of a page that are kept, as received and after unpacking.
constexpr qsizetype kPageLimit = 2 * 1024 * 1024;

// Downloads a page with GET through the worker's client: follows up to seven redirects (301,
// 302, 307, and a 404 that names a target) below the given depth, unpacks a gzip body and
// finds the page's code page, where a meta declaration in the page wins over the header.
// Callers pass depth 0. Sets the client to keep bodies up to kPageLimit and to read them.
// Never throws; every failure gives an empty result.
PageBytes GetHTML(HttpClient& client, const QString& URL, int depth = 0);

// The charset parameter of the last Content-Type header, lower-cased and without quotes, or
// "utf-8" when there is none.
QString GetCharset(const QStringList& headers);
// True when the body's only content coding (Content-Encoding) is gzip.
bool IsGZip(const QStringList& headers);
// The value of the Location header, trimmed (one slash dropped of a value ending in two), or
// an empty string. Content-Location is a different header and does not count.
QString GetRedirectURL(const QStringList& headers);
// The index of the first header line whose field name is `text` (compared without regard to
// case), or -1.
int FoundLocationStrNum(const QStringList& headers, const QString& text);
// A redirect target as an absolute URL: `target` resolved against the URL that was requested,
// as a browser does (relative paths, "../", "//host/path" and "/path" included).
QString ResolveRedirect(const QString& requestURL, const QString& target);
// The link with "http://" put in front unless it already names http or https (in any case).
QString HTTPCheck(const QString& URL);
