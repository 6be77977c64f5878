/*
 * Checks an Exec line in both directions. BuildExec quotes a program with its arguments and
 * EscapeValue escapes the result for the file; on the way back Value removes the file's escapes
 * before SplitExec removes the quoting and drops the field codes. The two layers have to come off
 * in the reverse order of writing. Groups, keys and boolean values are checked separately.
 */
#include "TempProgramDirectory.h"

#include "platform/DesktopEntry.h"

class DesktopEntryTest : public TempProgramDirectory
{
};

TEST_F(DesktopEntryTest, SplitsExecLinesAndDropsFieldCodes)
{
    // A field code that forms a whole argument takes the argument with it, while one inside an
    // argument leaves the rest: "--url=%u %i" gives just "--url=". A quoted empty string stays as
    // an argument of its own.
    const struct
    {
        QString exec;
        QStringList args;
    } cases[] = {
        {"firefox %u", {"firefox"}},
        {"/usr/bin/chromium --incognito %U", {"/usr/bin/chromium", "--incognito"}},
        {"\"/opt/My Browser/run\" --x %f", {"/opt/My Browser/run", "--x"}},
        {"prog \"a \\\"b\\\" \\$c \\`d\\` \\\\e\"", {"prog", "a \"b\" $c `d` \\e"}},
        {"prog 100%% \"50%%\"", {"prog", "100%", "50%"}},
        {"prog --url=%u %i %c %k", {"prog", "--url="}},
        {"  prog\t \"\"  ", {"prog", ""}},
    };
    for (const auto& c : cases) {
        const auto args = DesktopEntry::SplitExec(c.exec);
        ASSERT_TRUE(args.has_value()) << c.exec.toStdString();
        EXPECT_EQ(*args, c.args) << c.exec.toStdString();
    }
}

TEST_F(DesktopEntryTest, MalformedExecLinesGiveNothing)
{
    // "%u" leaves no argument at all once the code is dropped, and in the last line the program
    // name itself is empty.
    for (const QString exec : {"", "   ", "\"unterminated", "%u", "\"\" x"})
        EXPECT_FALSE(DesktopEntry::SplitExec(exec).has_value()) << exec.toStdString();
}

TEST_F(DesktopEntryTest, QuotedProgramsSurviveTheFileRoundTrip)
{
    // Each path written as an Exec value, stored, read back and split must come back whole.
    const QStringList paths = {
        "/opt/Pinvault/Pinvault",
        "/media/ann/MY STICK/Pinvault",
        "/tmp/a\"quote'single",
        "/tmp/back\\slash/$HOME/`id`/100%u/%%",
        "/tmp/semi;colon&amp|pipe>(x)*?#~",
        "/tmp/new\nline\ttab",
        " leading blank",
        "/tmp/Ünïcødé",
    };
    for (const QString& p : paths) {
        const QString value = DesktopEntry::EscapeValue(DesktopEntry::BuildExec({p, "--flag"}));
        // A raw line feed would end the entry early, so the path with one in it must be escaped
        // onto a single line.
        EXPECT_FALSE(value.contains('\n')) << p.toStdString();
        writeFile("e.desktop", ("[Other]\nExec=wrong\n[Desktop Entry]\nExec=" + value + "\n").toUtf8());
        const DesktopEntry entry(path("e.desktop"));
        const auto args = DesktopEntry::SplitExec(entry.Value("Exec"));
        ASSERT_TRUE(args.has_value()) << p.toStdString();
        EXPECT_EQ(*args, QStringList({p, "--flag"})) << p.toStdString();
    }
}

TEST_F(DesktopEntryTest, ALiteralBackslashIsWrittenAsFourAndPercentDoubled)
{
    // The two layers add up: quoting turns the one backslash into two, and escaping for the file
    // turns each of those into two again.
    EXPECT_EQ(DesktopEntry::EscapeValue(DesktopEntry::BuildExec({"/a\\b%c"})), "\"/a\\\\\\\\b%%c\"");
    EXPECT_EQ(DesktopEntry::BuildExec({"/x y/\"z\""}), "\"/x y/\\\"z\\\"\"");
}

TEST_F(DesktopEntryTest, ReadsOnlyItsGroupWithCaseSensitiveKeys)
{
    writeFile("f.desktop", "# comment\n[Desktop Action new]\nExec=other\n"
                           "[Desktop Entry]\nName=Web\nexec=lower\nExec=upper\nExec=second\nHidden=true\n"
                           "NoDisplay=maybe\n");
    const DesktopEntry entry(path("f.desktop"));
    EXPECT_EQ(entry.Value("Exec"), "upper");
    EXPECT_EQ(entry.Value("exec"), "lower");
    EXPECT_TRUE(entry.BoolValue("Hidden", false));
    // "maybe" is no boolean, so the default passed in comes back.
    EXPECT_TRUE(entry.BoolValue("NoDisplay", true));
    EXPECT_TRUE(DesktopEntry(path("missing.desktop")).IsEmpty());
}
