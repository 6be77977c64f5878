// Time from nothing to a main window with an empty collection, and back.
#include "ChromiumDesktopHome.h"

#include "common/Globals.h"
#include "ui/Main/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// Creates, shows and destroys a main window in each iteration, with the program folders set up
// again inside the measured time; the temporary directory is made once, so later iterations meet
// whatever earlier ones left in it.
static void BM_StartupEmptyCollection(benchmark::State& state)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/program");
    UseChromiumDesktopHome(dir.path());
    for (auto _ : state) {
        InitProgramFolders(dir.path() + "/program");
        MainWindow window;
        window.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.windowTitle());
    }
}
BENCHMARK(BM_StartupEmptyCollection)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must precede the QApplication, whose constructor picks the platform plugin; offscreen needs
    // no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
