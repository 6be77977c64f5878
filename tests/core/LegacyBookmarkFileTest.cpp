// The program's old text bookmark file: the written bytes, reading it back into the tree,
// files of earlier versions, damaged and hostile files, and pvtool importing it.
#include "ToolRun.h"
#include "TreePersistenceFixture.h"

#include "browsers/StoreImport.h"
#include "common/DateTime.h"
#include "model/TreeHelpers.h"
#include "browsers/LegacyBookmarkFile.h"

#include <QFile>

using namespace TreeFixture;

namespace {

// Works on the tree and the browser controller of the base fixture. The clipboard capture folder
// is the usual source and destination here, because the program's own text file holds just such a
// capture.
class LegacyBookmarkFileTest : public TreePersistenceTest
{
protected:
    TreeNode* clipboard() const { return pv->clipboardCapture(); }
    int clipboardId() const { return pv->BrowserClipboardID(); }

    // Dates are given as seconds since 1970 and converted here, so negative values work too:
    // -86400 is one day before 1970. Nodes made with plain add() keep the unset date instead.
    TreeNode* bookmark(TreeNode* parent, const QString& name, const QString& link, qint64 added)
    {
        TreeNode* n = add(parent, name, false, link);
        NodeRecord(n)->SetDateAdded(Seconds1970ToDateTime(added));
        return n;
    }

    // Reads `bytes` (as a file) into a new folder of the collection root with the
    // clipboard's browser id.
    TreeNode* readBytes(const QByteArray& bytes, ImportResult* result = nullptr)
    {
        // The same file name and folder name are used on each call, so a test that calls this in a
        // loop deletes the returned folder before the next round.
        writeFile(QStringLiteral("in.txt"), bytes);
        TreeNode* target = add(root(), QStringLiteral("Target"), true);
        const ImportResult r =
            LoadPVBookmarks(tree.get(), target, path(QStringLiteral("in.txt")), clipboardId());
        // The import counts are handed over only when the caller asks for them; a null pointer is
        // the normal case.
        if (result)
            *result = r;
        return target;
    }
};

// One line per node below `top`: "-" per level, then the name, and for a bookmark its
// link and its creation date in seconds since 1970 ("unset" for 0.0).
QStringList Entries(const CategoryTree& tree, TreeNode* top)
{
    // Gives a tree as plain text that outlives its nodes, so a state from before a restart or a
    // second import can be compared with the one after it.
    QStringList out;
    const int base = tree.GetNodeLevel(top);
    // This is the first node after the whole subtree of `top`, or null when nothing follows. The
    // loop therefore tests both: n != end stops at a following sibling, the null test at the end
    // of the tree.
    TreeNode* end = tree.GetNextNoChild(top);
    for (TreeNode* n = tree.GetNext(top); n && n != end; n = tree.GetNext(n)) {
        const BookmarkRecord* r = NodeRecord(n);
        // The level counts from the children of `top`. With `top` on level 1, a child on level 2
        // gets 2 - 1 - 1 = 0 dashes and a grandchild gets one.
        QString line = QString(tree.GetNodeLevel(n) - base - 1, '-') + r->Name();
        // A folder line ends after the name. For a bookmark both bars are written even when the
        // link is empty, so a nameless entry without link and date reads "||unset".
        if (!r->Folder())
            line += '|' + r->Link() + '|' +
                    (r->DateAdded() == 0.0 ? QStringLiteral("unset")
                                           : QString::number(DateTimeToSeconds1970(r->DateAdded())));
        out << line;
    }
    return out;
}

QByteArray Utf16LittleEndian(const QString& text)
{
    // The low byte goes first: U+20AC becomes AC 20. No byte order mark is added; the caller puts
    // FF FE in front.
    QByteArray out;
    for (const QChar c : text)
        out.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return out;
}

} // namespace

// One folder with two bookmarks and one bookmark beside it are enough to show nesting and the
// closing [-] line. The dates cover a normal value, one before 1970 and one above 2147483647, the
// largest signed 32-bit number.
TEST_F(LegacyBookmarkFileTest, WritesTheDocumentedLinesAndReadsThemBackUnchanged)
{
    TreeNode* news = add(clipboard(), QStringLiteral("News"), true);
    bookmark(news, QStringLiteral("Paper"), QStringLiteral("http://paper.example/"), 1588748889);
    bookmark(news, QStringLiteral("Radio"), QStringLiteral("https://radio.example/a?b=c"), -86400);
    bookmark(clipboard(), QStringLiteral("Far"), QStringLiteral("http://far.example/"), 4102444800);
    // Taken as text before restart(), so that the later comparison needs none of the nodes made
    // above.
    const QStringList written = Entries(*tree, clipboard());

    ASSERT_TRUE(CreateOldBookmarkFile(tree.get(), clipboard(), path(QStringLiteral("Clipboard.clipbrd"))));
    // Compared byte for byte, since other readers of the format depend on the UTF-8 mark, the CR
    // LF ends and the blank line after each entry. The clipboard folder itself is not written: the
    // first entry is its child News, and [-] closes News so that Far lands one level higher.
    EXPECT_EQ(readFile(QStringLiteral("Clipboard.clipbrd")),
              QByteArray("\xEF\xBB\xBF"
                         "[[PINVAULT]]\r\n\r\n"
                         "[FOLDER]\r\nNAME=News\r\n\r\n"
                         "[URL]\r\nNAME=Paper\r\nLINK=http://paper.example/\r\nADDED=1588748889\r\n\r\n"
                         "[URL]\r\nNAME=Radio\r\nLINK=https://radio.example/a?b=c\r\nADDED=-86400\r\n\r\n"
                         "[-]\r\n\r\n"
                         "[URL]\r\nNAME=Far\r\nLINK=http://far.example/\r\nADDED=4102444800\r\n\r\n"));

    // The counts below need an empty clipboard. If the nodes were still there, the bookmarks would
    // be counted as duplicates, as the next test shows.
    restart();
    const ImportResult result =
        LoadPVBookmarks(tree.get(), clipboard(), path(QStringLiteral("Clipboard.clipbrd")), clipboardId());
    EXPECT_TRUE(result.Error.isEmpty());
    EXPECT_EQ(result.Folders, 1);
    EXPECT_EQ(result.Bookmarks, 3);
    // Two checks work together: the tree read back equals the tree that was written, and that tree
    // equals the literal lines, so a mistake in the shared listing cannot hide behind the first
    // comparison.
    EXPECT_EQ(Entries(*tree, clipboard()), written);
    EXPECT_EQ(written, QStringList({"News", "-Paper|http://paper.example/|1588748889",
                                    "-Radio|https://radio.example/a?b=c|-86400",
                                    "Far|http://far.example/|4102444800"}));
    // Folders show in the tree, bookmarks are hidden children; all belong to the clipboard.
    for (TreeNode* n = tree->GetNext(clipboard()); n && ParentOfNode(clipboard(), n);
         n = tree->GetNext(n)) {
        // For the folder News both sides are true, for the three bookmarks both are false.
        EXPECT_EQ(n->Visible, NodeRecord(n)->Folder()) << NodeRecord(n)->Name().toStdString();
        EXPECT_EQ(NodeRecord(n)->BrowserID(), 100);
    }
}

// The tree still holds everything the file names, so the folder is merged by name and each link is
// found in its own folder.
TEST_F(LegacyBookmarkFileTest, ReadingTheSameFileTwiceAddsNothing)
{
    TreeNode* folder = add(clipboard(), QStringLiteral("News"), true);
    bookmark(folder, QStringLiteral("Paper"), QStringLiteral("http://paper.example/"), 1);
    bookmark(clipboard(), QStringLiteral("Far"), QStringLiteral("http://far.example/"), 2);
    ASSERT_TRUE(CreateOldBookmarkFile(tree.get(), clipboard(), path(QStringLiteral("c.clipbrd"))));
    const QStringList before = Entries(*tree, clipboard());

    const ImportResult again =
        LoadPVBookmarks(tree.get(), clipboard(), path(QStringLiteral("c.clipbrd")), clipboardId());
    EXPECT_EQ(again.Folders, 0);
    EXPECT_EQ(again.Bookmarks, 0);
    // Only bookmarks count as duplicates. The file has three entries, but the merged folder News
    // is not among the 2.
    EXPECT_EQ(again.Duplicates, 2);
    EXPECT_EQ(Entries(*tree, clipboard()), before);
}

// Each case is a whole file and the tree it must give. Together they fix the reader's rules:
// header optional, unknown lines skipped, values trimmed, a broken entry kept with what was read
// so far, and [-] never climbing above the target.
TEST_F(LegacyBookmarkFileTest, ReadsFilesOfEveryKindTheWayTheyMean)
{
    // Two cases traced: "NAME= a b " loses its outer blanks but keeps the inner one, giving "a b",
    // and "ADDED= 7" still reads as 7. In the file cut short, the last line "LIN" is no complete
    // key, so b keeps an empty link and no date and prints as "--b||unset" inside the folders F
    // and G, which were never closed.
    const struct
    {
        const char* What;
        QByteArray Bytes;
        // Expected lines in the form the listing function above gives; an empty list means that
        // the file adds nothing.
        QStringList Entries;
    } cases[] = {
        {"no ADDED line: the date is not set",
         "[[PINVAULT]]\r\n[URL]\r\nNAME=a\r\nLINK=http://a.example/\r\n",
         {"a|http://a.example/|unset"}},
        {"an ADDED that is no number leaves the date unset",
         "[URL]\r\nNAME=a\r\nLINK=http://a.example/\r\nADDED=soon\r\n",
         {"a|http://a.example/|unset"}},
        {"dates before 1970 and beyond 32 bits",
         "[URL]\r\nNAME=old\r\nLINK=http://old.example/\r\nADDED=-2000000000\r\n"
         "[URL]\r\nNAME=new\r\nLINK=http://new.example/\r\nADDED=9000000000\r\n",
         {"old|http://old.example/|-2000000000", "new|http://new.example/|9000000000"}},
        {"the header of earlier files",
         "//Bookmarks\r\n\r\n[FOLDER]\r\nNAME=F\r\n[URL]\r\nNAME=a\r\nLINK=http://a.example/"
         "\r\nADDED=5\r\n[-]\r\n",
         {"F", "-a|http://a.example/|5"}},
        {"a text without entries", "just some words\r\nNAME=x\r\n", {}},
        {"an empty file", "", {}},
        {"unbalanced [-] at the top stays at the target",
         "[-]\r\n[-]\r\n[URL]\r\nNAME=a\r\nLINK=http://a.example/\r\n[FOLDER]\r\nNAME=F\r\n[-]\r\n[-]\r\n"
         "[URL]\r\nNAME=b\r\nLINK=http://b.example/\r\n",
         {"a|http://a.example/|unset", "F", "b|http://b.example/|unset"}},
        {"tabs, blanks, the CR of CR LF and controls around a link are trimmed; LF alone ends lines too",
         "\t[FOLDER] \r\n\tNAME=F\t\r\n  [URL]\nNAME= a b \t\nLINK=\t\x01http://a.example/\x02\r\n\tADDED= 7\r\n\t[-]\t\r\n",
         {"F", "-a b|http://a.example/|7"}},
        {"the last of a key wins; other keys are ignored",
         "[URL]\r\nNAME=first\r\nCOMMENT=old key\r\nNAME=second\r\nLINK=http://x.example/\r\n"
         "LINK=http://y.example/\r\nADDED=1\r\nADDED=2\r\n",
         {"second|http://y.example/|2"}},
        {"a file cut short in an entry and in an open folder",
         "[[PINVAULT]]\r\n[FOLDER]\r\nNAME=F\r\n[FOLDER]\r\nNAME=G\r\n[URL]\r\nNAME=a\r\nLINK=http://"
         "a.example/\r\n"
         "ADDED=3\r\n[URL]\r\nNAME=b\r\nLIN",
         {"F", "-G", "--a|http://a.example/|3", "--b||unset"}},
        {"a file cut short right after an entry line", "[URL]", {"||unset"}},
        {"folders of the same name merge in any letter case, links in one folder once",
         "[FOLDER]\r\nNAME=News\r\n[URL]\r\nNAME=a\r\nLINK=http://a.example/\r\n[-]\r\n"
         "[FOLDER]\r\nNAME=NEWS\r\n[URL]\r\nNAME=A again\r\nLINK=HTTP://A.example/\r\n"
         "[URL]\r\nNAME=b\r\nLINK=http://b.example/\r\n[-]\r\n",
         {"News", "-a|http://a.example/|unset", "-b|http://b.example/|unset"}},
    };
    // Each round reads into a new, empty folder, so the merging seen in a case comes from the
    // file's own repeated entries.
    for (const auto& c : cases) {
        TreeNode* target = readBytes(c.Bytes);
        EXPECT_EQ(Entries(*tree, target).join('\n'), c.Entries.join('\n')) << c.What;
        // Without this the next round would add a second folder named Target beside the one
        // already filled.
        tree->DeleteNode(target);
    }
}

// A folder entry is matched by name without regard to letter case, and here the only node with
// that name is a bookmark. Matching by name alone would hang a.example below it.
TEST_F(LegacyBookmarkFileTest, EntriesMergeOnlyIntoFoldersNeverUnderABookmark)
{
    TreeNode* target = add(root(), QStringLiteral("Target"), true);
    add(target, QStringLiteral("News"), false, QStringLiteral("http://news.example/"));
    writeFile(QStringLiteral("in.pvpb"),
              "[FOLDER]\r\nNAME=news\r\n[URL]\r\nNAME=a\r\nLINK=http://a.example/\r\n[-]\r\n");
    LoadPVBookmarks(tree.get(), target, path(QStringLiteral("in.pvpb")), clipboardId());
    // The bookmark keeps its place and its spelling "News"; the folder is added after it with the
    // spelling of the file, "news".
    EXPECT_EQ(Entries(*tree, target),
              QStringList({"News|http://news.example/|unset", "news", "-a|http://a.example/|unset"}));
    // The new folder shows in the tree: the bookmark was not taken for a folder.
    ASSERT_EQ(target->VisibleChildList().size(), 1u);
    EXPECT_EQ(NodeRecord(target->VisibleChildList().front())->Name(), "news");
}

// The name and the link carry each kind of line break along with lines that look like entries.
// Written unchanged, they would close folders and start new entries on reading.
TEST_F(LegacyBookmarkFileTest, NoNameOrLinkCanSplitALineOrStartAnEntry)
{
    // CR, LF and tab each turn into one blank, so "a\r\n[FOLDER]" comes back as "a  [FOLDER]" with
    // two blanks. The control character at the end leaves nothing behind, since the value is
    // trimmed.
    const QString name = QStringLiteral("a\r\n[FOLDER]\nNAME=evil\r[-]\tb\x01");
    // U+0085 is the Unicode "next line" control. It too must come out as a blank, because some
    // text readers end a line there.
    const QString link = QStringLiteral("http://x.example/\n[-]\n[URL]\u0085c");
    bookmark(clipboard(), name, link, 10);
    ASSERT_TRUE(CreateOldBookmarkFile(tree.get(), clipboard(), path(QStringLiteral("c.clipbrd"))));
    const QString text = QString::fromUtf8(readFile(QStringLiteral("c.clipbrd")));
    // As many CR LF pairs as LFs means that no LF stands alone. The next check adds that no CR
    // stands alone either, so each line break in the file belongs to the writer.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), text.count('\n'));
    EXPECT_EQ(text.count('\r'), text.count('\n'));
    // The header starts with a bracket as well but opens the file, with no line feed before it, so
    // it is not counted.
    EXPECT_EQ(text.count(QStringLiteral("\n[")), 1); // the one "[URL]" line
    EXPECT_FALSE(text.contains(QChar(0x85)));

    restart();
    LoadPVBookmarks(tree.get(), clipboard(), path(QStringLiteral("c.clipbrd")), clipboardId());
    // One single bookmark, with its date intact, shows that the bracketed words were read as text
    // and not as entries.
    EXPECT_EQ(Entries(*tree, clipboard()),
              QStringList({"a  [FOLDER] NAME=evil [-] b|http://x.example/ [-] [URL] c|10"}));
}

// The size limit is tested one byte above its value, and the refusal must come before anything is
// added to the tree.
TEST_F(LegacyBookmarkFileTest, AFileOver64MegabytesIsRefusedWithAMessage)
{
    {
        // The block closes the file before the import opens it by name.
        QFile big(path(QStringLiteral("big.pvpb")));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // The file starts with a valid entry, so the empty target below shows that not even the
        // beginning of an oversized file is imported.
        ASSERT_TRUE(big.write("[URL]\r\nNAME=a\r\nLINK=http://a.example/\r\n") > 0);
        ASSERT_TRUE(big.resize(LegacyBookmarkFileLimit + 1)); // sparse: no 64 MB written
    }
    TreeNode* target = add(root(), QStringLiteral("Target"), true);
    const ImportResult result =
        LoadPVBookmarks(tree.get(), target, path(QStringLiteral("big.pvpb")), clipboardId());
    EXPECT_TRUE(result.Error.contains(QStringLiteral("64 MB"))) << result.Error.toStdString();
    EXPECT_EQ(target->ChildCount(), 0);

    // A missing file is no error: there is simply nothing captured yet.
    const ImportResult missing =
        LoadPVBookmarks(tree.get(), target, path(QStringLiteral("none.clipbrd")), clipboardId());
    EXPECT_TRUE(missing.Error.isEmpty());
    EXPECT_EQ(target->ChildCount(), 0);
}

// The same name is stored in three encodings and must come out the same each time. A byte order
// mark decides first; without one, bytes that are valid UTF-8 are taken as UTF-8, and all others
// as Windows-1252.
TEST_F(LegacyBookmarkFileTest, TextWithoutAMarkIsUtf8WhenItCanBeElseWindows1252)
{
    // %1 is replaced byte by byte in a copy, because replace() changes the array it is called on
    // and the encoded bytes must not pass through a string conversion. In the second case E9 would
    // start a three-byte UTF-8 sequence, but a blank follows. That makes the text invalid as
    // UTF-8, and 80 is then read as the euro sign of Windows-1252.
    const QByteArray entry = "[URL]\r\nNAME=Caf%1\r\nLINK=http://a.example/\r\n";
    const struct
    {
        const char* What;
        QByteArray Bytes;
        QString Name;
    } cases[] = {
        {"UTF-8", QByteArray(entry).replace("%1", "\xC3\xA9 \xE2\x82\xAC"),
         QStringLiteral("Caf\u00E9 \u20AC")},
        {"Windows-1252", QByteArray(entry).replace("%1", "\xE9 \x80"), QStringLiteral("Caf\u00E9 \u20AC")},
        {"UTF-16 with its mark",
         QByteArray("\xFF\xFE") + Utf16LittleEndian(QStringLiteral("[URL]\r\nNAME=Caf\u00E9 \u20AC\r\n")),
         QStringLiteral("Caf\u00E9 \u20AC")},
    };
    for (const auto& c : cases) {
        TreeNode* target = readBytes(c.Bytes);
        // Checked with ASSERT because the next line takes the first child, which must exist. The
        // UTF-16 case has no LINK line and still makes a node.
        ASSERT_EQ(target->ChildCount(), 1) << c.What;
        EXPECT_EQ(NodeRecord(target->ChildList().front())->Name(), c.Name) << c.What;
        tree->DeleteNode(target);
    }
}

// Written whole; read back to the nesting cap, the deepest bookmark in the deepest folder.
TEST_F(LegacyBookmarkFileTest, FoldersTenThousandDeepAreWrittenAndReadBackToTheNestingCap)
{
    // Must stay above MaxImportDepth, otherwise nothing would be merged and the counts below would
    // not fit.
    const int depth = 10000;
    TreeNode* n = clipboard();
    // Builds one chain f0, f1 up to f9999, each folder the only child of the one before.
    for (int i = 0; i < depth; ++i)
        n = add(n, QStringLiteral("f%1").arg(i), true);
    bookmark(n, QStringLiteral("deep"), QStringLiteral("http://deep.example/"), 1);
    ASSERT_TRUE(CreateOldBookmarkFile(tree.get(), clipboard(), path(QStringLiteral("deep.pvpb"))));

    restart();
    const ImportResult result =
        LoadPVBookmarks(tree.get(), clipboard(), path(QStringLiteral("deep.pvpb")), clipboardId());
    // The folders f0 to f(MaxImportDepth - 1) are made. The deeper ones count as merged, and what
    // they hold goes into the last folder made, so the bookmark is not lost.
    EXPECT_EQ(result.Folders, MaxImportDepth);
    EXPECT_EQ(result.MergedFolders, depth - MaxImportDepth);
    EXPECT_EQ(result.Bookmarks, 1);
    TreeNode* deepest = clipboard();
    // Following the first child is enough, since the tree read back is a single chain. A loop is
    // used so that the depth costs no stack.
    while (!deepest->ChildList().empty())
        deepest = deepest->ChildList().front();
    EXPECT_EQ(NodeRecord(deepest)->Link(), "http://deep.example/");
    EXPECT_EQ(NodeRecord(deepest->Parent)->Name(), QStringLiteral("f%1").arg(MaxImportDepth - 1));
    // The folders take the levels 1 to MaxImportDepth below the clipboard, and the bookmark sits
    // one deeper.
    EXPECT_EQ(tree->GetNodeLevel(deepest) - tree->GetNodeLevel(clipboard()), MaxImportDepth + 1);
}

// A header at the start decides whatever the file is called. Without a header, both the extension
// and an entry line are needed, so an ordinary text file is not taken for bookmarks.
TEST_F(LegacyBookmarkFileTest, TheFormatIsKnownByItsHeaderOrByItsNameAndEntries)
{
    // Blank lines and blanks before the header are skipped; the extension plays no part.
    writeFile("saved.dat", "\r\n  [[PINVAULT]]\r\n");
    writeFile("older", "\xEF\xBB\xBF//Bookmarks\r\n");
    // Words before the first entry do no harm when the extension fits. links.text below has the
    // same entry but an extension that is not accepted.
    writeFile("links.txt", "some words\r\n\t[URL]\r\nLINK=http://a.example/\r\n");
    writeFile("links.PVPB", "[FOLDER]\r\nNAME=F\r\n");
    writeFile("links.text", "[URL]\r\nLINK=http://a.example/\r\n");
    // The header counts only as the first text of the file; here other words come before it.
    writeFile("late.dat", "some words\r\n[[PINVAULT]]\r\n");
    writeFile("notes.txt", "just some words");
    writeFile("empty.pvpb", "");
    // HTML is recognised by its content even under the .txt extension that the text format also
    // uses.
    writeFile("page.txt", "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p></DL><p>\n");
    const std::pair<const char*, StoreFormat> cases[] = {
        {"saved.dat", StoreFormat::LegacyText}, {"older", StoreFormat::LegacyText},
        {"links.txt", StoreFormat::LegacyText}, {"links.PVPB", StoreFormat::LegacyText},
        {"links.text", StoreFormat::Unknown},   {"late.dat", StoreFormat::Unknown},
        {"notes.txt", StoreFormat::Unknown},    {"empty.pvpb", StoreFormat::Unknown},
        {"page.txt", StoreFormat::Html},
    };
    for (const auto& [name, format] : cases)
        EXPECT_EQ(DetectStoreFormat(path(name)), format) << name;
}

// Runs the command line tool from import to listing, so the reader, the storing of rows and the
// printed counts are tested together.
TEST_F(LegacyBookmarkFileTest, PvtoolImportsTheTextFileIntoTheCollection)
{
    // The file name without its extension becomes the name of the folder that takes the entries,
    // "Old links".
    writeFile("Old links.pvpb",
              "[[PINVAULT]]\r\n\r\n[FOLDER]\r\nNAME=News\r\n\r\n"
              "[URL]\r\nNAME=Paper\r\nLINK=http://paper.example/\r\nADDED=1588748889\r\n\r\n"
              "[-]\r\n\r\n[URL]\r\nNAME=Top\r\nLINK=http://top.example/\r\n\r\n");
    const QString collection = path("c.pvdb");
    const TRun first = run({"import", path("Old links.pvpb"), "--into", collection});
    ASSERT_EQ(first.code, teOk) << first.err.toStdString();
    // The 2 folders are "Old links", made for the import itself, and News from the file.
    EXPECT_TRUE(
        first.out.endsWith("into \"Old links\": 2 folders and 2 bookmarks added, 0 duplicates skipped\n"))
        << first.out.toStdString();
    // The rows are in the file, with their dates.
    EXPECT_EQ(Count(collection, "folder = 0"), 2);
    // The second argument is an SQL condition on the stored rows. The date is kept in seconds
    // since 1970, the same number as in the file.
    EXPECT_EQ(Count(collection, "link = 'http://paper.example/' AND dateadded = 1588748889 AND folder = 0"),
              1);
    const TRun listing = run({"tree", collection});
    EXPECT_TRUE(listing.out.contains("Bookmarks\\Old links\\News\\\tbookmark\tPaper\thttp://paper.example/"))
        << listing.out.toStdString();

    // The second run finds the folder "Old links" of the first one and merges into it, so the row
    // count below stays at 2.
    const TRun again = run({"import", path("Old links.pvpb"), "--into", collection});
    EXPECT_EQ(again.code, teOk);
    EXPECT_TRUE(again.out.contains(": 0 folders and 0 bookmarks added, 2 duplicates skipped"))
        << again.out.toStdString();
    EXPECT_EQ(Count(collection, "folder = 0"), 2);

    // Too large a file is refused with the reason, and no collection file is left behind.
    {
        // This file starts with a valid header, so it is refused for its size and not for an
        // unknown format. The block closes it before the tool runs.
        QFile big(path("big.pvpb"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.write("[[PINVAULT]]\r\n") > 0);
        ASSERT_TRUE(big.resize(LegacyBookmarkFileLimit + 1));
    }
    const TRun big = run({"import", path("big.pvpb"), "--into", path("other.pvdb")});
    EXPECT_EQ(big.code, teUnreadable);
    EXPECT_TRUE(big.err.contains("64 MB")) << big.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("other.pvdb")));
}
