#pragma once

#include "webinfo/WebInfoKind.h"

#include <QString>

class HttpClient;

// The piece of a page's text a run of `kind` looks for: the title (entities decoded,
// trimmed), or the content of the keywords or description meta tag as it stands. The
// first match counts; empty when there is none. Other kinds find nothing.
QString FindPageInfo(WebInfoKind kind, const QString& page);

// Downloads `link` through the worker's client and finds its piece of `kind`; empty when
// the link is no web link, nothing could be downloaded or nothing was found.
QString GetPageInfo(HttpClient& client, WebInfoKind kind, const QString& link);
