#pragma once

#include <QString>

class HttpClient;

// Asks the server of `url` (cut before its first '#') for the page and answers the status
// code, or -1 when no response came. Only the headers are read. A 404 that names a next
// target is followed, at most 8 requests in all; a chain longer than that answers -1.
int GetResponseCode(HttpClient& client, const QString& url);

// The check code stored for a status: 0 dead (404), 1 working (200 to 207, 226),
// 3 redirected (300 to 307), 2 failed (anything else, and -1).
qint16 CheckCodeOfStatus(int status);

// Whether a check code counts as a success of the link check.
inline bool CheckCodeWorks(qint16 code)
{
    return code == 1 || code == 3;
}
