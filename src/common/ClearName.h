#pragma once

#include <QString>

// The file-name form of a text: drops the first "www.", "http://" and "https://", replaces
// control characters and the characters file systems refuse by `replacement`, trims the
// blanks and cuts the result to 260 characters.
QString ClearName(const QString& text, QChar replacement);
