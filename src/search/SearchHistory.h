#pragma once

#include <QString>
#include <QStringList>

// The search box's history, "search.txt": one entry per line, UTF-8. Entries are kept
// sorted and compared without letter case, as the box compares them.
class SearchHistory
{
public:
    const QStringList& Entries() const { return fEntries; }
    // False when `text` (trimmed) is blank or already there.
    bool Add(const QString& text);
    bool Remove(const QString& text);

    // Reads the file (a byte-order mark is skipped; blank lines are not entries); a missing
    // file is an empty history. False when it exists but cannot be read.
    bool Load(const QString& fileName);
    // Replaces the file through a temporary file and a rename; false when that failed.
    bool Save(const QString& fileName) const;

private:
    qsizetype indexOf(const QString& text) const;

    QStringList fEntries;
};
