// pvtool search FILE WORDS... [--tag | --domain]: the Search result folder of the words.
#include "search/BookmarkSearch.h"
#include "tools/pvtool/BookmarkLine.h"
#include "tools/pvtool/CollectionTool.h"
#include "tools/pvtool/CollectionView.h"
#include "tools/pvtool/ToolCommand.h"

#include <QTextStream>

namespace {

int runSearch(const TCollectionView& view, QTextStream& out, QTextStream&, const TToolCall& call)
{
    // The file's password opens its protected folders too, so none stays closed here.
    TBookmarkSearch search(&view.Tree());
    const TTypeSearch kind = call.Tag ? tTag : call.Domain ? tDomain : tSearchText;
    search.FindSpecificText(call.Positional.mid(2).join(QLatin1Char(' ')), kind);
    for (const TVirtualNode* node : search.SearchResultNodes())
        out << BookmarkLine(node) << '\n';
    return teOk;
}

} // namespace

TToolCommand SearchCommand()
{
    TToolCommand command{QStringLiteral("search"), QStringLiteral("FILE WORDS... [--tag|--domain]"),
                         QStringLiteral("bookmarks holding any of the words: folder path, name, link"), true,
                         runSearch};
    command.TakesWords = true;
    return command;
}
