#include "TempProgramDirectory.h"

#include "platform/Shell.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

namespace {

struct Launch
{
    QString program;
    QStringList arguments;
};

} // namespace

class ShellTest : public TempProgramDirectory
{
protected:
    QList<Launch> launches;
    Shell::Launcher recorder(bool result = true)
    {
        return [this, result](const QString& program, const QStringList& arguments) {
            launches.append({program, arguments});
            return result;
        };
    }
};

TEST_F(ShellTest, OpenDocumentHandsTheTargetToXdgOpenAsOneArgument)
{
    Shell::ScopedLauncher seam(recorder());
    const QStringList targets = {"https://example.org/a b?x=1&y=$(id)", "/home/ann/Help/index.html",
                                 "file name; rm -rf ~"};
    for (const QString& t : targets)
        EXPECT_TRUE(Shell::OpenDocument(t));
    ASSERT_EQ(launches.size(), targets.size());
    for (int i = 0; i < targets.size(); ++i) {
        EXPECT_EQ(launches[i].program, "xdg-open");
        EXPECT_EQ(launches[i].arguments, QStringList{targets[i]});
    }
}

TEST_F(ShellTest, RefusesWhatCouldNotBeADocument)
{
    Shell::ScopedLauncher seam(recorder());
    EXPECT_FALSE(Shell::OpenDocument(""));
    EXPECT_FALSE(Shell::OpenDocument("  "));
    EXPECT_FALSE(Shell::OpenDocument("--help"));
    EXPECT_FALSE(Shell::StartProgram("", {"x"}));
    EXPECT_TRUE(launches.isEmpty());
}

TEST_F(ShellTest, StartProgramPassesTheArgumentsUnchangedAndReportsTheLauncher)
{
    Shell::ScopedLauncher seam(recorder(false));
    EXPECT_FALSE(Shell::StartProgram("/opt/My Browser/browser", {"-new-tab", "http://x/\"q\"", ""}));
    ASSERT_EQ(launches.size(), 1);
    EXPECT_EQ(launches[0].program, "/opt/My Browser/browser");
    EXPECT_EQ(launches[0].arguments, QStringList({"-new-tab", "http://x/\"q\"", ""}));
}

TEST_F(ShellTest, ScopedLauncherRestoresThePreviousOne)
{
    {
        Shell::ScopedLauncher outer(recorder());
        {
            Shell::ScopedLauncher inner([](const QString&, const QStringList&) { return false; });
            EXPECT_FALSE(Shell::StartProgram("a"));
        }
        EXPECT_TRUE(Shell::StartProgram("b"));
    }
    ASSERT_EQ(launches.size(), 1);
    EXPECT_EQ(launches[0].program, "b");
    // The real launcher is back: a program that does not exist fails to start.
    EXPECT_FALSE(Shell::StartProgram(path("no-such-program")));
}

TEST_F(ShellTest, RealStartPassesArgumentsWithoutAShell)
{
    EXPECT_TRUE(Shell::StartProgram("/bin/true"));
    // touch gets a name full of shell syntax; only a direct start creates exactly that file.
    const QString name = path("a b; touch evil $(id) `x` *");
    ASSERT_TRUE(Shell::StartProgram("touch", {name}));
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(name) && waited.elapsed() < 20000)
        QThread::msleep(20);
    EXPECT_TRUE(QFileInfo::exists(name));
    EXPECT_FALSE(QFileInfo::exists(path("evil")));
}
