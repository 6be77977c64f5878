/*
 * Runs one command line of pvtool from its arguments to an exit code. The arguments are parsed
 * into a ToolCall, the command is looked up in a fixed table, and the number of positional
 * arguments is checked before a file is touched. A command then either works on the file itself or
 * gets a CollectionView that has been opened, unlocked where needed and loaded here. Results go to
 * one stream and complaints to the other, so that output can be piped.
 */
#include "tools/pvtool/CollectionTool.h"

#include "store/crypto/PasswordVerifier.h"
#include "store/sqlite/SQLiteException.h"
#include "tools/pvtool/CollectionView.h"
#include "tools/pvtool/ToolCommand.h"

#include "common/Globals.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <memory>
#include <vector>

namespace {

// Sorts the arguments into options and positionals in one pass, in which options may stand
// anywhere. It does not stop at a mistake: the text goes into Error, a later one replacing an
// earlier one, and the caller must test Error before using the rest.
ToolCall parseCall(const QStringList& arguments)
{
    ToolCall call;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Captures the loop index by reference, so taking the value also steps over it and the
        // loop does not see it as an argument of its own. In "--folder Work a.pvdb", Folder
        // becomes "Work" and the next argument examined is "a.pvdb".
        auto value = [&](QString& target) {
            if (i + 1 >= arguments.size())
                call.Error = a + QStringLiteral(" needs a value");
            else
                target = arguments[++i];
        };
        // This exact match has to precede the "--password" prefix test further down, which would
        // match it too and refuse the option.
        if (a == QLatin1String("--password-file"))
            value(call.PasswordFile);
        else if (a == QLatin1String("--program-dir"))
            value(call.ProgramDir);
        else if (a == QLatin1String("--into"))
            value(call.Into);
        else if (a == QLatin1String("--html"))
            value(call.Html);
        else if (a == QLatin1String("--folder"))
            value(call.Folder);
        else if (a == QLatin1String("--logins"))
            call.Logins = true;
        else if (a == QLatin1String("--title"))
            call.Title = true;
        else if (a == QLatin1String("--description"))
            call.Description = true;
        else if (a == QLatin1String("--keywords"))
            call.Keywords = true;
        else if (a == QLatin1String("--favicon"))
            call.Favicon = true;
        else if (a == QLatin1String("--tag"))
            call.Tag = true;
        else if (a == QLatin1String("--domain"))
            call.Domain = true;
        else if (a == QLatin1String("--delete-copies"))
            call.DeleteCopies = true;
        else if (a.startsWith(QLatin1String("--password")))
            call.Error =
                QStringLiteral("a password is never taken from the command line: use --password-file "
                               "or type it when asked");
        else if (a.startsWith(QLatin1String("--")))
            call.Error = QStringLiteral("unknown option ") + a;
        else
            call.Positional << a;
    }
    return call;
}

// Built once, at the first call, and kept for the whole run, so pointers to its entries stay
// valid. The order here is the order in the usage text.
const std::vector<ToolCommand>& commands()
{
    static const std::vector<ToolCommand> table = {InfoCommand(),      TreeCommand(),  ImportCommand(),
                                                    ExportCommand(),    CheckCommand(), SearchCommand(),
                                                    DuplicatesCommand()};
    return table;
}

void usage(QTextStream& stream)
{
    stream << "usage: pvtool COMMAND FILE [--password-file F] [--logins] [--program-dir D]\n";
    // Padding only aligns the columns: a text longer than its width is printed whole and pushes
    // the summary to the right.
    for (const ToolCommand& command : commands())
        stream << "  " << command.Name.leftJustified(11) << command.Arguments.leftJustified(32)
               << command.Summary << '\n';
    stream << "  --password-file F  read the password of a protected file from the first line of F\n"
           << "  --logins           tree: add each bookmark's login and password\n"
           << "  --tag, --domain    search: the words are tags, or domains\n"
           << "  --delete-copies    duplicates: delete every copy for good, keeping the first of each link\n"
           << "  --program-dir D    take the field keys from the settings of the program in D;\n"
           << "                     check: its proxy and its favicon folder\n"
           << "  --folder PATH      check: only the links below this folder (\"Work\\Sub\" or \"Work/Sub\")\n"
           << "  --title --description --keywords --favicon   check: fetch these as well\n";
}

// A collection kept for the exit. It stays reachable to the end (so leak checkers do not
// count it); volatile, so that the compiler cannot drop a store nothing reads.
const CollectionView* volatile KeptUntilExit = nullptr;

// Keeps a message on one line of the error stream: a run of line breaks becomes one space, so
// "a\r\nb" gives "a b".
QString oneLine(const QString& text)
{
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n]+"));
    return QString(text).replace(breaks, QStringLiteral(" ")).trimmed();
}

} // namespace

// Only the line ending is removed, since spaces may belong to the password. An empty file gives an
// empty password, while nullopt means that the file could not be opened.
std::optional<QString> ReadPasswordFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString line = QString::fromUtf8(file.readLine());
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

int RunCollectionTool(const QStringList& arguments, QTextStream& out, QTextStream& err,
                      const CollectionToolOptions& options)
{
    if (arguments.size() == 1 &&
        (arguments[0] == QLatin1String("help") || arguments[0] == QLatin1String("--help"))) {
        usage(out);
        return teOk;
    }
    // Handled before parsing because it takes no file, which the count check below demands.
    // value(0) gives an empty string when there are no arguments at all, so that case falls
    // through to the usage text.
    if (arguments.value(0) == QLatin1String("browsers")) {
        if (arguments.size() == 1)
            return BrowsersCommand(out);
        usage(err);
        return teUsage;
    }
    const ToolCall call = parseCall(arguments);
    if (!call.Error.isEmpty()) {
        err << "pvtool: " << call.Error << '\n';
        return teUsage;
    }
    // Stays null for an unknown name or when there are no positionals, and the count test below
    // checks it before reading TakesWords.
    const ToolCommand* command = nullptr;
    for (const ToolCommand& c : commands())
        if (!call.Positional.isEmpty() && c.Name == call.Positional[0])
            command = &c;
    // The command name and the file count as positionals: "info a.pvdb" has two, and a command
    // that takes words needs at least a third.
    const bool rightCount =
        command && (command->TakesWords ? call.Positional.size() > 2 : call.Positional.size() == 2);
    if (!rightCount || (call.Tag && call.Domain)) {
        usage(err);
        return teUsage;
    }
    // Such a command opens the file itself, so none of the password and loading steps below apply
    // to it. One that offers both ways comes here only for --delete-copies.
    if (command->RunOnFiles && (!command->Run || call.DeleteCopies))
        return command->RunOnFiles(call, out, err);
    const QString& fileName = call.Positional[1];
    // The field keys are settings of a program folder; without one, their defaults.
    ProgramOptions = call.ProgramDir.isEmpty()
                         ? QString()
                         : QDir(call.ProgramDir).filePath(QStringLiteral("settings.ini"));
    try {
        auto loaded = std::make_unique<CollectionView>(fileName);
        CollectionView& view = *loaded;
        QString key;
        // A command that does not need the links runs on a protected file without a password; the
        // key then stays empty.
        if (view.IsProtected() && command->NeedsLinks) {
            std::optional<QString> given;
            // A password file takes precedence over the prompt, and an unreadable one ends the run
            // instead of falling back to asking.
            if (!call.PasswordFile.isEmpty()) {
                const std::optional<QString> password = ReadPasswordFile(call.PasswordFile);
                if (!password) {
                    err << "pvtool: cannot read the password file \"" << call.PasswordFile << "\"\n";
                    return teUsage;
                }
                given = PasswordKeyMaterial(*password);
            } else if (options.PromptPassword) {
                if (const std::optional<QString> password = options.PromptPassword(fileName))
                    given = PasswordKeyMaterial(*password);
            }
            // Reached with no password file when there is no prompt or the prompt returned
            // nothing.
            if (!given) {
                err << "pvtool: \"" << fileName << "\": protected\n";
                return teProtected;
            }
            // Tested before loading, so that a wrong password is reported as such and not as links
            // that cannot be deciphered.
            if (!VerifierAcceptsKey(view.Verifier(), *given)) {
                err << "pvtool: \"" << fileName << "\": wrong password\n";
                return teProtected;
            }
            key = *given;
        }
        view.Load(key);
        // Loading can report a failure in two ways: through the report, tested here, or by a
        // SQLiteException, caught below. Both end in teUnreadable.
        if (!view.Report().Error.isEmpty()) {
            err << "pvtool: cannot read \"" << fileName << "\": " << oneLine(view.Report().Error) << '\n';
            return teUnreadable;
        }
        // Links that could not be deciphered only add a warning after the command's output; the
        // exit code remains the command's own.
        const int code = command->Run(view, out, err, call);
        if (!view.Report().UnreadableLinks.isEmpty())
            err << "pvtool: \"" << fileName << "\": " << view.Report().UnreadableLinks.size()
                << " links could not be deciphered\n";
        // Giving up ownership skips the view's destructor. The earlier error returns still destroy
        // it.
        if (options.KeepCollectionAtExit)
            KeptUntilExit = loaded.release();
        return code;
    } catch (const SQLiteException& e) {
        err << "pvtool: cannot read \"" << fileName << "\": " << oneLine(e.Message()) << '\n';
        return teUnreadable;
    }
}
