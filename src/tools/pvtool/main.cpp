// pvtool: looks into Pinvault collection files and moves bookmarks in and out of them.
#include "platform/ProcessFolder.h"
#include "tools/pvtool/CollectionTool.h"
#include "tools/pvtool/ScratchProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

// Reads one line from the terminal with echo switched off; nothing without a terminal.
std::optional<QString> promptPassword(const QString& fileName)
{
    if (!isatty(STDIN_FILENO))
        return std::nullopt;
    std::fprintf(stderr, "Password for %s: ", qPrintable(fileName));
    std::fflush(stderr);
    termios saved{};
    tcgetattr(STDIN_FILENO, &saved);
    termios silent = saved;
    silent.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    QTextStream in(stdin);
    const QString line = in.readLine();
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fprintf(stderr, "\n");
    return line;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // What an earlier run killed half way left: it may hold a copy of a browser's history.
    ProcessFolder::RemoveStale(QDir::tempPath(), kScratchFolderPrefix);
    QTextStream out(stdout);
    QTextStream err(stderr);
    CollectionToolOptions options;
    options.PromptPassword = promptPassword;
    options.KeepCollectionAtExit = true;
    const int code = RunCollectionTool(app.arguments().mid(1), out, err, options);
    out.flush();
    err.flush();
    return code;
}
