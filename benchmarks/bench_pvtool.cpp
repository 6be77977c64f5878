// pvtool tree over the 100,000-bookmark collection, side by side with the sqlite3 shell
// dumping the same table: the tool parses, builds the tree and prints every date, the
// shell only prints rows, so the ratio shows what the tool adds to reading the file.
#include "CollectionGenerator.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct TFixture
{
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("collection.pvdb"));

    TFixture() { CollectionGenerator::Generate(file); }
};

const TFixture& Fixture()
{
    static const TFixture fixture;
    return fixture;
}

// Seconds one run of the program takes with its output thrown away; negative when it
// could not be run or failed.
double RunSeconds(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return -1.0;
    return double(timer.nsecsElapsed()) / 1e9;
}

void BM_PvtoolTreeBesideSqlite3(benchmark::State& state)
{
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite3.isEmpty()) {
        state.SkipWithError("the sqlite3 shell is not installed");
        return;
    }
    const QString file = Fixture().file;
    double tool = 0.0;
    double shell = 0.0;
    for (auto _ : state) {
        const double t = RunSeconds(QStringLiteral(PVTOOL_PATH), {QStringLiteral("tree"), file});
        const double s = RunSeconds(sqlite3, {file, QStringLiteral("select * from DataTable")});
        if (t < 0.0 || s < 0.0) {
            state.SkipWithError("pvtool or sqlite3 failed");
            return;
        }
        state.SetIterationTime(t);
        tool += t;
        shell += s;
    }
    state.counters["sqlite3_ms"] = benchmark::Counter(shell * 1000.0 / double(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(tool / shell);
}
BENCHMARK(BM_PvtoolTreeBesideSqlite3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
