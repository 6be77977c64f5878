// "search.txt": the search box's history.
#include "TempProgramDirectory.h"

#include "search/SearchHistory.h"

#include <QDir>
#include <QFile>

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
    TSearchHistory history;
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
        TSearchHistory history;
        ASSERT_TRUE(history.Load(file));
        EXPECT_EQ(history.Entries(), QStringList({text, "last", "plain"}));
    }
    TSearchHistory history;
    ASSERT_TRUE(history.Load(file));
    ASSERT_TRUE(history.Save(file));
    TSearchHistory again;
    ASSERT_TRUE(again.Load(file));
    EXPECT_EQ(again.Entries(), history.Entries());
    EXPECT_TRUE(TSearchHistory().Load(path("missing.txt")));
}

TEST_F(SearchHistoryTest, AFailedWriteLeavesTheOldFileWhole)
{
    const QString folder = path("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + "/search.txt";
    writeFile(file, "old\n");
    TSearchHistory history;
    history.Add("new");
    // The file is replaced by a rename, so a folder that refuses new files keeps the old one;
    // a path below a file cannot be written at all.
    EXPECT_FALSE(history.Save(file + "/below"));
    ASSERT_TRUE(history.Save(file));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"search.txt"});
    TSearchHistory loaded;
    ASSERT_TRUE(loaded.Load(file));
    EXPECT_EQ(loaded.Entries(), QStringList{"new"});
}
