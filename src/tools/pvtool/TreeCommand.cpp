// pvtool tree FILE: the collection as the program lists it, one tab-separated line each.
#include "tools/pvtool/CollectionView.h"
#include "tools/pvtool/ToolCommand.h"

#include <QTextStream>

namespace {

void runTree(const TCollectionView& view, QTextStream& out, QTextStream& err, bool logins)
{
    const int unreadable = view.WriteTree(out, logins);
    if (unreadable > 0)
        err << "pvtool: " << unreadable << " logins or passwords could not be deciphered\n";
}

} // namespace

TToolCommand TreeCommand()
{
    return {
        QStringLiteral("tree"),
        QStringLiteral("every folder and bookmark as the program lists them, one tab-separated line each"),
        true, runTree};
}
