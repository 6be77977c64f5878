#include "browsers/BrowserObject.h"
#include "browsers/DefaultBrowser.h"
#include "platform/ExecutableVersion.h"
#include "tools/pvtool/CollectionTool.h"
#include "tools/pvtool/ToolCommand.h"

#include <QTextStream>

// The browsers this machine has where the program looks for them at its start: one line
// each, tab-separated, for scripts as much as for people.
int BrowsersCommand(QTextStream& out)
{
    const auto desktop = DefaultBrowser::DesktopDefault();
    const int defaultId = desktop ? DefaultBrowser::BrowserIdOfExecutable(desktop->program) : 0;
    for (int id = 1; id < BrowserRegistry::Count(); ++id) {
        const QString executable = SystemBrowserPath(id);
        const QString store = SystemBookmarkPath(id);
        if (executable.isEmpty() && store.isEmpty())
            continue;
        const QString version =
            executable.isEmpty() ? QString() : ExecutableVersion::BrowserVersion(executable);
        out << id << '\t' << BrowserRegistry::GetBrowserNameByIndex(id) << '\t' << executable << '\t' << version << '\t'
            << store << '\t' << (id == defaultId ? "default" : "-") << '\n';
    }
    return teOk;
}
