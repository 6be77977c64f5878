// pvtool check FILE.pvdb: the window's link check, and on request its other web-info runs,
// over the collection or one folder of it, with the results stored in the file.
#include "model/CategoryTree.h"
#include "settings/ProxySettings.h"
#include "tools/pvtool/CollectionTool.h"
#include "tools/pvtool/CollectionView.h"
#include "tools/pvtool/ToolCommand.h"
#include "tools/pvtool/ToolSession.h"
#include "webinfo/WebInfoRunner.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <map>

namespace {

// The folder a path names below the collection's root: parts are split at '\' or '/', as
// `pvtool tree` prints them (whose paths begin with the name it gives the top folder, which
// may be left out). Null when there is no such folder.
TreeNode* folderAt(TreeNode* root, const QString& path)
{
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    QStringList parts = path.split(separators, Qt::SkipEmptyParts);
    auto child = [](TreeNode* parent, const QString& name) -> TreeNode* {
        for (TreeNode* n : parent->ChildList())
            if (n->Record() && n->Record()->Folder() && n->Record()->Name() == name)
                return n;
        return nullptr;
    };
    if (!parts.isEmpty() && !child(root, parts.first()) &&
        (parts.first() == kToolTopFolder || (root->Record() && root->Record()->Name() == parts.first())))
        parts.removeFirst();
    TreeNode* node = root;
    for (const QString& part : std::as_const(parts))
        if (!(node = child(node, part)))
            return nullptr;
    return node;
}

// The program's proxy settings for the run when a program folder is given (else none); the
// tool reads them and writes nothing.
std::unique_ptr<ProxySettings> programProxy(const QString& programDir)
{
    if (programDir.isEmpty())
        return nullptr;
    return std::make_unique<ProxySettings>(QDir(programDir).filePath(QStringLiteral("Proxy.ini")));
}

QList<WebInfoKind> kindsOf(const ToolCall& call)
{
    QList<WebInfoKind> kinds{WebInfoKind::Check};
    if (call.Title)
        kinds << WebInfoKind::Title;
    if (call.Description)
        kinds << WebInfoKind::Description;
    if (call.Keywords)
        kinds << WebInfoKind::Keywords;
    if (call.Favicon)
        kinds << WebInfoKind::Favicon;
    return kinds;
}

QString nameOf(WebInfoKind kind)
{
    switch (kind) {
    case WebInfoKind::Title:
        return QStringLiteral("titles");
    case WebInfoKind::Description:
        return QStringLiteral("descriptions");
    case WebInfoKind::Keywords:
        return QStringLiteral("keywords");
    default:
        return QStringLiteral("favicons");
    }
}

// Runs every kind over `nodes` until each has finished, with progress on `err` once a
// second when that takes longer; answers the check codes found, by code.
std::map<qint16, int> runAll(const QList<TreeNode*>& nodes, const QList<WebInfoKind>& kinds,
                             WebInfoRunner& runner, QTextStream& err)
{
    std::map<qint16, int> codes;
    int unfinished = 0;
    QEventLoop loop;
    QObject::connect(&runner, &WebInfoRunner::resultApplied, &loop,
                     [&](WebInfoKind kind, TreeNode* node) {
                         if (kind == WebInfoKind::Check)
                             ++codes[node->Record()->CheckCode()];
                     });
    QObject::connect(&runner, &WebInfoRunner::runFinished, &loop, [&] {
        if (--unfinished == 0)
            loop.quit();
    });
    for (WebInfoKind kind : kinds)
        if (runner.Start(kind, nodes))
            ++unfinished;
    QTimer progress;
    QObject::connect(&progress, &QTimer::timeout, &loop, [&] {
        const WebInfoStatistics& statistics = runner.Statistics();
        qsizetype done = 0;
        int total = 0;
        for (WebInfoKind kind : kinds) {
            done += statistics.OK(kind) + statistics.Unsuccessful(kind).size();
            total += statistics.TotalSelected(kind);
        }
        err << "pvtool: " << done << " of " << total << " done\n" << Qt::flush;
    });
    progress.start(1000);
    if (unfinished > 0)
        loop.exec();
    return codes;
}

int runCheck(const ToolCall& call, QTextStream& out, QTextStream& err)
{
    const QString& fileName = call.Positional[1];
    if (!QFileInfo(fileName).isFile()) {
        err << "pvtool: cannot read \"" << fileName << "\"\n";
        return teUnreadable;
    }
    const std::unique_ptr<ProxySettings> proxy = programProxy(call.ProgramDir);
    ToolSession session(err);
    if (const int code = session.Open(fileName, false, call.PasswordFile); code != teOk)
        return code;
    CategoryTree& tree = session.Tree();
    TreeNode* top = session.Collection().RootNode();
    if (!call.Folder.isEmpty() && !(top = folderAt(top, call.Folder))) {
        err << "pvtool: \"" << fileName << "\" has no folder \"" << call.Folder << "\"\n";
        return teUsage;
    }
    // Icons go where the program keeps them for this collection: below the given program
    // folder, else below the collection file's own folder.
    const QString base = call.ProgramDir.isEmpty() ? QFileInfo(fileName).absolutePath() : call.ProgramDir;
    const QString previousFavicons = FaviconFolder;
    FaviconFolder = QDir(base).filePath(QStringLiteral("Favicon/") + QFileInfo(fileName).completeBaseName()) +
                    QLatin1Char('/');
    if (call.Favicon)
        QDir().mkpath(FaviconFolder);

    const QList<WebInfoKind> kinds = kindsOf(call);
    WebInfoRunner runner(&tree, session.Collection().Store(), WebInfoSettings{proxy.get(), nullptr});
    std::map<qint16, int> codes = runAll({top}, kinds, runner, err);
    FaviconFolder = previousFavicons;
    const WebInfoStatistics& statistics = runner.Statistics();
    out << "checked " << statistics.TotalSelected(WebInfoKind::Check) << " links: " << codes[1]
        << " working, " << codes[3] << " redirected, " << codes[2] << " failed, " << codes[0] << " dead";
    for (WebInfoKind kind : kinds)
        if (kind != WebInfoKind::Check)
            out << "; " << nameOf(kind) << ": " << statistics.OK(kind) << " found, "
                << statistics.Unsuccessful(kind).size() << " not";
    out << '\n';
    return session.Errors() > 0 ? teUnreadable : teOk;
}

} // namespace

ToolCommand CheckCommand()
{
    return {QStringLiteral("check"),
            QStringLiteral("FILE.pvdb [--folder PATH]"),
            QStringLiteral("check the links (--title ... also fetch page information) and store the results"),
            false,
            nullptr,
            runCheck};
}
