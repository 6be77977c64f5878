#pragma once

#include <QString>

// A link as the collection stores it: without the white space (what QString::trimmed
// drops) and the C0 control characters around it. Bookmark files and other programs
// hand links over with such margins, and some browsers drop them before they read an
// argument, so " --x" would reach them as an option.
QString TrimmedLink(const QString& link);
