#pragma once

#include <QString>
#include <QStringList>

#include <vector>

struct TreeNode;
class CategoryTree;

// The lower-cased texts of each bookmark that searches, duplicates and the tag and domain
// lists compare, made once per record and kept by node id. An entry keeps the texts it was
// made from, sharing their memory with the record; a record whose text was replaced no
// longer shares it, so a stale entry is seen in constant time and made again, and no
// writer of records has to announce its edits.
class SearchIndex
{
public:
    // Parts of an entry, each made the first time an answer reads it: a text search then
    // leaves its texts side by side in memory, which a scan of all of them reads fastest.
    enum Part : quint8
    {
        pText = 1, // Text
        pTags = 2, // TagLower, TagWords, TagWordsLower
        pLink = 4  // Domain, DomainLower, LinkKey
    };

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
        quint8 Made = 0; // the parts made
    };

    // The entry of a bookmark node (one with a record) with at least `parts` made; an entry
    // whose record's texts changed is made again.
    const TEntry& Entry(const TreeNode* node, quint8 parts = pText | pTags | pLink);
    // Forgets every entry once the ids they span outnumber the tree's nodes twice (the tree
    // never gives an id again, so freed nodes leave gaps); the live ones are made again when
    // next read.
    void Sweep(const CategoryTree& tree);
    void Clear();

    // The duplicate key of a link: lower case, "/" appended when missing; empty stays empty.
    static QString LinkKey(const QString& link);

private:
    TEntry& slot(quint64 id);

    // Entries by node id from fBase on: an index, not a hash, so reading the entries of a
    // whole tree costs no probing.
    std::vector<TEntry> fEntries;
    quint64 fBase = 0;
};
