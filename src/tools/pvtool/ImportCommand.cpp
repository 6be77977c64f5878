// pvtool import SOURCE --into FILE.pvdb: the window's import of a bookmark store.
#include "browsers/HTML.h"
#include "browsers/StoreImport.h"
#include "common/Globals.h"
#include "model/CategoryTree.h"
#include "platform/NewFile.h"
#include "store/CategoryStore.h"
#include "store/CollectionFile.h"
#include "store/BookmarkCollection.h"
#include "store/Password.h"
#include "tools/pvtool/CollectionTool.h"
#include "tools/pvtool/ToolCommand.h"
#include "tools/pvtool/ToolSession.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <optional>

namespace {

// Why the existing `target` is no collection file, or empty when it is one. An empty file
// would take the tables, and any other database would get them added beside its own.
QString whyNoCollection(const QString& target)
{
    try {
        OpenCollectionReadOnly(target);
    } catch (const SQLiteException& e) {
        return QString(e.Message()).replace(QLatin1String("\r\n"), QLatin1String(" "));
    }
    return QString();
}

int runImport(const ToolCall& call, QTextStream& out, QTextStream& err)
{
    const QString& source = call.Positional[1];
    const QString& target = call.Into;
    if (target.isEmpty()) {
        err << "pvtool: import needs the collection file: --into FILE.pvdb\n";
        return teUsage;
    }
    if (!QFileInfo(source).exists() || !QFileInfo(source).isReadable()) {
        err << "pvtool: cannot read \"" << source << "\"\n";
        return teUnreadable;
    }
    const StoreFormat format = DetectStoreFormat(source);
    if (format == StoreFormat::Unknown) {
        err << "pvtool: \"" << source << "\" holds no bookmarks pvtool can read\n";
        return teUnreadable;
    }
    const bool create = !QFileInfo::exists(target);
    if (!create) {
        if (const QString why = whyNoCollection(target); !why.isEmpty()) {
            err << "pvtool: cannot import into \"" << target << "\": it is no collection file (" << why
                << ")\n";
            return teUnreadable;
        }
    }
    // A new file is built beside its name and appears only when the import is complete.
    std::optional<NewFile> made;
    if (create) {
        made.emplace(target);
        if (!made->IsValid()) {
            err << "pvtool: cannot make \"" << target << "\"\n";
            return teUnreadable;
        }
    }
    ImportCounts counts;
    QString problem;
    bool readFailed = false;
    int errors = 0;
    {
        ToolSession session(err);
        if (const int code = session.Open(made ? made->WorkName() : target, create, call.PasswordFile);
            code != teOk)
            return code;
        BookmarkCollection& collection = session.Collection();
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
        if (format == StoreFormat::Html) {
            // A file cut short still gives what it holds: a notice, not a failure.
            const HtmlImportResult html = ImportHTMLFile(collection, source, progress);
            counts = html;
            problem = HtmlImportProblem(html, source);
            readFailed = html.Outcome == BookmarkParser::TOutcome::Unreadable ||
                         html.Outcome == BookmarkParser::TOutcome::NoList;
        } else {
            const ImportResult result =
                ImportStoreIntoCollection(collection, source, format, ImportFolderName(source), progress);
            counts = result;
            problem = result.Error.isEmpty() ? ImportNotice(result) : result.Error;
            readFailed = !result.Error.isEmpty();
        }
        errors = session.Errors();
    }
    if (!problem.isEmpty())
        err << "pvtool: " << QString(problem).replace(u'\n', u' ') << '\n';
    if (readFailed || counts.Failed > 0 || errors > 0)
        return teUnreadable;
    if (QString why; made && !made->Publish(why)) {
        err << "pvtool: \"" << target << "\" was not made: " << why << "; nothing was imported\n";
        return teUnreadable;
    }
    out << "imported \"" << source << "\" into \"" << ImportFolderName(source) << "\": " << counts.Folders
        << " folders and " << counts.Bookmarks << " bookmarks added, " << counts.Duplicates
        << " duplicates skipped\n";
    return teOk;
}

} // namespace

ToolCommand ImportCommand()
{
    return {QStringLiteral("import"),
            QStringLiteral("SOURCE --into FILE.pvdb"),
            QStringLiteral("import a bookmark store (HTML file, places.sqlite, Bookmarks file, folder "
                           "of .url files, .pvpb or .txt bookmark text file) into a folder named after it"),
            false,
            nullptr,
            runImport};
}
