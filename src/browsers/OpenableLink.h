#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The schemes of the links browsers are handed, in lower case: http, https, ftp and file,
// then those the key LINKSCHEMES of section OPTIONS in "settings.ini" adds, separated by
// commas ("mailto, gopher"; an entry that is no scheme is left out). A collection file may
// come from anyone, so any other link (javascript:, data:, a path) is not opened.
QStringList OpenableSchemes();

// `link` as a browser gets it: TrimmedLink of it, when its scheme is one of
// OpenableSchemes(); nothing otherwise. A scheme begins with a letter, so no link handed
// over reads as an option.
std::optional<QString> OpenableLink(const QString& link);
