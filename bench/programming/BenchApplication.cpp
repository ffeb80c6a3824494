/*
 * Runs the GUI benchmarks. The offscreen platform is set before the QApplication exists, and
 * resources are registered first. The benchmark library then takes its own arguments, rejects the
 * rest, and runs.
 */
#include "BenchApplication.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

#include <QApplication>

#include "common/ProgramStartup.h"

namespace BenchApplication {

int run(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    registerResources();
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace BenchApplication

int main(int argc, char** argv) { return BenchApplication::run(argc, argv); }
