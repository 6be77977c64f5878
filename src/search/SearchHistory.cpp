/*
 * Keeps a list of search texts sorted and distinct without regard to letter case, and carries it
 * to and from a text file. Loading passes its lines through the same Add as a newly typed text, so
 * trimming, the refusal of repeats and the order hold whatever the file contains.
 */
#include "search/SearchHistory.h"

#include "common/TextCodec.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace {

bool lessNoCase(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

} // namespace

qsizetype SearchHistory::indexOf(const QString& text) const
{
    for (qsizetype i = 0; i < fEntries.size(); ++i)
        if (QString::compare(fEntries[i], text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool SearchHistory::Add(const QString& text)
{
    const QString entry = text.trimmed();
    if (entry.isEmpty() || indexOf(entry) >= 0)
        return false;
    // upper_bound needs the list already sorted by this same comparison, so entries must come in
    // through here.
    fEntries.insert(std::upper_bound(fEntries.begin(), fEntries.end(), entry, lessNoCase), entry);
    return true;
}

bool SearchHistory::Remove(const QString& text)
{
    const qsizetype i = indexOf(text.trimmed());
    if (i < 0)
        return false;
    fEntries.removeAt(i);
    return true;
}

bool SearchHistory::Load(const QString& fileName)
{
    fEntries.clear();
    QFile file(fileName);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Add's trimming also takes off the "\r" that Save puts before each "\n".
    for (const QString& line : DecodeTextFile(file.readAll()).split(QLatin1Char('\n')))
        Add(line);
    return true;
}

bool SearchHistory::Save(const QString& fileName) const
{
    QByteArray bytes;
    for (const QString& entry : fEntries)
        bytes += entry.toUtf8() + "\r\n";
    QSaveFile file(fileName);
    // Without commit the old file stays as it was.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}
