// pvtool export FILE.pvdb --html OUT.html: the window's export of the whole collection.
#include "browsers/HTML.h"
#include "tools/pvtool/CollectionTool.h"
#include "tools/pvtool/CollectionView.h"
#include "tools/pvtool/ToolCommand.h"

#include <QTextStream>

namespace {

int runExport(const CollectionView& view, QTextStream& out, QTextStream& err, const ToolCall& call)
{
    if (call.Html.isEmpty()) {
        err << "pvtool: export needs the file to write: --html OUT.html\n";
        return teUsage;
    }
    QString error;
    // Only the root is handed over, so Trash entries are not exported. The folder and bookmark
    // counts reported below also leave the Trash out and so match what was passed.
    if (!WriteHtmlFile(call.Html, HtmlDocument({view.Root()}, {}), error)) {
        err << "pvtool: cannot write \"" << call.Html << "\": " << error << '\n';
        return teUnreadable;
    }
    const CollectionView::TInfo info = view.Info();
    out << "exported " << info.Folders << " folders and " << info.Bookmarks << " bookmarks to \"" << call.Html
        << "\"\n";
    return teOk;
}

} // namespace

ToolCommand ExportCommand()
{
    // NeedsLinks is true because the links go into the HTML file. RunOnFiles stays null: the
    // collection itself is only read.
    return {QStringLiteral("export"), QStringLiteral("FILE.pvdb --html OUT.html"),
            QStringLiteral("write the collection as an HTML bookmark file browsers import"), true, runExport};
}
