// pvtool duplicates FILE [--delete-copies]: bookmarks that share a link, and taking the
// copies away.
#include "search/BookmarkSearch.h"
#include "search/Duplicates.h"
#include "search/NodeDeletion.h"
#include "store/Password.h"
#include "tools/pvtool/BookmarkLine.h"
#include "tools/pvtool/CollectionTool.h"
#include "tools/pvtool/CollectionView.h"
#include "tools/pvtool/ToolCommand.h"
#include "tools/pvtool/ToolSession.h"

#include <QFileInfo>
#include <QTextStream>

namespace {

int listDuplicates(const CollectionView& view, QTextStream& out, QTextStream&, const ToolCall&)
{
    // The file's password opens its protected folders too, so none stays closed here.
    BookmarkSearch search(&view.Tree());
    const QList<QList<TreeNode*>> groups = search.GetDuplicates();
    int copies = 0;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        if (g > 0)
            out << '\n';
        for (const TreeNode* node : groups[g])
            out << BookmarkLine(node) << '\n';
        // The first bookmark of a group is not a copy: groups of 3 and 2 give 2 + 1 = 3 copies for
        // 2 links.
        copies += int(groups[g].size()) - 1;
    }
    out << '\n' << groups.size() << " links with copies, " << copies << " copies\n";
    return teOk;
}

int deleteCopies(const ToolCall& call, QTextStream& out, QTextStream& err)
{
    const QString& fileName = call.Positional[1];
    // A folder or a missing path ends here, before any session is opened.
    if (!QFileInfo(fileName).isFile()) {
        err << "pvtool: cannot read \"" << fileName << "\"\n";
        return teUnreadable;
    }
    ToolSession session(err);
    if (const int code = session.Open(fileName, false, call.PasswordFile); code != teOk)
        return code;
    BookmarkSearch search(&session.Tree());
    const QList<TreeNode*> copies = CheckCopies(search.GetDuplicates());
    // The lines are made first: the nodes are gone afterwards.
    QStringList lines;
    // Entries that are not editable get no line, so the number of lines is also the number of
    // removals expected below: 5 copies with one not editable must give 4.
    for (const TreeNode* node : copies)
        if (NodeRecord(node)->Editable())
            lines << BookmarkLine(node);
    const int removed = DeleteDuplicatesForGood(session.Collection(), copies);
    // Both a differing count and an error reported during the session mean failure; nothing has
    // gone to `out` by then, so a failed run lists no bookmark as removed.
    if (removed != lines.size() || session.Errors() > 0) {
        err << "pvtool: \"" << fileName << "\": the copies could not be deleted, nothing was changed\n";
        return teUnreadable;
    }
    for (const QString& line : lines)
        out << line << '\n';
    out << "removed " << removed << " copies\n";
    return teOk;
}

} // namespace

ToolCommand DuplicatesCommand()
{
    // Links are what the groups are built on, hence the true for NeedsLinks. Listing works on the
    // loaded view, while deleting opens the file itself through a session.
    return {QStringLiteral("duplicates"),
            QStringLiteral("FILE [--delete-copies]"),
            QStringLiteral("bookmarks sharing a link, each group's first one before its copies"),
            true,
            listDuplicates,
            deleteCopies};
}
