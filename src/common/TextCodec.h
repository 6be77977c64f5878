#pragma once

#include <QByteArray>
#include <QString>

// Decodes the bytes of a text file written by hand or by older copies of the program:
// UTF-16 little-endian with a byte-order mark, UTF-8 with or without a mark, and any
// other bytes as Windows-1252.
QString DecodeTextFile(const QByteArray& bytes);

// Windows-1252 to Unicode; bytes 0x80-0x9F that code page leaves unassigned map to
// the C1 control of the same value.
QString DecodeWindows1252(const QByteArray& bytes);

// The longest prefix of `text` whose UTF-8 form takes at most `bytes` bytes, never
// splitting a character or a surrogate pair. One pass without allocating per character,
// so that a host of hundreds of thousands of characters costs no more than reading it.
QString Utf8Prefix(const QString& text, qsizetype bytes);
