/*
 * Splits text into words at separator characters. WordScan finds one word from a given position,
 * and the list and count functions repeat it, so they agree on what a word is.
 */
#include "search/WordSplit.h"

namespace {

bool isSeparator(QChar c, const QString& separators)
{
    return c.unicode() <= 255 && separators.contains(c);
}

} // namespace

QString SearchSeparators()
{
    return QStringLiteral(" ,");
}

bool WordScan(const QString& text, qsizetype& start, qsizetype& length, const QString& separators)
{
    // The caller's start must be from 0 to text.size(). For "a, b" the words found are (0, 1) and
    // (3, 1); from 4 on the answer is false.
    qsizetype i = start;
    const qsizetype end = text.size();
    while (i < end && isSeparator(text[i], separators))
        ++i;
    if (i == end) {
        start = end;
        length = 0;
        return false;
    }
    qsizetype j = i;
    while (j < end && !isSeparator(text[j], separators))
        ++j;
    start = i;
    length = j - i;
    return true;
}

void GetWord(const QString& text, const QString& separators, QStringList& words)
{
    qsizetype start = 0, length = 0;
    while (WordScan(text, start, length, separators)) {
        words.append(text.mid(start, length));
        // Moving past the word is the caller's task; without it the same word would be found
        // again.
        start += length;
    }
}

QStringList GetWord(const QString& text, const QString& separators)
{
    QStringList words;
    GetWord(text, separators, words);
    return words;
}

int CountWords(const QString& text, const QString& separators)
{
    int count = 0;
    qsizetype start = 0, length = 0;
    while (WordScan(text, start, length, separators)) {
        ++count;
        start += length;
    }
    return count;
}
