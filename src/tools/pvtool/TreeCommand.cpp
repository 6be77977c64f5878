// pvtool tree FILE: the collection as the program lists it, one tab-separated line each.
#include "tools/pvtool/CollectionTool.h"
#include "tools/pvtool/CollectionView.h"
#include "tools/pvtool/ToolCommand.h"

#include <QTextStream>

namespace {

int runTree(const CollectionView& view, QTextStream& out, QTextStream& err, const ToolCall& call)
{
    const int unreadable = view.WriteTree(out, call.Logins);
    if (unreadable > 0)
        err << "pvtool: " << unreadable << " logins or passwords could not be deciphered\n";
    return teOk;
}

} // namespace

ToolCommand TreeCommand()
{
    return {
        QStringLiteral("tree"), QStringLiteral("FILE"),
        QStringLiteral("every folder and bookmark as the program lists them, one tab-separated line each"),
        true, runTree};
}
