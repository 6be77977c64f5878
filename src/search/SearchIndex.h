#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

struct TVirtualNode;
class TVirtualTree;

// The lower-cased texts of each bookmark that searches, duplicates and the tag and domain
// lists compare, made once per record and kept by node id. An entry keeps the texts it was
// made from, sharing their memory with the record; a record whose text was replaced no
// longer shares it, so a stale entry is seen in constant time and made again, and no
// writer of records has to announce its edits.
class TSearchIndex
{
public:
    struct TEntry
    {
        // The record's texts the entry was made from (shared, not copied).
        QString Name, Link, Comment, Tag;
        // Name, blank, link, "/", blank, comment, blank, tag: what the text search reads.
        QString Text;
        QString TagLower;
        QStringList TagWords;      // as written
        QStringList TagWordsLower; // the same, lower-cased
        QString Domain;            // the link's domain as written
        QString DomainLower;
        // The link lower-cased with a "/" at its end; empty for an empty link.
        QString LinkKey;
    };

    // The entry of a bookmark node (one with a record), made or renewed when needed.
    const TEntry& Entry(const TVirtualNode* node);
    // Forgets the entries of nodes the tree no longer has once they outnumber the live ones.
    void Sweep(const TVirtualTree& tree);
    void Clear() { fEntries.clear(); }
    int Size() const { return int(fEntries.size()); }

    // The duplicate key of a link: lower case, "/" appended when missing; empty stays empty.
    static QString LinkKey(const QString& link);

private:
    QHash<quint64, TEntry> fEntries;
};
