#pragma once

#include <QByteArray>
#include <QString>

// Character sets of downloaded pages are named by Windows code page numbers (65001 is UTF-8).

// The code page of a charset name, by the registered names of the Windows code page
// identifiers (compared without regard to case, first row wins); -1 for an unknown name.
int GetNumberCodePage(const QString& name);

// The text of bytes in a code page. Bytes that are not valid in it become U+FFFD; a code page
// this system has no converter for is read as UTF-8.
QString DecodeCodePage(const QByteArray& bytes, int codePage);
