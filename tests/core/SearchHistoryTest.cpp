// "search.txt": the search box's history.
#include "TempProgramDirectory.h"

#include "search/SearchHistory.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

void writeFile(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

using SearchHistoryTest = TempProgramDirectory;

TEST_F(SearchHistoryTest, EntriesAreKeptSortedOnceEachWithoutCase)
{
    SearchHistory history;
    EXPECT_TRUE(history.Add("  news "));
    EXPECT_TRUE(history.Add("Apple"));
    EXPECT_FALSE(history.Add("NEWS"));
    EXPECT_FALSE(history.Add("   "));
    EXPECT_TRUE(history.Add("zebra"));
    EXPECT_EQ(history.Entries(), QStringList({"Apple", "news", "zebra"}));
    EXPECT_TRUE(history.Remove("apple"));
    EXPECT_FALSE(history.Remove("apple"));
    EXPECT_EQ(history.Entries(), QStringList({"news", "zebra"}));
}

TEST_F(SearchHistoryTest, TheFileIsUtf8WithOrWithoutAByteOrderMark)
{
    const QString file = path("search.txt");
    const QString text = QStringLiteral("caf\u00e9 \u4e2d\u6587");
    for (const QByteArray& head : {QByteArray(), QByteArray("\xEF\xBB\xBF")}) {
        writeFile(file, head + text.toUtf8() + "\r\n\r\nplain\nlast");
        SearchHistory history;
        ASSERT_TRUE(history.Load(file));
        EXPECT_EQ(history.Entries(), QStringList({text, "last", "plain"}));
    }
    SearchHistory history;
    ASSERT_TRUE(history.Load(file));
    ASSERT_TRUE(history.Save(file));
    SearchHistory again;
    ASSERT_TRUE(again.Load(file));
    EXPECT_EQ(again.Entries(), history.Entries());
    EXPECT_TRUE(SearchHistory().Load(path("missing.txt")));
}

TEST_F(SearchHistoryTest, TheFileIsReplacedWholeAndNeverWrittenInPlace)
{
    const QString file = path("search.txt");
    writeFile(file, "old\n");
    // A second name of the same file keeps what the file held: a save that wrote into the
    // file itself would change it, one that renames a new file over it does not.
    const QString second = path("second-name.txt");
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(second).constData()), 0);
    SearchHistory history;
    history.Add("new");
    ASSERT_TRUE(history.Save(file));
    SearchHistory loaded;
    ASSERT_TRUE(loaded.Load(file));
    EXPECT_EQ(loaded.Entries(), QStringList{"new"});
    ASSERT_TRUE(loaded.Load(second));
    EXPECT_EQ(loaded.Entries(), QStringList{"old"});
    EXPECT_EQ(QDir(path("")).entryList({"search.txt*"}, QDir::Files), QStringList{"search.txt"});
    // A place that cannot hold the file is a failure.
    EXPECT_FALSE(history.Save(path("missing-folder/search.txt")));
}
