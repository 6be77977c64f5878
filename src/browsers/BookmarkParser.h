#pragma once

#include <QByteArray>
#include <QString>

#include <deque>
#include <vector>

// Reads Netscape bookmark files, the HTML lists every browser imports and exports: a
// folder is a heading followed by a nested list, a bookmark is a link, a description
// follows in a definition item.

enum class HtmlEntryType : int
{
    btUnknown = 0,
    btFolder,
    btUrl,
    btSeparator
};

// Where the next text of the file goes.
enum class TextMode : int
{
    tmNone = 0,
    tmName,
    tmDescription
};

// One parsed entry; the dates are the attribute texts as they stand in the file.
struct HtmlBookmark
{
    QString Name;
    QString URL;
    QString Description;
    QString AddDate;
    QString LastModified;
    QString LastVisited;
    HtmlEntryType BookMarkType = HtmlEntryType::btUnknown;
    bool Folded = false;
};

// The parsed entries as a tree kept in one array: files nest lists far deeper than any
// call stack would allow, so nothing here or in its readers recurses.
class HtmlBookmarkTree
{
public:
    struct Entry
    {
        HtmlBookmark Data;
        int Parent = -1;
        std::vector<int> Children;
    };

    void Clear();
    // Adds an entry as the last child of `parent` (-1: the top level); returns its index.
    int Add(int parent, HtmlBookmark data);
    const Entry& Item(int index) const { return fItems[size_t(index)]; }
    Entry& Item(int index) { return fItems[size_t(index)]; }
    const std::vector<int>& TopLevel() const { return fTopLevel; }
    int Count() const { return int(fItems.size()); }

private:
    std::deque<Entry> fItems; // grows without moving what it holds
    std::vector<int> fTopLevel;
};

// The state machine that turns the tags of a bookmark file into the entry tree.
class BookmarkParser
{
public:
    // How a parse ended.
    enum class TOutcome
    {
        Complete,   // the outermost list was closed
        Unfinished, // the file ended before its outermost list did
        NoList,     // the file holds no bookmark list
        Unreadable  // the file could not be opened or read
    };

    // Larger files are not read: parsing takes several times their size in memory. An
    // export of a million bookmarks takes about 200 MB.
    static constexpr qint64 MaxFileSize = qint64(256) * 1024 * 1024;

    // Fills BookMarkTree from the file; on Unreadable, Error says why.
    TOutcome ParseBookMarkFile(const QString& FileName);
    // The same for the bytes of a file.
    TOutcome ParseBookMarkBytes(const QByteArray& bytes);

    bool Active() const { return fActive; }
    const HtmlBookmarkTree& BookMarkTree() const { return fBookMarkTree; }
    const QString& Error() const { return fError; }

private:
    bool fActive = false;
    HtmlBookmarkTree fBookMarkTree;
    QString fError;
};

// The text of a file: a byte-order mark decides, then a charset the file declares in its
// first kilobytes, then the program's guess for undeclared text files.
QString DecodeBookmarkFile(const QByteArray& bytes);
