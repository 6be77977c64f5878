#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QTextStream;

// The command-line companion of the program (pvtool): looks into collection files
// without changing them. Commands are kept in a table; each takes the file to look at.
//   pvtool info FILE   counts, largest visit count, schema column count
//   pvtool tree FILE   the collection as the program shows it, one line per entry
// Exit codes: 0 done, 1 the file cannot be read, 2 wrong use, 3 the file is protected and
// no password was given.
struct TCollectionToolOptions
{
    // Asked for the key material of a protected file (file name, password verifier);
    // nothing when there is no password to give. The tool checks the answer against the
    // verifier. Without it, protected files are reported as such.
    std::function<std::optional<QString>(const QString& fileName, const QString& verifier)> Password;
};

enum TCollectionToolExit
{
    teOk = 0,
    teUnreadable = 1,
    teUsage = 2,
    teProtected = 3
};

// Runs one command; `arguments` exclude the program name. Results go to `out`, messages
// (one line each) to `err`.
int RunCollectionTool(const QStringList& arguments, QTextStream& out, QTextStream& err,
                      const TCollectionToolOptions& options = {});
