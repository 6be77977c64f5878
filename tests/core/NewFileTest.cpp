// Files made under a name that must not exist: built aside, then linked into place.
#include "TempProgramDirectory.h"

#include "platform/NewFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Hidden entries are listed so that a leftover work folder cannot go unnoticed. QDir::System is
// needed for the dangling link of the second test, which entryList() otherwise leaves out.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Returns void because ASSERT_TRUE needs that. A failure here ends only this helper, and the
// calling test goes on.
void write(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class NewFileTest : public TempProgramDirectory
{
protected:
    void SetUp() override
    {
        TempProgramDirectory::SetUp();
        // An own folder holds nothing but what NewFile and the test put there, so its listing can
        // be compared whole. The target is only a name at this point.
        folder = path("made");
        QDir().mkpath(folder);
        target = folder + "/c.pvdb";
    }
    QString folder;
    QString target;
};

} // namespace

// The inner block matters: the listing after it is taken once the NewFile is destroyed and has
// cleared its work away.
TEST_F(NewFileTest, TheBuiltFileAppearsWholeUnderItsNameAndNothingElseStays)
{
    {
        NewFile file(target);
        ASSERT_TRUE(file.IsValid());
        write(file.WorkName(), "whole");
        // A database builder may leave such a file beside its work file. It must neither be
        // published nor stay.
        write(file.WorkName() + "-journal", "left by the builder");
        EXPECT_FALSE(QFileInfo::exists(target));
        QString error;
        ASSERT_TRUE(file.Publish(error)) << error.toStdString();
    }
    EXPECT_EQ(readFile("made/c.pvdb"), "whole");
    EXPECT_EQ(entriesOf(folder), QStringList{"c.pvdb"});
}

// Whatever took the name meanwhile stays as it is, and what was built goes.
TEST_F(NewFileTest, ANameTakenMeanwhileIsNeverReplaced)
{
    // Each taker makes something under the target name, and `kept` tells whether it is still the
    // same thing. "the other's" has 11 bytes, while "mine" would have 4. For the dangling link
    // exists() is false, because it follows the link, so an existence test alone would call the
    // name free.
    const struct
    {
        const char* what;
        void (*take)(const QString& target);
        bool (*kept)(const QFileInfo& target);
    } takers[] = {
        {"file", [](const QString& target) { write(target, "the other's"); },
         [](const QFileInfo& target) { return target.isFile() && target.size() == 11; }},
        {"dangling link", [](const QString& target) { QFile::link("/nowhere/at/all", target); },
         [](const QFileInfo& target) { return target.isSymLink() && !target.exists(); }},
        {"folder", [](const QString& target) { QDir().mkpath(target); },
         [](const QFileInfo& target) { return target.isDir(); }},
    };
    for (const auto& taker : takers) {
        SCOPED_TRACE(taker.what);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        {
            NewFile file(target);
            ASSERT_TRUE(file.IsValid());
            write(file.WorkName(), "mine");
            // Happens between the construction of NewFile and Publish(), the gap in which another
            // program could take the name.
            taker.take(target);
            QString error;
            EXPECT_FALSE(file.Publish(error));
            EXPECT_EQ(error, "another file took its name meanwhile");
        }
        EXPECT_EQ(entriesOf(folder), QStringList{"c.pvdb"});
        EXPECT_TRUE(taker.kept(QFileInfo(target)));
    }
}

TEST_F(NewFileTest, NoWorkFolderWhereNoFolderIs)
{
    NewFile file(path("no/such/folder/c.pvdb"));
    EXPECT_FALSE(file.IsValid());
    // Missing parent folders are not created on the way, not even the first one.
    EXPECT_FALSE(QFileInfo::exists(path("no")));
}
