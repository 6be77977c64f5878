// HTML bookmark files at the size of a large browser export: importing a 100,000-bookmark,
// 5,000-folder Netscape file into a new collection (in the program, and by the built
// pvtool with its peak memory), and exporting the 100,000-bookmark generator collection.
#include "FreshCollection.h"

#include "CollectionGenerator.h"

#include "browsers/HTML.h"
#include "browsers/StoreImport.h"
#include "common/Globals.h"
#include "model/CategoryTree.h"
#include "store/CategoryStore.h"
#include "store/BookmarkCollection.h"
#include "tools/pvtool/CollectionView.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>

// Times two HTML imports and one export over data generated once per process. NetscapeFile builds
// the bookmark text in memory, TFixture writes it to a temporary directory beside a generated
// collection, and Fixture hands the same paths to the three benchmarks. Both imports read the HTML
// file into a differently named collection each round, so no round writes over an earlier result;
// the export goes from the generated collection to an HTML file.
extern char** environ;

namespace {

// A Netscape file the way browsers write one: folders up to six deep, bookmarks with
// dates and about every fifth with a description; about 20 MB for 100,000 bookmarks.
QByteArray NetscapeFile(int folders, int bookmarks)
{
    // The seed is a constant and both loops below draw from this one generator in turn, so an
    // added or moved draw shifts the later ones and changes the measured file.
    CollectionGenerator::Random random(20170210);
    std::vector<int> parent(size_t(folders), -1);
    std::vector<int> depth(size_t(folders), 1);
    // Folder 0 stays at the top, and parents are drawn from lower numbers, so their depth is
    // already final. Drawing a parent at depth 5 gives depth 6; drawing one at depth 6 leaves
    // parent -1 and depth 1, a top-level folder.
    for (int f = 1; f < folders; ++f) {
        const int p = random.Below(f);
        if (depth[size_t(p)] < 6) {
            parent[size_t(f)] = p;
            depth[size_t(f)] = depth[size_t(p)] + 1;
        }
    }
    // The braces still select the size constructor, since a size_t does not convert implicitly to
    // a std::vector<int>: one empty list per folder.
    std::vector<std::vector<int>> childFolders{size_t(folders)};
    std::vector<int> top;
    for (int f = 0; f < folders; ++f)
        (parent[size_t(f)] < 0 ? top : childFolders[size_t(parent[size_t(f)])]).push_back(f);
    std::vector<int> linksIn(size_t(folders), 0);
    for (int b = 0; b < bookmarks; ++b)
        ++linksIn[size_t(random.Below(folders))];

    QByteArray out = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                     "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
                     "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks Menu</H1>\n<DL><p>\n";
    int serial = 0;
    // Stands in for recursion: each folder is popped twice, first with false to write its heading
    // and links, then with true to end its list.
    std::vector<std::pair<int, bool>> stack; // folder, whether its list is to be closed
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        stack.emplace_back(*it, false);
    while (!stack.empty()) {
        const auto [f, close] = stack.back();
        stack.pop_back();
        const QByteArray indent(4 * depth[size_t(f)], ' ');
        if (close) {
            out += indent + "</DL><p>\n";
            continue;
        }
        out += indent + "<DT><H3 ADD_DATE=\"1486737425\" LAST_MODIFIED=\"1486737426\">Folder " +
               QByteArray::number(f) + "</H3>\n" + indent + "<DL><p>\n";
        // serial runs on across folders, which keeps the links distinct; a folder that drew no
        // links still gets its heading and list.
        for (int i = 0; i < linksIn[size_t(f)]; ++i, ++serial) {
            const QByteArray n = QByteArray::number(serial);
            out += indent + "    <DT><A HREF=\"https://www.site" + n + ".example.com/page-" + n +
                   ".html?ref=bm\" ADD_DATE=\"" + QByteArray::number(1400000000 + serial) +
                   "\" LAST_MODIFIED=\"1486737425\">Article number " + n + " &ndash; worth keeping</A>\n";
            if (serial % 5 == 0)
                out += indent + "    <DD>Why this page was kept, in a few words of <b>description</b>\n";
        }
        // Pushed before the sub-folders, so it is popped after the whole subtree. They are pushed
        // in reverse to come out ascending: of 7 and 9, 9 goes on first and 7 is written first.
        stack.emplace_back(f, true);
        const auto& children = childFolders[size_t(f)];
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.emplace_back(*it, false);
    }
    out += "</DL><p>\n";
    return out;
}

struct TFixture
{
    // Declared first because the initializers of both paths call it; the directory is removed with
    // its content when the fixture is destroyed.
    QTemporaryDir dir;
    QString html = dir.filePath(QStringLiteral("Browser.html"));
    QString collection = dir.filePath(QStringLiteral("collection.pvdb"));

    TFixture()
    {
        InitProgramFolders(dir.filePath(QStringLiteral("program")));
        QFile file(html);
        if (file.open(QIODevice::WriteOnly))
            file.write(NetscapeFile(5000, 100000));
        CollectionGenerator::Generate(collection);
    }
};

const TFixture& Fixture()
{
    // Built on the first call, which each benchmark makes ahead of its loop, so generating the
    // files stays out of the measured time.
    static const TFixture fixture;
    return fixture;
}

// The window's import into a new, saved collection: the command as the window runs it.
void BM_ImportIntoNewCollection(benchmark::State& state)
{
    const TFixture& fixture = Fixture();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto collection = std::make_unique<FreshCollection>(
            fixture.dir.filePath(QStringLiteral("import%1.pvdb").arg(round++)));
        state.ResumeTiming();
        const HtmlImportResult result = ImportHTMLFile(collection->Collection(), fixture.html);
        state.PauseTiming();
        if (result.Bookmarks != 100000 || result.Folders != 5001)
            state.SkipWithError("the import did not add every entry");
        // Destroyed while the timer is paused, so tearing the collection down is not counted.
        collection.reset();
        state.ResumeTiming();
    }
    state.counters["MB"] = benchmark::Counter(double(QFile(fixture.html).size()) / 1e6);
}
BENCHMARK(BM_ImportIntoNewCollection)->Unit(benchmark::kMillisecond)->Iterations(3);

// pvtool import as a process of its own, so that its peak memory is its own.
void BM_PvtoolImportPeakMemory(benchmark::State& state)
{
    const TFixture& fixture = Fixture();
    int round = 0;
    long peakKB = 0;
    for (auto _ : state) {
        // Kept in named byte arrays because argv holds bare pointers into them until the spawn.
        const QByteArray target =
            fixture.dir.filePath(QStringLiteral("tool%1.pvdb").arg(round++)).toLocal8Bit();
        const QByteArray source = fixture.html.toLocal8Bit();
        const char* argv[] = {PVTOOL_PATH, "import",           source.constData(),
                              "--into",    target.constData(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        int status = 0;
        rusage usage{};
        // wait4 runs only after a successful spawn; it reaps this child and fills usage for it
        // alone, where getrusage with RUSAGE_CHILDREN would also cover earlier rounds.
        const bool ran =
            posix_spawn(&pid, PVTOOL_PATH, &actions, nullptr, const_cast<char**>(argv), environ) == 0 &&
            wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        posix_spawn_file_actions_destroy(&actions);
        if (!ran) {
            state.SkipWithError("pvtool import failed");
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        peakKB = std::max(peakKB, usage.ru_maxrss);
    }
    // ru_maxrss is in kilobytes on Linux, so 204800 shows as 200; the largest of the rounds is
    // reported.
    state.counters["peak_MB"] = benchmark::Counter(double(peakKB) / 1024.0);
}
BENCHMARK(BM_PvtoolImportPeakMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The export of the 100,000-bookmark collection, loaded as the program loads it.
void BM_ExportCollection(benchmark::State& state)
{
    const TFixture& fixture = Fixture();
    CollectionView view(fixture.collection);
    // Loaded before the loop, so a round times only building the document and writing it to the
    // same path.
    view.Load();
    const QString out = fixture.dir.filePath(QStringLiteral("export.html"));
    qint64 bytes = 0;
    for (auto _ : state) {
        QString error;
        const QByteArray document = HtmlDocument({view.Root()}, {});
        if (!WriteHtmlFile(out, document, error))
            state.SkipWithError("the export could not be written");
        bytes = document.size();
    }
    state.counters["MB"] = benchmark::Counter(double(bytes) / 1e6);
}
BENCHMARK(BM_ExportCollection)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
