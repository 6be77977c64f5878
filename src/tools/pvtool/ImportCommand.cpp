// pvtool import SOURCE --into FILE.pvdb: the window's import of a bookmark file.
#include "browsers/HTML.h"
#include "common/Globals.h"
#include "common/UserPrompt.h"
#include "model/VirtualTree.h"
#include "store/CategoryStore.h"
#include "store/PVPB.h"
#include "store/Password.h"
#include "store/crypto/PasswordVerifier.h"
#include "tools/pvtool/CollectionTool.h"
#include "tools/pvtool/ToolCommand.h"
#include "tools/pvtool/ToolSession.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

int runImport(const TToolCall& call, QTextStream& out, QTextStream& err)
{
    const QString& source = call.Positional[1];
    const QString& target = call.Into;
    if (target.isEmpty()) {
        err << "pvtool: import needs the collection file: --into FILE.pvdb\n";
        return teUsage;
    }
    if (!QFileInfo(source).isFile() || !QFileInfo(source).isReadable()) {
        err << "pvtool: cannot read \"" << source << "\"\n";
        return teUnreadable;
    }
    TScratchProgramFolder programFolder;
    if (!programFolder.IsValid()) {
        err << "pvtool: cannot make a temporary folder\n";
        return teUnreadable;
    }
    TToolPrompt prompt(err);
    const TForgetKey forgetKey;
    const bool create = !QFileInfo::exists(target);
    TVirtualTree tree;
    THtmlImportResult result;
    {
        TToolCollection open(&tree);
        bool protectedFile = false;
        if (!openTarget(open.Collection, tree, target, create, call.PasswordFile, protectedFile)) {
            if (protectedFile) {
                err << "pvtool: \"" << target << "\": protected, and no right password was given\n";
                return teProtected;
            }
            err << "pvtool: cannot open \"" << target << "\"\n";
            return teUnreadable;
        }
        // Progress once a second, and only for an import that takes longer than that.
        QElapsedTimer clock;
        clock.start();
        qint64 nextReport = 1000;
        const auto progress = [&](int done, int total) {
            if (clock.elapsed() < nextReport)
                return;
            nextReport = clock.elapsed() + 1000;
            err << "pvtool: " << done << " of " << total << " entries\n" << Qt::flush;
        };
        result = ImportHTMLFile(&tree, source, progress);
    }
    const QString problem = HtmlImportProblem(result, source);
    if (!problem.isEmpty())
        err << "pvtool: " << QString(problem).replace(u'\n', u' ') << '\n';
    const bool failed = result.Outcome == TBookMarkParser::TOutcome::Unreadable ||
                        result.Outcome == TBookMarkParser::TOutcome::NoList || result.Failed > 0 ||
                        prompt.Errors > 0;
    if (failed) {
        if (create)
            QFile::remove(target);
        return teUnreadable;
    }
    out << "imported \"" << source << "\" into \"" << QFileInfo(source).completeBaseName()
        << "\": " << result.Folders << " folders and " << result.Bookmarks << " bookmarks added, "
        << result.Duplicates << " duplicates skipped\n";
    return teOk;
}

} // namespace

TToolCommand ImportCommand()
{
    return {QStringLiteral("import"),
            QStringLiteral("SOURCE --into FILE.pvdb"),
            QStringLiteral("import a browser's HTML bookmark file into a folder named after it"),
            false,
            nullptr,
            runImport};
}
