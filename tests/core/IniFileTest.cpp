/*
 * Checks IniFile against real files in the fixture's directory. A test writes raw bytes, opens an
 * IniFile on the path and compares what the readers return, or writes through the object and looks
 * at the disk afterwards. Failure shows as the caller's default or a false result.
 */
#include "TempProgramDirectory.h"

#include "common/INI.h"

#include <QFile>

class IniFileTest : public TempProgramDirectory
{
};

TEST_F(IniFileTest, NamesMatchRegardlessOfCaseAndMissingKeysGiveDefaults)
{
    // The value ends in a backslash right before the line break, which must not be taken as an
    // escape or a continued line.
    writeFile("a.ini", "[Program]\r\nSelected=\\Bookmarks\\\r\n\r\n[PATH]\r\nUseRelative=1\r\n");
    IniFile ini(path("a.ini"));
    EXPECT_EQ(ini.ReadString("PROGRAM", "SELECTED", "x"), "\\Bookmarks\\");
    EXPECT_TRUE(ini.ReadBool("path", "USERELATIVE", false));
    EXPECT_EQ(ini.ReadString("PROGRAM", "missing", "def"), "def");
    EXPECT_EQ(ini.ReadInteger("NOSECTION", "x", 42), 42);
    EXPECT_EQ(ini.ReadSections(), QStringList({"Program", "PATH"}));
}

TEST_F(IniFileTest, IntegersBooleansAndValuesOfTheWrongForm)
{
    writeFile("b.ini",
              "[S]\nDec=-12\nHex=0x1F\nColor=0xFF000008\nWord=abc\nEmpty=\nTrue=1\nZero=0\nQuoted=\"a b\"\n");
    IniFile ini(path("b.ini"));
    EXPECT_EQ(ini.ReadInteger("S", "Dec", 0), -12);
    EXPECT_EQ(ini.ReadInteger("S", "Hex", 0), 31);
    // 0xFF000008 is 4278190088, too big for a signed int, so the expected result is the same 32
    // bits read as signed: -16777208.
    EXPECT_EQ(ini.ReadInteger("S", "Color", 0), int(0xFF000008u));
    EXPECT_EQ(ini.ReadInteger("S", "Word", 7), 7);
    EXPECT_EQ(ini.ReadInteger("S", "Empty", 7), 7);
    EXPECT_TRUE(ini.ReadBool("S", "True", false));
    EXPECT_FALSE(ini.ReadBool("S", "Zero", true));
    EXPECT_TRUE(ini.ReadBool("S", "Word", true));
    EXPECT_EQ(ini.ReadString("S", "Quoted", ""), "a b");
}

TEST_F(IniFileTest, WritesReachTheDiskAtOnceAndKeepTheRestOfTheFile)
{
    writeFile("c.ini", "; comment\n[One]\nA=1\n\n[Two]\nB=2\n");
    IniFile ini(path("c.ini"));
    ASSERT_TRUE(ini.WriteInteger("one", "a", 5));
    ASSERT_TRUE(ini.WriteBool("ONE", "New", true));
    ASSERT_TRUE(ini.WriteString("Three", "C", "x=y"));
    // A second object sees the writes: nothing is cached.
    IniFile other(path("c.ini"));
    EXPECT_EQ(other.ReadInteger("One", "A", 0), 5);
    EXPECT_EQ(other.ReadString("One", "New", ""), "1");
    EXPECT_EQ(other.ReadString("Three", "C", ""), "x=y");
    EXPECT_EQ(other.ReadInteger("Two", "B", 0), 2);
    // The input had bare line feeds. After the writes these lines end in CR LF, the leading
    // comment is kept, and New comes directly after A, before the blank line.
    EXPECT_TRUE(readFile("c.ini").startsWith("; comment\r\n[One]\r\nA=5\r\nNew=1\r\n"));

    ASSERT_TRUE(other.EraseSection("two"));
    ASSERT_TRUE(other.DeleteKey("one", "NEW"));
    EXPECT_EQ(ini.ReadSections(), QStringList({"One", "Three"}));
    EXPECT_EQ(ini.ReadSection("One"), QStringList({"A"}));
}

TEST_F(IniFileTest, ReadsUtf16AndWindows1252Files)
{
    QByteArray utf16("\xFF\xFE");
    const QString text = QStringLiteral("[L]\r\nK=\u043f\u0440\u0438\r\n");
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    writeFile("u.ini", utf16);
    EXPECT_EQ(IniFile(path("u.ini")).ReadString("l", "k", ""), QStringLiteral("\u043f\u0440\u0438"));

    // With no mark, and E9 followed by a blank not being valid UTF-8, the bytes count as
    // Windows-1252, where 80 is the euro sign.
    writeFile("w.ini", "[L]\nK=caf\xE9 \x80\n");
    EXPECT_EQ(IniFile(path("w.ini")).ReadString("L", "K", ""), QStringLiteral("caf\u00e9 \u20ac"));
}

TEST_F(IniFileTest, UnwritableFolderReportsFailureAndKeepsNothingHalfWritten)
{
    IniFile ini(path("nofolder/x.ini"));
    EXPECT_FALSE(ini.WriteString("S", "K", "V"));
    EXPECT_FALSE(QFile::exists(path("nofolder/x.ini")));
}
