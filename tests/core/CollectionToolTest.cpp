// pvtool: looking into collection files without changing them.
#include "CollectionFileFixture.h"
#include "FaultyMedium.h"
#include "ToolRun.h"
#include "TreePersistenceFixture.h"

#include "store/FieldEncoding.h"
#include "store/FieldKeys.h"
#include "store/Password.h"
#include "store/crypto/Encode.h"
#include "store/crypto/PasswordVerifier.h"
#include "tools/pvtool/CollectionTool.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTextStream>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace TreeFixture;

namespace {

// A file that cannot be opened gives an empty digest, so a missing file compares equal before and
// after. Whether it was created needs a check of its own.
QByteArray digest(const QString& fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

// What the program shows: Work (with a bookmark and a folder), a loose bookmark, a
// folder in the Trash, and two rows shown nowhere.
void writeSample(const QString& file, const QString& key = QString())
{
    CreateCurrentLayoutFile(file);
    SQLiteDatabase db(file);
    // Only links depend on the key; names, tags, comments and counts are stored plain in both
    // variants, which is why info can count without a password.
    auto link = [&key](const QString& plain) { return key.isEmpty() ? plain : Encrypt(plain, key); };
    if (!key.isEmpty())
        SetVerifier(db, MakePasswordVerifier(key, 1000));
    // The modified date is the stored form of 0.0, a date not set, and must come out as an empty
    // column.
    InsertRow(db, {{"id", 1},
                   {"name", "Work"},
                   {"folder", 1},
                   {"parent", 0},
                   {"deleted", 0},
                   {"dateadded", 1486737425},
                   {"datemodified", -2209161600LL}});
    // The tab in the name and the line break in the comment would split the output line if they
    // were not escaped. The check date is the stored form of -1.0, never checked, and is shown
    // empty too.
    InsertRow(db, {{"id", 2},
                   {"name", "Site\tone"},
                   {"folder", 0},
                   {"parent", 1},
                   {"deleted", 0},
                   {"link", link("http://site.example/")},
                   {"tag", "a, b"},
                   {"comment", "two\nlines"},
                   {"dateadded", 1486737425},
                   {"lastvisit", 1486737426},
                   {"datecheck", -2209248000LL},
                   {"hits", 12},
                   {"position", 1}});
    // Sub has the higher id but the lower position, 0 against 1, and the tree is expected to list
    // it before the bookmark.
    InsertRow(db,
              {{"id", 3}, {"name", "Sub"}, {"folder", 1}, {"parent", 1}, {"deleted", 0}, {"position", 0}});
    InsertRow(db, {{"id", 4},
                   {"name", "Loose"},
                   {"folder", 0},
                   {"parent", 0},
                   {"deleted", 0},
                   {"link", link("http://loose/")},
                   {"hits", 30}});
    InsertRow(db, {{"id", 5}, {"name", "Old"}, {"folder", 1}, {"parent", 0}, {"deleted", -1}});
    // The highest hit count lies in the Trash on purpose: 99 here against 30 for Loose shows that
    // the maximum covers deleted entries as well.
    InsertRow(db, {{"id", 6},
                   {"name", "gone"},
                   {"folder", 0},
                   {"parent", 5},
                   {"deleted", -1},
                   {"link", link("http://gone/")},
                   {"hits", 99}});
    // These are the two rows shown nowhere: a folder value that is neither 0 nor 1, and below it a
    // parent that does not exist.
    InsertRow(db, {{"id", 7}, {"name", "odd"}, {"folder", 3}, {"parent", 0}, {"deleted", 0}});
    InsertRow(db, {{"id", 8}, {"name", "orphan"}, {"folder", 0}, {"parent", 77}, {"deleted", 0}});
}

} // namespace

class CollectionToolTest : public TempProgramDirectory
{
protected:
    void SetUp() override
    {
        // The base class goes first, since path() and the sample file rely on the directory it
        // prepares.
        TempProgramDirectory::SetUp();
        file = path("sample.pvdb");
        writeSample(file);
    }
    QString file;
};

TEST_F(CollectionToolTest, InfoCountsWhatTheProgramShows)
{
    const TRun r = run({"info", file});
    EXPECT_EQ(r.code, teOk) << r.err.toStdString();
    // Every row is counted once: 2 folders (Work, Sub), 2 bookmarks, 2 entries in the Trash and 2
    // hidden rows make the 8 rows.
    EXPECT_EQ(r.out, "folders: 2\n"
                     "bookmarks: 2\n"
                     "trash: 2\n"
                     "max visit count: 99\n"
                     "columns: 25\n"
                     "rows: 8\n"
                     "hidden rows: 2\n"
                     "password: no\n");
    EXPECT_TRUE(r.err.isEmpty());
}

TEST_F(CollectionToolTest, TreeListsEveryEntryInTheProgramsOrder)
{
    const TRun r = run({"tree", file});
    ASSERT_EQ(r.code, teOk) << r.err.toStdString();
    // The stored clock readings, whatever the zone of the machine.
    const QString added = "2017-02-10T14:37:05";
    const QString visited = "2017-02-10T14:37:06";
    // The columns are path, kind, name, link, tags, comment, then the dates added, modified,
    // visited and checked, and last the hits. Unset dates and zero hits leave their column empty
    // but keep its tab, so every line has eleven columns.
    const QStringList expected = {
        "Bookmarks\\\tfolder\tWork\t\t\t\t" + added + "\t\t\t\t",
        "Bookmarks\\Work\\\tfolder\tSub\t\t\t\t\t\t\t\t",
        "Bookmarks\\Work\\\tbookmark\tSite\\tone\thttp://site.example/\ta, b\ttwo\\nlines\t" + added +
            "\t\t" + visited + "\t\t12",
        "Bookmarks\\\tbookmark\tLoose\thttp://loose/\t\t\t\t\t\t\t30",
        "Trash\\\tfolder\tOld\t\t\t\t\t\t\t\t",
        "Trash\\Old\\\tbookmark\tgone\thttp://gone/\t\t\t\t\t\t\t99",
    };
    // Only the part after the last line break is dropped here; a line of an almost empty entry
    // still holds its tabs.
    EXPECT_EQ(r.out.split('\n', Qt::SkipEmptyParts), expected);
}

TEST_F(CollectionToolTest, FilesItCannotReadEndWithOneLineAndNonZero)
{
    writeFile("garbage.pvdb", QByteArray(2048, 'g'));
    {
        // A sound SQLite file that lacks the expected tables. The block closes the database before
        // its digest is taken.
        SQLiteDatabase db(path("notables.pvdb"));
        db.ExecSQL("CREATE TABLE Other (x)");
    }
    for (const QString& name : {path("garbage.pvdb"), path("missing.pvdb"), path("notables.pvdb")}) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray before = digest(name);
        for (const char* command : {"info", "tree"}) {
            const TRun r = run({command, name});
            EXPECT_EQ(r.code, teUnreadable);
            // Nothing may reach the standard output on failure, and the message must be exactly
            // one line: a single line break, at its end.
            EXPECT_TRUE(r.out.isEmpty());
            EXPECT_TRUE(r.err.startsWith("pvtool: cannot read \"" + name + "\": ")) << r.err.toStdString();
            EXPECT_EQ(r.err.count('\n'), 1);
            EXPECT_TRUE(r.err.endsWith('\n'));
        }
        EXPECT_EQ(digest(name), before);
    }
    // SQLite creates a missing file when opened in its default mode, so looking into a file must
    // not use that mode.
    EXPECT_FALSE(QFileInfo::exists(path("missing.pvdb")));
}

// A writer killed in the middle of a transaction leaves a hot journal beside the file; until
// it is rolled back no reader may read the file.
TEST_F(CollectionToolTest, AFileLeftMidWriteIsReadAsItsLastCommitLeftIt)
{
    // Taken before the crash, this output is what the rolled back file has to give again.
    const TRun before = run({"tree", file});
    ASSERT_EQ(before.code, teOk);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child opens its own connection after the fork, because SQLite connections must not
        // be carried across one. The 2000 rows of 500 characters, about 1 MB, overflow the tiny
        // cache and force unfinished pages into the file. SIGKILL then ends the child with no
        // destructor run, so nothing is committed or rolled back.
        SQLiteDatabase writer(file);
        // A cache of one page writes changed pages into the file before the commit.
        writer.ExecSQL("PRAGMA journal_mode=DELETE; PRAGMA cache_size=1; BEGIN;"
                       "UPDATE DataTable SET name = 'half written', link = NULL;"
                       "INSERT INTO DataTable (name, folder, parent, deleted) "
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                       "SELECT hex(zeroblob(250)), 0, 0, 0 FROM n");
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Without a child killed in mid-transaction and its journal left behind, the rest of the test
    // would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_TRUE(QFileInfo::exists(file + "-journal"));

    {
        // Where the journal cannot be rolled back the file is refused with the way out.
        FaultyMedium medium;
        // The protection lasts only for this block, as the runs after it must be able to write in
        // order to roll the journal back.
        medium.ProtectFile(file);
        const TRun refused = run({"info", file});
        EXPECT_EQ(refused.code, teUnreadable);
        EXPECT_TRUE(refused.err.contains("open it once with write access")) << refused.err.toStdString();
    }
    // The first run does the rolling back and the second finds a settled file; neither may say
    // anything about it.
    for (const char* command : {"info", "tree"}) {
        SCOPED_TRACE(command);
        const TRun r = run({command, file});
        EXPECT_EQ(r.code, teOk) << r.err.toStdString();
        EXPECT_EQ(r.err, "");
    }
    // Equal output shows that no half written name or added row survived; SQLite deletes the
    // journal once it has been rolled back.
    EXPECT_EQ(run({"tree", file}).out, before.out);
    EXPECT_FALSE(QFileInfo::exists(file + "-journal"));
}

// A run killed half way leaves its scratch folder, which may hold a copy of a browser's
// history; the next start of the tool removes it, and only it.
TEST_F(CollectionToolTest, TheToolRemovesWhatAKilledRunLeftInTheTemporaryFolder)
{
    const QString program = QStringLiteral(PVTOOL_PATH);
    if (!QFileInfo::exists(program))
        GTEST_SKIP() << "pvtool is not built: " << program.toStdString();
    // A child that exits at once and has been waited for supplies a process id that no longer
    // belongs to a running process.
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const QString temporary = path("tmp");
    const QString stale = QString("pvtool-%1-a1B2c3").arg(ended);
    // The test's own id belongs to a live process, so this folder must survive although its name
    // has the same form as the stale one.
    const QString running = QString("pvtool-%1-a1B2c3").arg(::getpid());
    // The stale folder is nested, so its removal has to go down into it. The last name carries no
    // process id and therefore must be left alone.
    for (const QString& folder : {stale + "/BACKUP/places-copy-1-x", running, QString("pvtool-kept")})
        QDir().mkpath(temporary + '/' + folder);
    writeFile("tmp/" + stale + "/BACKUP/places-copy-1-x/places.sqlite", "history");
    writeFile("Mine.html", "<DL><p>\n<DT><A HREF=\"http://a.example/\">A</A>\n</DL><p>\n");

    QProcess process;
    // TMPDIR is changed only for the started program; the test process keeps its own environment.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TMPDIR", temporary);
    process.setProcessEnvironment(environment);
    process.start(program, {"import", path("Mine.html"), "--into", path("copy.pvdb")});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), teOk) << process.readAllStandardError().toStdString();
    // The list must match exactly, so the scratch folder of this very import has to be gone too.
    // Entries come sorted by name, which puts the digits of the running id before "kept".
    EXPECT_EQ(QDir(temporary).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({running, "pvtool-kept"}));
}

TEST_F(CollectionToolTest, WrongUseShowsTheCommands)
{
    // In turn: no command, an unknown one, a command without its file, and one argument too many.
    for (const QStringList& arguments : {QStringList{}, QStringList{"frob", file}, QStringList{"info"},
                                         QStringList{"info", file, "extra"}}) {
        const TRun r = run(arguments);
        EXPECT_EQ(r.code, teUsage);
        EXPECT_TRUE(r.err.contains("usage: pvtool COMMAND FILE"));
        EXPECT_TRUE(r.err.contains("info") && r.err.contains("tree"));
    }
    // Asked for, the usage text is a result and goes to the standard output with teOk; after wrong
    // use it goes to the error output.
    const TRun help = run({"help"});
    EXPECT_EQ(help.code, teOk);
    EXPECT_TRUE(help.out.contains("usage"));
}

// A file without the password table has no password: it is read like any other.
TEST_F(CollectionToolTest, AnOlderFileIsReadAsItIsAndNeverUpgraded)
{
    // Both older layouts have 19 columns where the current one has 25; the second also lacks the
    // DataInfo table.
    for (const bool withDataInfo : {true, false}) {
        SCOPED_TRACE(withDataInfo ? "with DataInfo" : "without DataInfo");
        const QString old = path(withDataInfo ? "old.pvdb" : "oldest.pvdb");
        CollectionFixture::CreateNineteenColumnFile(old, withDataInfo);
        CollectionFixture::InsertOldRows(old);
        const QByteArray before = digest(old);
        const TRun info = run({"info", old});
        EXPECT_EQ(info.code, teOk) << info.err.toStdString();
        EXPECT_TRUE(info.out.contains("columns: 19\n"));
        EXPECT_TRUE(info.out.contains("folders: 1\nbookmarks: 1\n"));
        EXPECT_TRUE(info.out.contains("password: no\n"));
        const TRun tree = run({"tree", old});
        EXPECT_EQ(tree.code, teOk) << tree.err.toStdString();
        EXPECT_TRUE(tree.out.contains("Bookmarks\\Work\\\tbookmark\tExample\thttp://example.com/"));
        // The digest catches any write at all, while the column count names the likeliest one, an
        // upgrade of the table.
        EXPECT_EQ(digest(old), before);
        EXPECT_EQ(CollectionFixture::ColumnNames(old).size(), 19);
    }
}

TEST_F(CollectionToolTest, AProtectedFileNeedsItsPasswordForTheLinks)
{
    const QString key = PasswordKeyMaterial("pw");
    const QString locked = path("locked.pvdb");
    writeSample(locked, key);

    // The tree prints links and so needs the password. With none given and no prompt set, the run
    // ends before any output.
    const TRun refused = run({"tree", locked});
    EXPECT_EQ(refused.code, teProtected);
    EXPECT_EQ(refused.err, "pvtool: \"" + locked + "\": protected\n");
    EXPECT_TRUE(refused.out.isEmpty());

    const TRun info = run({"info", locked}); // counts need no link
    EXPECT_EQ(info.code, teOk);
    EXPECT_TRUE(info.out.contains("password: yes"));

    writeFile("wrong.txt", "x\n");
    const TRun wrong = run({"tree", locked, "--password-file", path("wrong.txt")});
    EXPECT_EQ(wrong.code, teProtected);
    EXPECT_EQ(wrong.err, "pvtool: \"" + locked + "\": wrong password\n");

    // Only the first line counts, and its Windows line ending must not become part of the
    // password. The run below also puts the option before the command.
    writeFile("right.txt", "pw\r\nsecond line is not read\n");
    const TRun shown = run({"--password-file", path("right.txt"), "tree", locked});
    EXPECT_EQ(shown.code, teOk);
    EXPECT_EQ(shown.out, run({"tree", file}).out);

    // Typed at the prompt when no file is given.
    CollectionToolOptions typed;
    // The callback takes the place of the prompt, so the test needs no terminal.
    typed.PromptPassword = [](const QString&) { return std::optional<QString>("pw"); };
    EXPECT_EQ(run({"tree", locked}, typed).out, shown.out);

    // Never from the command line itself.
    const TRun inline_ = run({"tree", locked, "--password=pw"});
    // The right password is refused as wrong use all the same, and no link may slip out.
    EXPECT_EQ(inline_.code, teUsage);
    EXPECT_FALSE(inline_.out.contains("site.example"));
}

TEST_F(CollectionToolTest, LoginsAreShownDecipheredWithTheFieldKeysOfTheProgram)
{
    const QString withLogins = path("logins.pvdb");
    writeSample(withLogins);
    {
        // Row 4 is the loose bookmark. The block closes the database before the tool opens the
        // file.
        SQLiteDatabase db(withLogins);
        db.Prepare("UPDATE DataTable SET login = ?1, password = ?2 WHERE id = 4")
            .BindText(1, EncodeLogin("ann"))
            .BindText(2, EncodePasswordField("s3cret"))
            .Execute();
    }
    // With --logins the login and the password follow as the last two columns, so the pair stands
    // right before the line break.
    const TRun plain = run({"tree", withLogins, "--logins"});
    EXPECT_EQ(plain.code, teOk);
    EXPECT_TRUE(plain.out.contains("\tann\ts3cret\n")) << plain.out.toStdString();
    EXPECT_FALSE(run({"tree", withLogins}).out.contains("ann"));

    // A program folder with other field keys cannot read them: empty fields, one message.
    writeFile("other/settings.ini", "[SECURITY]\nLOGINKEY=other\nPASSWORDKEY=keys\n");
    const TRun other = run({"tree", withLogins, "--logins", "--program-dir", path("other")});
    EXPECT_EQ(other.code, teOk);
    EXPECT_FALSE(other.out.contains("ann"));
    // The two are the login and the password of the one row that has them. Fields that cannot be
    // read do not fail the run.
    EXPECT_EQ(other.err, "pvtool: 2 logins or passwords could not be deciphered\n");
}

// With a collection password, a copy of the file whose verifier row is cleared opens
// without a question but shows no login and no password; the password shows them.
TEST_F(CollectionToolTest, LoginsAreSealedByTheCollectionPassword)
{
    const QString sealed = path("sealed.pvdb");
    writeSample(sealed);
    {
        // The fields are written first and the password is set afterwards, so SetNewPassword has
        // to seal logins that are already in the rows.
        PasswordState passwords;
        passwords.SetVerifierIterations(1000);
        SQLiteDatabase db(sealed);
        db.Prepare("UPDATE DataTable SET login = ?1, password = ?2 WHERE id = 4")
            .BindText(1, EncodeLogin("ann"))
            .BindText(2, EncodePasswordField("s3cret"))
            .Execute();
        ASSERT_TRUE(passwords.SetNewPassword(&db, "pw", "pw").Accepted);
    }
    // The copy is made after the block above has closed the database, so it holds everything
    // written there.
    const QString stripped = path("stripped.pvdb");
    ASSERT_TRUE(QFile::copy(sealed, stripped));
    {
        SQLiteDatabase db(stripped);
        db.ExecSQL("UPDATE DataInfo SET data = '' WHERE name = 'Info'");
    }
    const TRun open = run({"tree", stripped, "--logins"});
    EXPECT_EQ(open.code, teOk);
    EXPECT_FALSE(open.out.contains("ann") || open.out.contains("s3cret")) << open.out.toStdString();
    // Clearing the verifier removes the question but not the sealing: both fields count as
    // unreadable, although the program's field keys are the right ones.
    EXPECT_EQ(open.err, "pvtool: 2 logins or passwords could not be deciphered\n");

    writeFile("right.txt", "pw\n");
    const TRun shown = run({"--password-file", path("right.txt"), "tree", sealed, "--logins"});
    EXPECT_EQ(shown.code, teOk);
    EXPECT_TRUE(shown.out.contains("\tann\ts3cret\n")) << shown.out.toStdString();
}

TEST_F(CollectionToolTest, TheBuiltProgramRunsTheSameCommands)
{
    const QString program = QStringLiteral(PVTOOL_PATH);
    if (!QFileInfo::exists(program))
        GTEST_SKIP() << "pvtool is not built: " << program.toStdString();
    QProcess process;
    process.start(program, {"info", file});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), teOk);
    // The output of the separate process must match that of run() byte for byte, which ties the
    // other tests to the built program.
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()), run({"info", file}).out);

    process.start(program, {"tree", path("missing.pvdb")});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), teUnreadable);
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).startsWith("pvtool: cannot read"));
}
