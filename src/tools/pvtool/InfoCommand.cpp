// pvtool info FILE: counts of the collection and of its file.
#include "tools/pvtool/CollectionTool.h"
#include "tools/pvtool/CollectionView.h"
#include "tools/pvtool/ToolCommand.h"

#include <QTextStream>

namespace {

int runInfo(const CollectionView& view, QTextStream& out, QTextStream&, const ToolCall&)
{
    // Taken once and printed from the copy, since each call walks the tree and counts the table's
    // rows again.
    const CollectionView::TInfo info = view.Info();
    out << "folders: " << info.Folders << '\n'
        << "bookmarks: " << info.Bookmarks << '\n'
        << "trash: " << info.Trash << '\n'
        << "max visit count: " << info.MaxVisitCount << '\n'
        << "columns: " << info.Columns << '\n'
        << "rows: " << info.Rows << '\n'
        << "hidden rows: " << info.Hidden << '\n'
        << "password: " << (info.Protected ? "yes" : "no") << '\n';
    return teOk;
}

} // namespace

ToolCommand InfoCommand()
{
    // NeedsLinks is false: only counts are printed, no links, and whether the file has a password
    // is itself one of the lines.
    return {QStringLiteral("info"), QStringLiteral("FILE"),
            QStringLiteral("folders, bookmarks and Trash entries, largest visit count, schema columns"),
            false, runInfo};
}
