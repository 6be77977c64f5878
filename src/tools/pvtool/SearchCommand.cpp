// pvtool search FILE WORDS... [--tag | --domain]: the Search result folder of the words.
#include "search/BookmarkSearch.h"
#include "tools/pvtool/BookmarkLine.h"
#include "tools/pvtool/CollectionTool.h"
#include "tools/pvtool/CollectionView.h"
#include "tools/pvtool/ToolCommand.h"

#include <QTextStream>

namespace {

int runSearch(const CollectionView& view, QTextStream& out, QTextStream&, const ToolCall& call)
{
    // The file's password opens its protected folders too, so none stays closed here.
    BookmarkSearch search(&view.Tree());
    const TypeSearch kind = call.Tag ? tTag : call.Domain ? tDomain : tSearchText;
    search.FindSpecificText(call.Positional.mid(2).join(QLatin1Char(' ')), kind);
    for (const TreeNode* node : search.SearchResultNodes())
        out << BookmarkLine(node) << '\n';
    return teOk;
}

} // namespace

ToolCommand SearchCommand()
{
    ToolCommand command{QStringLiteral("search"), QStringLiteral("FILE WORDS... [--tag|--domain]"),
                         QStringLiteral("bookmarks holding any of the words: folder path, name, link"), true,
                         runSearch};
    command.TakesWords = true;
    return command;
}
