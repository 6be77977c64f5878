#pragma once

#include <QString>
#include <QStringList>

// The one word splitter of searches and tags. Separators are 8-bit characters; a
// character above code 255 is never a separator, whatever `separators` holds.

// Blank and comma: the separators of every search and of tag words.
QString SearchSeparators();

// Appends the non-empty words of `text` to `words`, in order (repeats stay repeated).
void GetWord(const QString& text, const QString& separators, QStringList& words);
QStringList GetWord(const QString& text, const QString& separators = SearchSeparators());
// The number of words GetWord finds.
int CountWords(const QString& text, const QString& separators = SearchSeparators());
// From `start` on, skips separators and gives the start and length of the next word;
// false when no word is left. The next call starts at start + length.
bool WordScan(const QString& text, qsizetype& start, qsizetype& length,
              const QString& separators = SearchSeparators());
