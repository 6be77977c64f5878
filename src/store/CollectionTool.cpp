/*
 * Runs one command over one collection file and turns each outcome into text and an exit code. The
 * first argument picks an entry from a fixed table and the second names the file. The view is
 * opened first, then a key is obtained and checked if the command needs one, then the rows are
 * loaded, and only then does the command print from the view.
 */
#include "store/CollectionTool.h"

#include "store/CollectionView.h"
#include "store/PasswordVerifier.h"
#include "store/SQLiteException.h"

#include <QRegularExpression>
#include <QTextStream>

#include <vector>

namespace {

struct TToolCommand
{
    QString Name;
    QString Summary;
    // The command shows links, which need the password of a protected file.
    bool NeedsLinks;
    // Called only after Load has ended without an error, so it can print straight from the view.
    void (*Run)(const TCollectionView& view, QTextStream& out);
};

void runInfo(const TCollectionView& view, QTextStream& out)
{
    const TCollectionView::TInfo info = view.Info();
    out << "folders: " << info.Folders << '\n'
        << "bookmarks: " << info.Bookmarks << '\n'
        << "trash: " << info.Trash << '\n'
        << "max visit count: " << info.MaxVisitCount << '\n'
        << "columns: " << info.Columns << '\n'
        << "rows: " << info.Rows << '\n'
        << "hidden rows: " << info.Hidden << '\n'
        << "password: " << (info.Protected ? "yes" : "no") << '\n';
}

void runTree(const TCollectionView& view, QTextStream& out)
{
    for (const QString& line : view.TreeLines())
        out << line << '\n';
}

const std::vector<TToolCommand>& commands()
{
    // Built once and never changed, so a pointer to an entry stays valid after the lookup. The
    // order here is the order in the usage text.
    static const std::vector<TToolCommand> table = {
        {QStringLiteral("info"),
         QStringLiteral("folders, bookmarks and Trash entries, largest visit count, schema columns"), false,
         runInfo},
        {QStringLiteral("tree"),
         QStringLiteral("every folder and bookmark as the program lists them, one tab-separated line each"),
         true, runTree},
    };
    return table;
}

void usage(QTextStream& stream)
{
    stream << "usage: pvtool COMMAND FILE\n";
    // Names are padded to six characters ("info" gets two spaces); a name of six or more would run
    // into FILE, so widen this with a longer one.
    for (const TToolCommand& command : commands())
        stream << "  " << command.Name.leftJustified(6) << "FILE  " << command.Summary << '\n';
}

// Keeps a message on one line: each run of CR and LF becomes one space, so "a\r\nb" gives "a b",
// and a trailing break is trimmed off.
QString oneLine(const QString& text)
{
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n]+"));
    return QString(text).replace(breaks, QStringLiteral(" ")).trimmed();
}

} // namespace

int RunCollectionTool(const QStringList& arguments, QTextStream& out, QTextStream& err,
                      const TCollectionToolOptions& options)
{
    // Help that was asked for is a result, so it goes to `out` with teOk; "help" with a second
    // argument falls through to the usage error below.
    if (arguments.size() == 1 &&
        (arguments[0] == QLatin1String("help") || arguments[0] == QLatin1String("--help"))) {
        usage(out);
        return teOk;
    }
    const TToolCommand* command = nullptr;
    for (const TToolCommand& c : commands())
        if (!arguments.isEmpty() && c.Name == arguments[0])
            command = &c;
    if (!command || arguments.size() != 2) {
        usage(err);
        return teUsage;
    }
    const QString& fileName = arguments[1];
    try {
        TCollectionView view(fileName);
        // Stays empty when the file is not protected or the command shows no links, so "info"
        // works on a protected file without a password.
        QString key;
        if (view.IsProtected() && command->NeedsLinks) {
            std::optional<QString> given;
            if (options.Password)
                given = options.Password(fileName, view.Verifier());
            if (!given) {
                err << "pvtool: \"" << fileName << "\": protected\n";
                return teProtected;
            }
            // Checked before Load, so a wrong key ends here with the same exit code as a missing
            // one and is never used on the links.
            if (!VerifierAcceptsKey(view.Verifier(), *given)) {
                err << "pvtool: \"" << fileName << "\": wrong password\n";
                return teProtected;
            }
            key = *given;
        }
        view.Load(key);
        // Reading that stopped early counts as failure: the command is not run, so no partial
        // counts or tree reach `out`.
        if (!view.Report().Error.isEmpty()) {
            err << "pvtool: cannot read \"" << fileName << "\": " << oneLine(view.Report().Error) << '\n';
            return teUnreadable;
        }
        command->Run(view, out);
        // Undeciphered links are only a note on `err`; the listing stands and the exit code
        // remains teOk.
        if (!view.Report().UnreadableLinks.isEmpty())
            err << "pvtool: \"" << fileName << "\": " << view.Report().UnreadableLinks.size()
                << " links could not be deciphered\n";
        return teOk;
    } catch (const ESQLiteException& e) {
        err << "pvtool: cannot read \"" << fileName << "\": " << oneLine(e.Message()) << '\n';
        return teUnreadable;
    }
}
